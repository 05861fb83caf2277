#include "print/card_composer.h"

#include "host/gfx/image.h"
#include "print/card_data.h"
#include "print/pages/card_page.h"
#include "print/pages/pages.h"
#include "qz2d/engine.h"
#include "qz2d/text/font_set.h"

namespace {

constexpr int kGlyphCapacity = 6144;
constexpr QZ2D::Size kGlyphTexture{2048, 1024};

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

class CardComposer final : public print::ICardComposer {
public:
    gfx::Image Compose(const ZedizozCardEntry& card, const PrintOptionBlock& options) override {
        if (!QZ2D::IsRunning())
            return {};
        print::CardPage page(GetFont());
        return BuildPage(page, card, options) ? page.Render() : gfx::Image();
    }

private:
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
};

}  // namespace

namespace print {

std::unique_ptr<ICardComposer> MakeCardComposer() {
    return std::make_unique<CardComposer>();
}

}  // namespace print
