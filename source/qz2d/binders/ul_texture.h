#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "qz2d/types.h"

/// Keeps a placeholder clip showing a picture that is chosen at run time. The owner sets the public fields as it
/// likes, keeps the layer alive and calls Update once a frame. Names are cut to 63 bytes.
class CULTexture {
public:
    /// As a package: look in all that are loaded.
    static constexpr int kAnyPackage = -1;
    /// As a percentage: leave the clip as it is.
    static constexpr int kKeep = -1;

    struct Record {
        QZ2D::CLayerBase* layer = nullptr;
        std::string_view clipName;
        std::optional<std::string_view> textureName;
    };

    virtual ~CULTexture() = default;

    /// Without a texture name the old one stays.
    void Init(QZ2D::CLayerBase* layer, std::string_view clipName, std::optional<std::string_view> textureName = {},
              QZ2D::Anchor alignH = QZ2D::Anchor::Keep, QZ2D::Anchor alignV = QZ2D::Anchor::Keep,
              QZ2D::BlendMode blendMode = QZ2D::BlendMode::Normal);
    void InitSimple(QZ2D::CLayerBase* layer, std::string_view clipName,
                    std::optional<std::string_view> textureName = {}) {
        Init(layer, clipName, textureName);
    }
    void InitFromRecord(const Record& record) { Init(record.layer, record.clipName, record.textureName); }
    /// Moves to the clip of the same name in another layer.
    void SetLayer(QZ2D::CLayerBase* layer);
    void Detach();

    /// Does nothing while the layer is hidden or the clip is not on its frame. A picture that could not be put on
    /// the clip is tried again.
    virtual void Update();
    /// Makes the next update set visibility and picture again.
    virtual void ResetApplied();

    // Each is false when nothing has changed.
    virtual bool SetBitmapInfo(const VEM_BITMAP_INFO& info);
    virtual bool SetTextureName(std::string_view name, int package = kAnyPackage);
    virtual bool SetSymbol(int package, std::string_view name);

    virtual void SetBlendMode(QZ2D::BlendMode mode);
    void SetVisible(bool visible);
    void SetColor(float red, float green, float blue) { color = {red, green, blue, color.a}; }

    /// Only a CULSprite has one.
    virtual QZ2D::CLayerBase* GetSymbolLayer() const { return nullptr; }
    QZ2D::CLayerBase* GetLayer() const { return m_layer; }
    const std::string& GetClipName() const { return m_clipName; }
    const std::string& GetTextureName() const { return m_textureName; }
    const VEM_BITMAP_INFO& GetBitmapInfo() const { return m_bitmapInfo; }
    bool IsVisible() const { return m_visible; }
    /// Where the clip was on the screen when it first got a picture.
    QZ2D::Point GetClipPosition() const { return m_clipPosition; }

    int alphaPercent = kKeep;
    QZ2D::ColorF color = vem::kWhite;  ///< Its alpha is not applied.
    int offsetAlphaPercent = kKeep;    ///< The colour offset counts only when this is 0 or more.
    QZ2D::ColorF offsetColor;
    QZ2D::PointF scale{-1, -1};  ///< Counts when neither is negative.
    /// These two reach the clip with the next picture.
    QZ2D::Rect clipRect{0, 0, platform::kMainScreenWidth, platform::kMainScreenHeight};
    bool useClipRect = false;

protected:
    enum class Source { None = -1, TextureName = 0, BitmapInfo = 1, Symbol = 2 };

    bool IsOnShownLayer() const;
    Source GetSource() const { return m_source; }
    QZ2D::BlendMode GetBlendMode() const { return m_blendMode; }

private:
    bool SetNamedSource(Source source, std::string_view name, int package);
    bool HasTint() const;
    bool HasScale() const { return scale.x >= 0 && scale.y >= 0; }
    void ApplyPicture(QZ2D::CMovieClip& clip);
    bool PutPicture(QZ2D::CMovieClip& clip) const;
    void ApplyAppearance(QZ2D::CMovieClip& clip) const;

    QZ2D::CLayerBase* m_layer = nullptr;
    std::string m_clipName;
    Source m_source = Source::None;
    std::string m_textureName;  ///< Or that of the symbol.
    int m_package = kAnyPackage;
    VEM_BITMAP_INFO m_bitmapInfo;
    QZ2D::Anchor m_alignH = QZ2D::Anchor::Keep;
    QZ2D::Anchor m_alignV = QZ2D::Anchor::Keep;
    QZ2D::BlendMode m_blendMode = QZ2D::BlendMode::Normal;
    bool m_visible = true;
    bool m_visibilityApplied = false;
    bool m_textureApplied = false;
    QZ2D::Point m_clipPosition;
};
