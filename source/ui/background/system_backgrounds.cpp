#include <utility>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/customize/backgrounds.h"
#include "qz2d/layers/sprite.h"
#include "ui/background/menu_background.h"

namespace {

using SysBgPtr = std::unique_ptr<CMenuBG2::ISysBg>;

/// A layout, or a sprite with its picture.
class SysBgLayer : public CMenuBG2::ISysBg {
public:
    explicit SysBgLayer(QZ2D::LayerPtr layer, VemTexturePtr picture = {})
        : m_picture(std::move(picture)), m_layer(std::move(layer)) {
        m_layer->SetVisible(false);
    }

    void Update() override {}
    void SetPriority(QZ2D::Priority priority) override { m_layer->SetPlayerPriority(priority); }
    void SetVisible(bool visible) override { m_layer->SetVisible(visible); }
    void SetColor(float alpha, float red, float green, float blue) override {
        m_layer->SetColorMul(alpha, red, green, blue);
    }
    bool IsShown() const override { return m_layer->IsShown(); }

private:
    VemTexturePtr m_picture;
    QZ2D::LayerPtr m_layer;
};

SysBgPtr CreateLayoutBackground(const SysBgPackageLayer& source, QZ2D::Priority priority, bool useAlternative) {
    QZ2D::LayerPtr layer(GraphicUtility::CreateLayerById(
        source.packageId, useAlternative ? source.altSymbolName : source.symbolName, priority));
    if (!layer)
        return nullptr;
    layer->SetScale(source.scale);
    if (source.textureFilter)
        layer->SetEffectFilter(QZ2D::kSmoothFilter);
    return std::make_unique<SysBgLayer>(std::move(layer));
}

SysBgPtr CreatePictureBackground(int id, QZ2D::Priority priority) {
    VemTexturePtr picture = LoadSystemBackgroundTexture(id);
    QZ2D::LayerPtr sprite(picture ? QZ2D::CreateSpriteFromBitmapInfo(picture->GetBitmapInfo(), priority) : nullptr);
    return sprite ? std::make_unique<SysBgLayer>(std::move(sprite), std::move(picture)) : nullptr;
}

}  // namespace

SysBgPtr CreateSysBg(int id, QZ2D::Priority priority, bool useAlternative) {
    const SysBgEntry& entry = GetSysBgEntry(id);
    if (const auto* layout = std::get_if<SysBgPackageLayer>(&entry.source))
        return CreateLayoutBackground(*layout, priority, useAlternative);
    if (std::holds_alternative<SysBgPicture>(entry.source))
        return CreatePictureBackground(entry.id, priority);
    return nullptr;
}
