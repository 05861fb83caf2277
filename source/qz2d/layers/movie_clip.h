#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "qz2d/types.h"

namespace QZ2D {

/// Names one clip of a layer. It owns nothing, and an operation on a clip that is gone does no harm.
///
/// Setters act on the clip and on its later siblings of the same name; frame commands and getters on the clip
/// alone. A value that cannot be read counts as zero. `withChildren` is explained at vem::FrameCommand.
class CMovieClip {
public:
    /// False, with nothing changed, when there is no such clip.
    bool Bind(vem::LayerHandle layer, std::string_view path);
    bool Bind(vem::ClipId parent, std::string_view path);
    void Unbind();

    vem::ClipId Id() const { return m_id; }
    bool IsBound() const { return vem::IsBound(m_id); }
    /// The path that it was bound by.
    const char* GetName() const { return m_name.Text(); }

    /// A pooled clip, good for this frame, or null.
    CMovieClip* GetChild(std::string_view path) const;
    static CMovieClip* FromId(vem::ClipId id);
    /// For a clip or label that a layout is free to leave out: these record nothing as missing.
    bool HasChild(std::string_view path) const;
    bool HasLabel(std::string_view label) const;

    void Play(bool withChildren);
    void Pause(bool withChildren);
    void Stop();
    void SetFrame(std::uint32_t frame, bool withChildren, bool play);
    void SetFrameLabel(std::string_view label, bool withChildren, bool play);
    /// `name` is only for the warning about a clip that is gone.
    static void SetFrameById(vem::ClipId id, std::uint32_t frame, bool withChildren, bool play,
                             std::string_view name = {});
    static void SetFrameLabelById(vem::ClipId id, std::string_view label, bool withChildren, bool play,
                                  std::string_view name = {});
    static void StopAll(vem::ClipId id);

    bool IsPlaying() const;
    std::uint32_t GetCurrentFrame() const;
    std::uint32_t GetFrameCount() const;
    std::optional<std::uint32_t> FindLabelFrame(std::string_view label) const;
    /// A label that the clip lacks lies on frame 0, so that a wait for it ends at once.
    std::uint32_t GetLabelFrame(std::string_view label) const { return FindLabelFrame(label).value_or(0); }
    bool IsLastFrame() const;
    bool IsPastLabel(std::string_view label, int offset = 0) const;
    bool IsAtLabel(std::string_view label, int offset = 0) const;
    /// From the first label up to, but not on, the second.
    bool IsBetweenLabels(std::string_view first, std::string_view second) const;

    void SetVisible(bool visible);
    /// Of the pivot, within the parent.
    void SetPosition(int x, int y);
    void SetScreenPosition(int x, int y);
    void SetScale(float x, float y);
    void SetScaleUniform(float scale) { SetScale(scale, scale); }
    void SetRotation(float radians);
    void SetPivotF(float x, float y);
    /// By the size of the picture that was last put on it by name.
    void AlignPivot(Anchor horizontal, Anchor vertical);
    void SetColor(float alpha, float red, float green, float blue) { SetColorRGBA({red, green, blue, alpha}); }
    void SetColorRGBA(const ColorF& color);
    void SetColorAdd(float alpha, float red, float green, float blue);
    void SetBlendMode(BlendMode mode);
    /// In screen pixels, for this clip alone; null takes it away.
    void SetClipRect(const Rect* rect);

    bool IsVisible() const;
    PointF GetPositionF() const;
    PointF GetScreenPositionF() const;
    /// Rounded.
    Point GetScreenPosition() const;
    PointF GetPivotF() const;
    /// Truncated.
    Point GetPivot() const;
    /// Unscaled and truncated.
    Size GetSize() const;
    int GetWidth() const { return GetSize().width; }
    int GetHeight() const { return GetSize().height; }
    /// These include all parents and the layer.
    PointF GetScreenScale() const;
    float GetRotation() const;
    /// Its own multiply colour, before its parents'.
    ColorF GetColor() const;
    ColorF GetScreenColor() const;
    float GetScreenAlpha() const { return GetScreenColor().a; }
    /// Its screen position, scale, angle and colour, its local bounds and its pivot, read at once.
    vem::ScreenPlacement GetScreenPlacement() const;
    Bounds GetScreenBounds() const;
    Bounds GetLocalBounds() const;
    /// Top left, top right, bottom left, bottom right. False when the clip is gone.
    bool GetScreenCorners(std::array<PointF, 4>& corners) const;

    /// Looks in the layer's own package first; the package found serves all later calls on this object.
    bool SetTextureByName(std::string_view name);
    bool SetTextureFromFileData(CFileData& package, std::string_view name);
    bool SetBitmapInfo(const VEM_BITMAP_INFO& info);
    /// Looks in all loaded packages. True when a clip has changed.
    bool SetSymbol(std::string_view name);
    bool SetSymbolFromFileData(const CFileData& package, std::string_view name);

private:
    friend class MovieClipPool;

    std::int64_t OffsetLabelFrame(std::string_view label, int offset) const;

    /// A name kept without allocating; a longer one is cut.
    class Name {
    public:
        void Set(std::string_view text) { m_text[text.copy(m_text.data(), m_text.size() - 1)] = '\0'; }
        const char* Text() const { return m_text.data(); }

    private:
        std::array<char, 256> m_text{};
    };

    bool Attach(vem::ClipId id, std::string_view name, CFileData* owner);
    bool CheckBound(const char* operation, int line) const;
    bool SwapSymbol(vem::PackageId package, std::string_view name);

    vem::ClipId m_id = vem::ClipId::Unbound;
    CFileData* m_owner = nullptr;
    CFileData* m_texturePackage = nullptr;
    Name m_name;
    Name m_textureName;
};

/// The next sibling of the same name, or an unbound id.
vem::ClipId NextNamesake(vem::ClipId id);

/// Calls `visit` with the id of the clip and of each later sibling of the same name.
template <class Visit>
void ForEachNamesake(vem::ClipId first, Visit&& visit) {
    for (vem::ClipId id = first; vem::IsBound(id); id = NextNamesake(id))
        visit(id);
}

}  // namespace QZ2D
