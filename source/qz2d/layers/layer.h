#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "qz2d/layers/drawable.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/render/effect_block.h"
#include "qz2d/types.h"

namespace QZ2D {

/// A tree of movie clips on the screen. One thread at a time uses it. A new layer is shown and plays.
class CLayerBase : public CDrawable {
public:
    virtual ~CLayerBase();

    virtual void Initialize() { Destroy(); }
    /// Frees a layer of the layer table; a sprite stays until it is destroyed.
    virtual void Release() {}
    virtual void Destroy();

    /// Also drops the effect, as of the next time that the effect block is handed over.
    void SetPriority(Priority priority);
    void SetBlendMode(BlendMode mode) { m_root.SetBlendMode(mode); }

    /// Of the pivot.
    void SetPositionF(float x, float y);
    void SetPosition(int x, int y) { SetPositionF(static_cast<float>(x), static_cast<float>(y)); }
    void SetPosition(const Point& position) { SetPosition(position.x, position.y); }
    /// Sets the angle, and with it all of the layer's matrix but the position.
    void SetRotation(float radians);
    void AlignToAnchor(Anchor horizontal, Anchor vertical);
    void SetPivotF(float x, float y);
    void SetPivot(int x, int y) { SetPivotF(static_cast<float>(x), static_cast<float>(y)); }
    /// Scales the root clip.
    void SetScale(float x, float y);
    void SetScale(float scale) { SetScale(scale, scale); }
    /// Scales the layer around the root clip.
    void SetLayerScale(float x, float y);
    void SetLayerScale(float scale) { SetLayerScale(scale, scale); }

    void SetColorMulPercent(int alphaPercent, float red, float green, float blue);
    void SetColorAddPercent(int alphaPercent, float red, float green, float blue);

    void SetEffectFilter(std::uint32_t filter);
    void SetEffectId(EffectId effect);
    void SetEffectParams(float first, float second, float third);
    void SetEffectCallback(EffectCallback callback, void* context);

    /// Draws it at once into the current target.
    void Render();

    const char* GetName() const;
    /// Unscaled.
    virtual Size GetSize() const { return {}; }
    int GetWidth() const { return GetSize().width; }
    int GetHeight() const { return GetSize().height; }
    PointF GetPivotF() const { return m_root.GetPivotF(); }
    Point GetPivot() const { return m_root.GetPivot(); }
    int GetPivotX() const { return GetPivot().x; }
    int GetPivotY() const { return GetPivot().y; }
    PointF GetScreenPositionF() const { return m_root.GetScreenPositionF(); }
    Point GetScreenPosition() const { return m_root.GetScreenPosition(); }
    int GetScreenPositionX() const { return GetScreenPosition().x; }
    int GetScreenPositionY() const { return GetScreenPosition().y; }
    bool IsShown() const;
    /// The low 16 bits of its draw order.
    std::uint16_t GetStateWord() const;

    /// 1 plays at the normal speed and 0 pauses.
    void SetPlayRate(float rate);
    void Play(bool show);
    void Stop(bool show);
    /// Tells of the play rate. Whether the timeline rests is the root clip's to say.
    bool IsPlaying() const;

    CMovieClip& RootClip() { return m_root; }
    const CMovieClip& RootClip() const { return m_root; }
    void SetFrame(std::uint32_t frame, bool withChildren, bool play) { m_root.SetFrame(frame, withChildren, play); }
    void SetFrameLabel(std::string_view label, bool withChildren, bool play) {
        m_root.SetFrameLabel(label, withChildren, play);
    }
    bool IsPastLabel(std::string_view label, int offset = 0) const { return m_root.IsPastLabel(label, offset); }
    bool IsAtLabel(std::string_view label, int offset = 0) const { return m_root.IsAtLabel(label, offset); }
    bool IsBetweenLabels(std::string_view first, std::string_view second) const {
        return m_root.IsBetweenLabels(first, second);
    }

    /// A pooled clip, good for this frame, or null. The path is as for vem_clip_find.
    CMovieClip* GetMovieClip(std::string_view path) const { return m_root.GetChild(path); }

    /// These act on the clip and on its siblings of the same name.
    void SetClipTexture(std::string_view path, std::string_view textureName);
    void SetTextureOfClips(std::string_view path, const VEM_BITMAP_INFO& info);
    void SetClipVisible(std::string_view path, bool visible);
    void SetClipFrame(std::string_view path, std::uint32_t frame, bool play);
    void SetClipLabel(std::string_view path, std::string_view label, bool play);
    /// Of the clip at the path and of every later sibling of its name; each is marked to be drawn again.
    void SetClipsVisible(std::string_view path, bool visible);
    void HideClips(std::string_view path) { SetClipsVisible(path, false); }
    /// Stops them, and all that is in them, on frame 0.
    void RewindClips(std::string_view path);
    /// These act on every clip of the name, wherever it is in the layer.
    void SetVisibleOfClipsNamed(std::string_view name, bool visible) const;
    void SetTextureOfClipsNamed(std::string_view name, const VEM_BITMAP_INFO& info) const;

protected:
    CLayerBase() = default;

    /// Takes over a new layer of the player, if it is one, and binds the root clip.
    void Adopt(vem::LayerHandle handle);

private:
    void HandOverEffect();

    CMovieClip m_root;
    EffectBlock m_effect;
};

/// The creation mode that nearly all layers have.
inline constexpr std::uint32_t kDefaultLayerMode = 1;

/// A layer that plays a symbol of a package.
class CLayer final : public CLayerBase {
public:
    static constexpr int kNoPackage = -1;

    /// On a layer that is created already it only sets the priority.
    void Create(const CFileData* package, std::string_view symbolName, Priority priority,
                std::uint32_t mode = kDefaultLayerMode);
    void Release() override { Destroy(); }
    void Destroy() override;
    Size GetSize() const override;

    /// The id of the CFileData that it was made from.
    int GetFileDataId() const { return m_fileDataId; }

private:
    std::atomic<int> m_fileDataId = kNoPackage;
};

/// Owns a layer or sprite of the engine's tables: letting go of it frees its slot.
struct LayerDestroyer {
    void operator()(CLayerBase* layer) const { layer->Destroy(); }
};
using LayerPtr = std::unique_ptr<CLayerBase, LayerDestroyer>;

// The layer table. Any thread may create a layer.

inline constexpr int kLayerTableSize = 1024;

/// A layer in the first free slot, until its Destroy. Null, with a warning, when the table is full, the package
/// is null or it lacks the symbol.
CLayerBase* CreateLayer(const CFileData* package, std::string_view symbolName, Priority priority,
                        std::uint32_t mode = kDefaultLayerMode);
CFileData* FindFileDataByLayerHandle(vem::LayerHandle handle);
/// From any thread: `count` layers of the symbol made ahead, each for a later layer of it made on the main thread to
/// take, the same as one made then. Nothing where the package is not read yet or lacks the symbol.
void PrepareLayers(const CFileData* package, std::string_view symbolName, int count);
/// Destroys those that no layer took.
void DropPreparedLayers();
int CountLayersOfFileData(const CFileData& package);
/// Of every package: for watching that a scene gives back what it took.
int CountCreatedLayers();
inline bool IsFileDataInUse(const CFileData& package) {
    return CountLayersOfFileData(package) > 0;
}
/// Does nothing unless the package is loaded.
void DestroyLayersOfFileData(const CFileData& package);
void ReleaseLayerTable();

}  // namespace QZ2D
