/*
 * Assembles one card from a layout layer, extra sprites and texts, and draws it into an off-screen
 * target. Open supplies the layer whose clips the setters change, and the sprites join it in one
 * layer group, which is what Draw renders. Packages pass through Hold, which notes those that
 * weren't loaded when the page was made, so that releasing the page leaves a running scene's
 * packages alone.
 */
#include "print/pages/card_page.h"

#include <algorithm>
#include <charconv>

#include "assets/pictures/printed_card_packages.h"
#include "gamedata/catalog/zedizoz_card_entry.h"
#include "host/gfx/device.h"
#include "host/vem/player.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_target_texture.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/kazari_font.h"
#include "qzio/printer/output_conversion.h"

using namespace QZ2D;

namespace {

// A larger number lies further back: the card's picture at 94 is beneath the layout at 93, and the
// texts at 90 are in front of both.
constexpr Priority kTextPriority = 90;
constexpr Priority kPicturePriority = 92;
constexpr Priority kLayoutPriority = 93;
constexpr Priority kCardImagePriority = 94;

std::vector<CFileData*> ListLoadedPackages() {
    std::vector<CFileData*> packages = ListFileData();
    // A package that is listed but empty doesn't count as loaded, so the page owns it once it
    // loads it.
    std::erase_if(packages, [](const CFileData* package) { return package->GetState() == CFileData::State::Empty; });
    return packages;
}

/// The catalogue holds the difference from the full size, in percent.
float GetCardImageScale(const ZedizozCardEntry& card) {
    // A difference of -5 gives a scale of 0.95, and 0 gives 1.
    return static_cast<float>(100 + GetZedizozCardPrintBright(card)) / 100;
}

}  // namespace

