#include "print/card_composer.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "gamedata/catalog/zedizoz_card_table.h"
#include "host/gfx/device.h"
#include "host/gfx/image.h"
#include "host/vem/vem.h"
#include "print/card_data.h"
#include "print/pages/card_page.h"
#include "print/pages/pages.h"
#include "qz2d/engine.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_target_texture.h"
#include "qz2d/render/texture_registry.h"
#include "qz2d/text/font_set.h"

namespace {

constexpr int kGlyphCapacity = 6144;
constexpr QZ2D::Size kGlyphTexture{2048, 1024};
/// Enough for the texts of the test card's page.
constexpr int kPrepareGlyphs = 128;
constexpr QZ2D::Size kPrepareTexture{256, 256};

bool BuildPage(print::CardPage& page, const ZedizozCardEntry& card, const PrintOptionBlock& options) {
    switch (print::GetCardLayout(card)) {
        case print::CardLayout::Normal:
        case print::CardLayout::Special:
        case print::CardLayout::Extra: return ComposeCollectionCard(page, card);
        case print::CardLayout::TrackMemorial:
            return ComposeTrackMemorial(page, card, print::DecodeTrackMemorialData(options));
        case print::CardLayout::TotalMemorial: return ComposeTotalMemorial(page, card, DecodeMemorialCardData(options));
        case print::CardLayout::Certification: return ComposeCertification(page, card, DecodeMemorialCardData(options));
    }
    return false;
}

/// A card of the catalogue's own, not the test card: its page shows a card's picture, which the test card's lacks.
const ZedizozCardEntry* FindSampleCard() {
    for (const ZedizozCardEntry& card : ZedizozCardTable()) {
        if (card.valid && card.id != print::kTestCardId && print::GetCardLayout(card) <= print::CardLayout::Extra)
            return &card;
    }
    return nullptr;
}

/// Lays the page out twice: first to load what it shows and to lay out its texts, keeping the packages while the frames
/// go by, then again in the frame that renders it, where nothing is left to load. Between the two a scene may have let
/// go of packages that the page found loaded; the second layout loads them again.
class CardComposer final : public print::ICardComposer {
public:
    void Prepare() override {
        if (m_target.GetTexture() || !QZ2D::IsRunning())
            return;
        gfx::Device& device = qz2d::GetRenderContext().GetDevice();
        const gfx::StateGuard keeper(device);
        GetFont();
        // A font of its own, as a glyph that the page's font took in would move the others in its texture.
        FontSet text(kPrepareGlyphs);
        text.Create(kPrepareGlyphs, kPrepareTexture.width, kPrepareTexture.height);
        text.SetFont(0, FontFace::kStandard);
        text.AttachDrawCallbacks(print::CardPage::kGroup);
        text.DrawText(0, 0, 0, "0");
        // The draw states of a card's pictures, layout and texts; without the test card, those of the text. A page
        // that a job laid out meanwhile is left for its draw.
        print::CardPage page(text);
        if (const ZedizozCardEntry* card = print::FindPrintableCard(print::kTestCardId))
            BuildPage(page, *card, {});
        if (page.Draw(m_target))
            device.ReadBack(m_target.GetTexture(), m_page);
        // And those of a printed card's picture, which the first card would otherwise have the driver build.
        if (const ZedizozCardEntry* card = FindSampleCard()) {
            print::CardPage sample(text);
            if (BuildPage(sample, *card, {}))
                sample.Draw(m_target);
        }
    }

    bool LayOut(const ZedizozCardEntry& card, const PrintOptionBlock& options) override {
        m_laidOut.reset();
        m_drawn = false;
        if (!QZ2D::IsRunning())
            return false;
        auto page = std::make_unique<print::CardPage>(GetFont());
        if (!BuildPage(*page, card, options))
            return false;
        std::vector<gfx::TexturePtr> pictures = ListPictures();
        page->ReleaseLayersOnly();
        m_laidOut = {std::move(page), &card, options, std::move(pictures)};
        return true;
    }

    bool PrepareNextPicture() override {
        if (!m_laidOut || m_laidOut->pictures.empty() || !QZ2D::IsRunning())
            return false;
        qz2d::GetRenderContext().GetDevice().PrepareTexture(m_laidOut->pictures.back());
        m_laidOut->pictures.pop_back();
        return true;
    }

    bool Draw() override {
        m_drawn = false;
        if (!m_laidOut || !QZ2D::IsRunning()) {
            m_laidOut.reset();
            return false;
        }
        // The page laid out first goes last, with the packages that it holds.
        const std::optional<LaidOut> laidOut = std::exchange(m_laidOut, std::nullopt);
        print::CardPage page(GetFont());
        m_drawn = BuildPage(page, *laidOut->card, laidOut->options) && page.Draw(m_target);
        return m_drawn;
    }

    const gfx::Image& Render() override {
        static const gfx::Image kNoPage;
        if (m_laidOut)
            Draw();
        if (!std::exchange(m_drawn, false) || !QZ2D::IsRunning())
            return kNoPage;
        qz2d::GetRenderContext().GetDevice().ReadBack(m_target.GetTexture(), m_page);
        return m_page;
    }

private:
    struct LaidOut {
        std::unique_ptr<print::CardPage> page;
        const ZedizozCardEntry* card;
        PrintOptionBlock options;
        std::vector<gfx::TexturePtr> pictures;  ///< Those still to be given their storage.
    };

    /// What the page's layers show, and its texts' glyphs, where the device has not made them yet. One that it has made
    /// and that changed since goes up as the page is drawn, as before: the software rasteriser cuts the page's draws
    /// there, which decides how it rounds some of its tiles.
    std::vector<gfx::TexturePtr> ListPictures() {
        std::vector<std::int32_t> ids;
        vem_layer_list_group_textures(print::CardPage::kGroup, ids);
        std::vector<gfx::TexturePtr> pictures;
        for (const std::int32_t id : ids)
            pictures.push_back(CTexture::get_texture(id));
        pictures.push_back(m_font.GetChipTexture());
        std::erase_if(pictures, [](const gfx::TexturePtr& picture) { return !picture || picture->IsTakenByDevice(); });
        return pictures;
    }

    /// Made for the first card, which most cabinets never print.
    FontSet& GetFont() {
        if (!m_font.IsCreated()) {
            m_font.Create(kGlyphCapacity, kGlyphTexture.width, kGlyphTexture.height);
            m_font.SetFont(0, FontFace::kStandard);
            m_font.AttachDrawCallbacks(print::CardPage::kGroup);
            m_font.RegisterPictureGlyphs();
        }
        return m_font;
    }

    FontSet m_font{kGlyphCapacity};
    /// Kept from the first card on, as its storage is dear to make.
    QZ2D::CRenderTargetTexture m_target;
    std::optional<LaidOut> m_laidOut;
    bool m_drawn = false;  ///< The target holds a page that is not read back yet.
    /// The page read back last, whose storage each card's read-back takes over.
    gfx::Image m_page;
};

}  // namespace

namespace print {

gfx::Image ICardComposer::Compose(const ZedizozCardEntry& card, const PrintOptionBlock& options) {
    return LayOut(card, options) ? Render() : gfx::Image();
}

std::unique_ptr<ICardComposer> MakeCardComposer() {
    return std::make_unique<CardComposer>();
}

}  // namespace print
