#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/layers/layer.h"
#include "qz2d/textures/vem_texture.h"

class FontSet;
struct ZedizozCardEntry;
namespace QZ2D {
class CRenderTargetTexture;
}
namespace print {

/// The layers, pictures and texts of one card while it is composed. It lets go of them all, and of the packages that
/// were loaded for it, when it goes. Clip paths that the layout lacks are skipped.
class CardPage {
public:
    /// Neither screen shows this group.
    static constexpr unsigned kGroup = 8;

    explicit CardPage(FontSet& font);
    ~CardPage();

    // Each gives false when something is missing; nothing else may be called before Open has succeeded.
    bool Open(int layoutPackage, std::string_view rootSymbol);
    /// Loads the package of the card's picture.
    bool LoadCardImage(const ZedizozCardEntry& card);
    /// Loads the card's picture, and lays it beneath the layout.
    bool ShowCardImage(const ZedizozCardEntry& card);

    const QZ2D::CLayerBase* GetLayer() const { return m_layer.get(); }
    void Hide(std::string_view path) { m_layer->SetClipVisible(path, false); }
    /// From the layout's package. Without a name the clip is hidden.
    void SetTexture(std::string_view path, std::string_view name);
    void SetSymbol(std::string_view path, std::string_view name);
    /// Loads that package first.
    void SetTextureFrom(std::string_view path, std::string_view packagePath, std::string_view name);
    void SetPicture(std::string_view path, qz2d::VemTexturePtr picture);
    /// Takes the clip's place, scale and angle.
    void ShowPictureAt(std::string_view path, const TextureAndBitmapInfo& picture);
    void AddDot(QZ2D::Point at, const QZ2D::ColorF& color, QZ2D::Priority priority);

    /// Decorated text, centred on the clip.
    void DrawText(std::string_view path, std::string_view text);
    /// The same for a navigator's comment, at a size at which it fits.
    void DrawShrunkText(std::string_view path, std::string_view comment);

    /// Into the target, which it makes at the first page, handing the draws to the rasteriser; false when there is no
    /// render target to be had.
    bool Draw(QZ2D::CRenderTargetTexture& target);
    /// Lets go of the layers, the pictures and the packages that were loaded for the card.
    void ReleaseLayers();
    /// The same, but holds on to the packages until the page goes.
    void ReleaseLayersOnly();

private:
    QZ2D::CFileData* Hold(QZ2D::CFileData* package);
    QZ2D::CLayerBase* Keep(QZ2D::CLayerBase* sprite, QZ2D::Priority priority);

    FontSet& m_font;
    std::vector<QZ2D::CFileData*> m_loadedBefore;  ///< A scene is using these, so they stay.
    std::vector<QZ2D::CFileData*> m_ownPackages;
    QZ2D::CFileData* m_package = nullptr;
    QZ2D::LayerPtr m_layer;
    std::vector<QZ2D::LayerPtr> m_sprites;
    std::vector<qz2d::VemTexturePtr> m_pictures;
};

}  // namespace print

/// Lowers the size in a navigator's comment until `measure` finds it narrow enough, but not below 1. Any other text
/// stays as it is.
std::string ShrinkTextToClip(std::string_view comment, int clipWidth,
                             const std::function<float(std::string_view)>& measure);