namespace print {

// The list is taken here, so the page must exist before anything is loaded for it; a package
// loaded earlier would stay after the page goes.
CardPage::CardPage(FontSet& font) : m_font(font), m_loadedBefore(ListLoadedPackages()) {}

CardPage::~CardPage() {
    ReleaseLayers();
}

void CardPage::ReleaseLayers() {
    // The layers go before the packages, whose textures they show.
    ReleaseLayersOnly();
    for (const CFileData* package : m_ownPackages)
        GraphicUtility::ReleaseIfs(package->GetName());
    m_ownPackages.clear();
}

void CardPage::ReleaseLayersOnly() {
    m_font.EndFrame();
    m_sprites.clear();
    m_layer.reset();
    // Only borrowed; m_ownPackages decides whether the package is released. With the layer gone
    // too, Open must succeed again before clips are touched.
    m_package = nullptr;
    // Last, as the clips that showed them are gone by now.
    m_pictures.clear();
}

CFileData* CardPage::Hold(CFileData* package) {
    // Null passes through unrecorded, so callers can test the result.
    if (package && std::ranges::count(m_loadedBefore, package) == 0)
        m_ownPackages.push_back(package);
    return package;
}

bool CardPage::Open(int layoutPackage, std::string_view rootSymbol) {
    m_package = Hold(GraphicUtility::LoadIfs(layoutPackage));
    m_layer.reset(m_package ? CreateLayer(m_package, rootSymbol, kLayoutPriority) : nullptr);
    if (m_layer)
        m_layer->SetGroup(kGroup);
    return m_layer != nullptr;
}

// Takes ownership of the sprite and puts it in the page's group, without which Draw would leave it
// out. Null passes through.
CLayerBase* CardPage::Keep(CLayerBase* sprite, Priority priority) {
    if (sprite) {
        sprite->SetPriority(priority);
        sprite->SetGroup(kGroup);
        sprite->SetVisible(true);
        m_sprites.emplace_back(sprite);
    }
    return sprite;
}

bool CardPage::LoadCardImage(const ZedizozCardEntry& card) {
    // Makes no sprite; the package is only held, for a later ShowCardImage.
    return Hold(GraphicUtility::LoadZedizozCard(&card)) != nullptr;
}

bool CardPage::ShowCardImage(const ZedizozCardEntry& card) {
    const CFileData* package = Hold(GraphicUtility::LoadZedizozCard(&card));
    CLayerBase* sprite = package ? Keep(CreateSpriteFromFileData(package, card.texture), kCardImagePriority) : nullptr;
    if (sprite)
        sprite->SetScale(GetCardImageScale(card));
    return sprite != nullptr;
}

void CardPage::SetTexture(std::string_view path, std::string_view name) {
    if (name.empty())
        Hide(path);
    else if (CMovieClip* clip = m_layer->GetMovieClip(path))
        clip->SetTextureFromFileData(*m_package, name);
}

void CardPage::SetTextureFrom(std::string_view path, std::string_view packagePath, std::string_view name) {
    CFileData* package = Hold(GraphicUtility::LoadIfsByPath(packagePath, GraphicUtility::kZedizozCardLevel));
    if (CMovieClip* clip = m_layer->GetMovieClip(path); clip && package)
        clip->SetTextureFromFileData(*package, name);
}

void CardPage::SetSymbol(std::string_view path, std::string_view name) {
    if (name.empty())
        Hide(path);
    else if (CMovieClip* clip = m_layer->GetMovieClip(path))
        clip->SetSymbolFromFileData(*m_package, name);
}

void CardPage::SetPicture(std::string_view path, qz2d::VemTexturePtr picture) {
    m_layer->SetTextureOfClips(path, picture->GetBitmapInfo());
    // Moved only after its bitmap info has been read, as the pointer is empty afterwards. The page
    // keeps the picture for as long as the clips show it.
    m_pictures.push_back(std::move(picture));
}

void CardPage::ShowPictureAt(std::string_view path, const TextureAndBitmapInfo& picture) {
    CMovieClip* clip = m_layer->GetMovieClip(path);
    if (!clip)
        return;
    // The clip serves only as a placeholder: it is hidden, and a sprite of the page takes over its
    // position, rotation and scale on the screen.
    clip->SetVisible(false);
    m_pictures.push_back(picture.texture);
    if (CLayerBase* sprite = Keep(CreateSpriteFromBitmapInfo(picture.bitmapInfo, kPicturePriority), kPicturePriority)) {
        const PointF scale = clip->GetScreenScale();
        sprite->SetEffectFilter(kSmoothFilter);
        sprite->AlignToAnchor(Anchor::Center, Anchor::Center);
        sprite->SetRotation(clip->GetRotation());
        sprite->SetScale(scale.x, scale.y);
        sprite->SetPosition(clip->GetScreenPosition());
        sprite->SetDefaultTransform(false);
    }
}

void CardPage::AddDot(Point at, const ColorF& color, Priority priority) {
    if (CLayerBase* dot = Keep(CreateSpriteFromFileData(m_package, "dot2"), priority)) {
        dot->SetPosition(at);
        dot->SetColorMul(color);
    }
}

void CardPage::DrawText(std::string_view path, std::string_view text) {
    CULKazariFontMcOff label;
    label.SetupOnClip(m_layer.get(), path, kTextPriority, text);
    label.SetFont(m_font);
    label.SetTakeClipColor(false);
    if (label.UpdateFromClip())
        label.Draw();
}

void CardPage::DrawShrunkText(std::string_view path, std::string_view comment) {
    // Measures with the font that DrawText uses, so the width found is the width drawn.
    const auto measure = [this](std::string_view text) { return static_cast<float>(m_font.Measure(text).Width()); };
    if (const CMovieClip* clip = m_layer->GetMovieClip(path))
        DrawText(path, ShrinkTextToClip(comment, clip->GetWidth(), measure));
}

bool CardPage::Draw(CRenderTargetTexture& target) {
    // The target outlives the page, so it is made once and then used again for later cards.
    if (!target.GetTexture() && !target.Create(qzio::kCardPageWidth, qzio::kCardPageHeight))
        return false;
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    target.Begin();
    device.Clear({.color = gfx::kBlack});
    vem_render(vem::RenderScope::Group, kGroup);
    device.EndPass();
    target.End();
    return true;
}

}  // namespace print

std::string ShrinkTextToClip(std::string_view comment, int clipWidth,
                             const std::function<float(std::string_view)>& measure) {
    constexpr std::size_t kShortestComment = 64;
    constexpr std::size_t kSizeBegin = 42;
    constexpr std::size_t kSizeEnd = 44;
    constexpr int kOverhang = 50;

    std::string text(comment);
    int size = 0;
    // The size is expected as two digits at 42 and 43, where the navigator comments' tags put it.
    // The length is tested first, so that these positions exist; a text without a number there is
    // returned unchanged.
    if (comment.size() < kShortestComment ||
        std::from_chars(&comment[kSizeBegin], &comment[kSizeEnd], size).ptr != &comment[kSizeEnd])
        return text;
    // With a clip of 300 the limit is 350: a text 12 wide per size step measures 384 at 32 and 348
    // at 29, where it stops. Each pass starts again from `comment`, since at 9 the number has one
    // digit and positions in `text` have shifted.
    while (size > 1 && measure(text) > static_cast<float>(clipWidth + kOverhang))
        text.assign(comment).replace(kSizeBegin, kSizeEnd - kSizeBegin, std::to_string(--size));
    return text;
}
