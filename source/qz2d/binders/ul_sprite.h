#pragma once

#include <cstdint>

#include "qz2d/binders/ul_texture.h"
#include "qz2d/layers/layer.h"

namespace qz2d {

struct ClipScreenRect {
    QZ2D::Rect rect;  ///< From the clip's top left on the screen, with its unscaled size.
    QZ2D::PointF scale;
};

}  // namespace qz2d

qz2d::ClipScreenRect GetClipScreenRect(const QZ2D::CMovieClip& clip);

/// Hides its placeholder clip and shows the picture over it, at a priority of its own. A texture shows only in the
/// frames in which Update is called; a symbol gets a layer, which starts paused.
class CULSprite : public CULTexture {
public:
    /// With a reference size, a picture of that size fills the clip.
    void Setup(QZ2D::CLayerBase* layer, std::string_view clipName, QZ2D::Priority priority,
               std::optional<std::string_view> textureName = {}, std::uint32_t filterWord = 0, float referenceWidth = 0,
               float referenceHeight = 0);
    void SetPriority(QZ2D::Priority priority) { m_priority = priority; }

    void Update() override;
    void ResetApplied() override;
    bool SetBitmapInfo(const VEM_BITMAP_INFO& info) override;
    bool SetTextureName(std::string_view name, int package = kAnyPackage) override;
    bool SetSymbol(int package, std::string_view name) override;
    void SetBlendMode(QZ2D::BlendMode mode) override;
    QZ2D::CLayerBase* GetSymbolLayer() const override { return m_symbolLayer.get(); }

    /// Whether an update has reached the clip since the picture or its settings last changed.
    bool IsDrawn() const { return m_drawn; }

    QZ2D::Point offset;
    float rotationOffset = 0;  ///< Radians.
    unsigned group = QZ2D::kMainScreenGroup;

private:
    bool NoteChange(bool changed);
    void HideSymbolLayer();
    QZ2D::CLayerBase* ShowPicture(float opacity);
    QZ2D::PointF ChooseScale(const qz2d::ClipScreenRect& area) const;
    void Place(QZ2D::CLayerBase& picture, const QZ2D::CMovieClip& clip) const;

    QZ2D::Priority m_priority = 0;
    std::uint32_t m_filterWord = 0;
    QZ2D::PointF m_referenceSize;
    bool m_drawn = false;
    QZ2D::LayerPtr m_symbolLayer;
};
