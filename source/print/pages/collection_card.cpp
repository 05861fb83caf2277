/*
 * Lays out a collection card. The catalogue's frame code picks a row of kStyles, which settles the
 * root symbol, the frame and the captions. The page is opened and given the card's picture first,
 * since the steps after that change the clips of the opened layout.
 */
#include "gamedata/catalog/zedizoz_card_entry.h"
#include "platform/text/format.h"
#include "print/card_data.h"
#include "print/pages/card_page.h"
#include "print/pages/pages.h"

namespace {

// Indexes kFrames, so both must keep the same order. kGold must follow kSilver directly, as a rare
// card's frame is found by adding 1.
enum Frame { kSilver, kGold, kLegend, kVelmor, kWhite, kCreator };
// None hides the frame, Fixed uses the style's own, and ByRarity moves on to the next one for a
// rare card.
enum class Framing { None, Fixed, ByRarity };
constexpr std::uint32_t kGoldRarity = 4;

// Indexed by a style's `root`.
constexpr const char* kRootSymbols[] = {"collection_frame", "collection_frame2", "collection_frame3"};

constexpr struct {
    const char* texture;
    const char* nameTexture;  ///< Null leaves the layout's.
} kFrames[] = {{"frame_sil", "frame_sil_name"},         {"frame_gold", "frame_gold_name"}, {"frame_lg01", nullptr},
               {"frame_velmor01", "frame_velmor_name"}, {"frame_white2", nullptr},         {"frame_creator", nullptr}};

/// By the catalogue's frame code.
constexpr struct Style {
    int root;
    Frame frame;
    Framing framing;
    bool title;
    bool artist;
} kStyles[] = {
    {0, kSilver, Framing::None, false, false},    {0, kSilver, Framing::ByRarity, true, true},
    {1, kSilver, Framing::ByRarity, false, true}, {0, kSilver, Framing::None, false, true},
    {0, kSilver, Framing::None, false, false},    {0, kLegend, Framing::Fixed, true, true},
    {0, kVelmor, Framing::Fixed, true, true},     {1, kVelmor, Framing::Fixed, false, true},
    {0, kSilver, Framing::Fixed, true, true},     {1, kSilver, Framing::Fixed, false, true},
    {0, kGold, Framing::Fixed, true, true},       {1, kGold, Framing::Fixed, false, true},
    {1, kWhite, Framing::Fixed, false, false},    {1, kSilver, Framing::ByRarity, false, false},
    {0, kWhite, Framing::Fixed, false, false},    {2, kWhite, Framing::Fixed, false, false},
};

int GetLayoutPackage(std::uint32_t series) {
    constexpr int kUsual = 171, kFourthSeries = 172, kFifthSeries = 173;
    return series == 5 ? kFifthSeries : series == 4 ? kFourthSeries : kUsual;
}

std::string GetCardCode(const ZedizozCardEntry& card) {
    const print::CardLayout layout = print::GetCardLayout(card);
    if (layout == print::CardLayout::Extra)
        return {};
    // Version 4, volume 2 and card 7 of 30 give "QM04-S002-007/030" for a special card; any layout
    // but Normal and Extra gets the S.
    return FormatString("QM%02d-%s%03d-%03d/%03d", static_cast<int>(card.version),
                        layout == print::CardLayout::Normal ? "N" : "S", card.volume, card.volume_id, card.volume_size);
}

// Takes the frame apart from the style, because rarity may have raised it above the style's own.
void DrawCaptions(print::CardPage& page, const ZedizozCardEntry& card, const Style& style, int frame) {
    const std::string tags = frame == kLegend ? "[sz:16][c:ffffff]" : "[sz:16][c:000000]";
    if (style.artist) {
        page.DrawText("artist", tags + card.illustrator);
        if (const char* nameTexture = kFrames[frame].nameTexture)
            page.SetTexture("title_name", nameTexture);
    } else {
        // Without an artist the name's plate and heading go too, as they would stand empty.
        for (const char* clip : {"title_name", "midashi", "artist"})
            page.Hide(clip);
    }
    if (style.title)
        page.DrawText("title", tags + card.title);
    else
        page.Hide("title");
}

}  // namespace

bool ComposeCollectionCard(print::CardPage& page, const ZedizozCardEntry& card) {
    // A code beyond the table falls back to row 0, which has no frame and no captions.
    const Style& style = kStyles[card.frame < std::size(kStyles) ? card.frame : 0];
    // With code 1, rarity 3 keeps kSilver, and rarity 4 gives kSilver + 1, which is kGold.
    const int frame = style.frame + (style.framing == Framing::ByRarity && card.rarity >= kGoldRarity ? 1 : 0);
    if (!page.Open(GetLayoutPackage(card.version), kRootSymbols[style.root]) || !page.ShowCardImage(card))
        return false;

    page.SetTexture("frame", kFrames[frame].texture);
    SetNumberPlate(page, card.year);
    print::SetCollectionLogos(page, card);
    // Code 3 has no frame but does name the artist: the plate and heading are hidden here, and
    // DrawCaptions still draws the name.
    if (style.framing == Framing::None) {
        for (const char* clip : {"frame", "title_name", "midashi"})
            page.Hide(clip);
    }
    // An extra card has no code, so its text here is tags alone.
    page.DrawText("num", "[sz:12][c:000000]" + GetCardCode(card));
    DrawCaptions(page, card, style, frame);
    return true;
}
