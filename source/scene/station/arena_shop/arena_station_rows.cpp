/*
 * Lays out the arena shop's list as a stack of layers and fills in their texts and pictures.
 * RebuildRows drives the work: it sorts the catalogue, drops the old rows, then has AddHeader,
 * AddRow and AddFooter place layers one below another through a shared point, while
 * SetItemRowTexts dresses each item row. The catalogue holds the entries; the rows hold copies of
 * them together with the layers and texts, so a change to an item reaches the list at the next
 * rebuild. RefreshRowMarks puts selection, sold-out and lock marks on rows that already stand.
 * ReadRowPicturesAhead works from the catalogue alone and chooses pictures by the same helpers as
 * the rows.
 */
#include "scene/station/arena_shop/arena_station_component.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "assets/pictures/appeal_card_textures.h"
#include "assets/pictures/jacket_loader.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/music/difficulty_names.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/text/translations.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "scene/station/arena_shop/arena_station_parts.h"

namespace {

constexpr QZ2D::Priority kRowPriority = 44;
constexpr QZ2D::Priority kRowTextPriority = 43;
/// A music's title that is wider than its place scrolls sideways.
constexpr qz2d::Marquee kMusicTitleMarquee{.speed = 1, .pause = 240, .gap = 50};

/// A group of the list: the frames above and below its rows, and the texts of its header.
struct Category {
    ArenaShopItemKind kind;
    const char* header;
    const char* title;
    const char* description;
    const char* footer;
};
constexpr const char* kMixDiscDescription =
    "[f:0][sz:20][c:FFFFFF]ZUDORIZIDI RUZURAZOの対象楽曲として使用することができます"_sjis;
// Kinds without an entry here, such as Back, get neither header nor footer. Each text carries its
// own markup for font, size and colour, so the description is translated together with its markup.
constexpr Category kCategories[] = {
    {ArenaShopItemKind::Crew, "frame_01_bl", "[f:8][sz:52][c:FFFFFF]CREW",
     "[f:0][sz:20][c:FFFFFF]コルヴァンクルーとして使用できます"_sjis, "frame_03_bl"},
    {ArenaShopItemKind::AppealCard, "frame_01_purple", "[f:8][sz:48][c:FFFFFF]APPEAL CARD",
     "[f:0][sz:20][c:FFFFFF]アピールカードとして使用できます"_sjis, "frame_03_purple"},
    {ArenaShopItemKind::MixDisc, "frame_01_pk", "[f:8][sz:52][c:FFFFFF]MIX DISC", kMixDiscDescription, "frame_03_pk"},
    {ArenaShopItemKind::MixDiscEx, "frame_01_gold", "[f:8][sz:48][c:FFFFFF]MIX DISC(EX)", kMixDiscDescription,
     "frame_03_gold"},
    {ArenaShopItemKind::System, "frame_01_gr", "[f:8][sz:52][c:FFFFFF]SYSTEM",
     "[f:0][sz:20][c:FFFFFF]機能の拡張ができます"_sjis, "frame_03_gr"},
    {ArenaShopItemKind::Music, "frame_01_pk", "[f:8][sz:52][c:FFFFFF]MUSIC",
     "[f:0][sz:20][c:FFFFFF]楽曲の解禁ができます"_sjis, "frame_03_pk"},
};

// Null means that the kind has no group of its own, and AddHeader and AddFooter then add no row.
// The pointer leads into the constant table and stays valid.
const Category* FindCategory(ArenaShopItemKind kind) {
    const auto* found = std::ranges::find(kCategories, kind, &Category::kind);
    return found == std::end(kCategories) ? nullptr : found;
}

/// One that the table lacks shows a card of its own.
int ShownCardId(int itemId) {
    // Stands in where the masked id has no card. The mask drops what lies above 16 bits: item
    // 70000 is card 4464 (70000 - 65536).
    constexpr int kUnknownCard = 5001;
    const int cardId = itemId & station::kAppealCardIdBits;
    return gamedata::GameData<CAppealCardInfoGameData>().FindCard(cardId) ? cardId : kUnknownCard;
}

// Indexed by place and not by chart: a music that shows charts 1 and 3 fills the first two clips.
constexpr const char* kLevelClips[] = {"level_1000_usr", "level_0100_usr", "level_0010_usr", "level_0001_usr"};
// SetMusicRowTexts indexes the clips by place without a check of its own, relying on
// GetArenaShopShownCharts to stop at this same number.
static_assert(std::size(kLevelClips) == station::kArenaShopLevelPlaces);

// Null tells RebuildRows that an item of this kind gets no row, though its category's header and
// footer are still added.
const char* GetRowSymbol(ArenaShopItemKind kind) {
    switch (kind) {
        case ArenaShopItemKind::Back: return "frame_02_back";
        case ArenaShopItemKind::Crew: return "frame_02_crew";
        case ArenaShopItemKind::AppealCard: return "frame_02_appeal";
        case ArenaShopItemKind::MixDisc:
        case ArenaShopItemKind::Music: return "frame_02_disc";
        case ArenaShopItemKind::MixDiscEx: return "frame_02_disc_long";
        case ArenaShopItemKind::System: return "frame_02_system";
        default: return nullptr;
    }
}

}  // namespace

namespace station {

void SetupArenaShopText(CULKazariFontMcOff& text, const QZ2D::CLayerBase* layer, std::string_view clip,
                        QZ2D::Priority priority, std::uint32_t align, float offsetY) {
    text.SetupOnClip(layer, clip, priority);
    text.SetFont(FontEx::GetStaticFontSet());
    text.SetAlign(align);
    text.SetOffset(0, offsetY);
}

const MusicInfoEntry* FindArenaShopMusic(int musicId) {
    return gamedata::GameData<CMusicInfoGameData>().FindMusic(musicId);
}

// With title A, artist B and abbreviation EXH the line reads `A / B [[EXH][br:10]`. It ends in its
// own break markup, so lines can be joined one after another as they are.
std::string FormatArenaShopRequirement(const MusicInfoEntry& music, int chart) {
    return GetChartTitle(music, chart, true) + " / " + GetChartArtist(music, chart) + " [[" +
           GetDifficultyAbbreviation(GetDifficultyType(music, chart)) + "][br:10]";
}

std::vector<int> GetArenaShopShownCharts(const MusicInfoEntry& music, bool isMusic, std::uint32_t param) {
    // Levels are stored counting from zero and printed one higher, so 19 is shown as 20.
    constexpr int kHighestLevel = 19;
    std::vector<int> charts;
    for (int chart = 0; chart < kArenaChartSlots && charts.size() < kArenaShopLevelPlaces; ++chart) {
        // The cast lets one comparison turn away negative levels as well as those above the
        // highest. For a music, bit n of `param` stands for chart n: a `param` of 20 (binary
        // 10100) admits charts 2 and 4, provided that their levels pass. A disc ignores `param`.
        if (static_cast<unsigned>(music.level[chart]) <= kHighestLevel && (!isMusic || (param >> chart & 1) != 0))
            charts.push_back(chart);
    }
    return charts;
}

int GetArenaShopJacketChart(bool isMusic, const std::vector<int>& charts) {
    // A disc takes chart 4 whatever `charts` holds, even when that chart is not among those shown.
    if (!isMusic)
        return kArenaChartSlots - 1;
    // `charts` runs upward, so its last element is the highest chart shown: {0, 2} gives 2. The
    // empty case must be caught first, as back() may not be called on an empty vector; chart 0 is
    // used then.
    return charts.empty() ? 0 : charts.back();
}

}  // namespace station

// Layers are stopped and hidden while the rows still hold them, and only then does clearing the
// list let them go. A row whose layer could not be created has a null one and is passed over.
void CArenaStationComponent::ReleaseRows() {
    for (ArenaShopItem& row : m_rows) {
        if (row.layer) {
            row.layer->SetPlayRate(0);
            row.layer->SetVisible(false);
        }
    }
    m_rows.clear();
}

// Copies just the entry, the kind and the two flags; the new row's layer, texts and selection do
// not come from `item`. The row is appended even when its layer cannot be created, which is why
// callers may take m_rows.back() straight afterwards. `at` is both input and output: a row placed
// at y 100 with a height of 60 leaves it at 160, while a row without a layer takes up no space.
void CArenaStationComponent::AddRow(const ArenaShopItem& item, std::string_view symbol, QZ2D::Point& at) {
    ArenaShopItem& row = m_rows.emplace_back();
    row.entry = item.entry;
    row.kind = item.kind;
    row.available = item.available;
    row.unlocked = item.unlocked;
    row.layer.reset(GraphicUtility::CreateLayerById(station::kArenaShopPackage, symbol, kRowPriority));
    if (!row.layer)
        return;
    row.layer->SetPosition(at.x, at.y);
    at.y += row.layer->GetHeight();
}

// Must run before the rows of its category, since `at` alone decides the order on screen. The item
// matters only for its kind; the row itself is made from an empty item.
void CArenaStationComponent::AddHeader(const ArenaShopItem& item, QZ2D::Point& at) {
    const Category* category = FindCategory(item.kind);
    if (!category)
        return;
    AddRow({}, "frame_01", at);
    ArenaShopItem& row = m_rows.back();
    // The kind None makes RefreshRowMarks pass over the row, which has no marks to show.
    row.kind = ArenaShopItemKind::None;
    if (!row.layer)
        return;
    row.layer->SetClipTexture("frame_01_usr", category->header);
    station::SetupArenaShopText(row.mainText, row.layer.get(), "category_top_usr", kRowTextPriority,
                                TextAlign::kCenter | TextAlign::kBottom, -10);
    station::SetupArenaShopText(row.subText, row.layer.get(), "txt_usr", kRowTextPriority,
                                TextAlign::kLeft | TextAlign::kMiddle);
    row.mainText.SetText(category->title);
    row.subText.SetText(gamedata::TranslateText(category->description));
    // Texts are given the list's visible area separately from the layer, whose root clip gets it
    // at the end of RebuildRows.
    row.mainText.SetClipRect(m_viewport);
    row.subText.SetClipRect(m_viewport);
}

// Closes a category below its last row. Like a header, the row has the kind None, so that it is
// left without marks.
void CArenaStationComponent::AddFooter(ArenaShopItemKind kind, QZ2D::Point& at) {
    const Category* category = FindCategory(kind);
    if (!category)
        return;
    AddRow({}, "frame_03", at);
    ArenaShopItem& row = m_rows.back();
    row.kind = ArenaShopItemKind::None;
    if (row.layer)
        row.layer->SetClipTexture("frame_03_usr", category->footer);
}

// Sorting has to bring items of one kind together, because a header and a footer are added
// wherever the kind changes: a kind split into two runs would appear as two categories. Two crews
// followed by one system item give eight rows: back, header, crew, crew, footer, header, system,
// footer.
void CArenaStationComponent::RebuildRows() {
    for (ArenaShopItem& item : m_catalogue)
        station::UpdateArenaShopItemFlags(item);
    station::SortArenaShopItems(m_catalogue);
    ReleaseRows();
    QZ2D::Point at{};
    if (QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame)) {
        if (const QZ2D::CMovieClip* origin = frame->GetMovieClip("frame_01_usr")) {
            // The list starts at the top left corner of a marker clip in the frame. Adding 0.5
            // before the cut to int rounds positive positions to the nearest pixel, so 119.6
            // becomes 120. Without the frame or the marker the list starts at 0, 0.
            const QZ2D::Bounds box = origin->GetScreenBounds();
            at = {static_cast<int>(box.left + 0.5f), static_cast<int>(box.top + 0.5f)};
        }
        // The marker only gives the position, so it is hidden and the rows take its place.
        frame->SetVisibleOfClipsNamed("frame_01_usr", false);
    }
    ArenaShopItem back;
    back.kind = ArenaShopItemKind::Back;
    AddRow(back, GetRowSymbol(ArenaShopItemKind::Back), at);
    SetItemRowTexts(m_rows.back());
    // None stands for no category open yet, so no footer comes before the first header.
    ArenaShopItemKind previous = ArenaShopItemKind::None;
    // An entry without a row of its own still ends the category before it.
    for (const ArenaShopItem& item : m_catalogue) {
        if (item.kind != previous) {
            if (previous != ArenaShopItemKind::None)
                AddFooter(previous, at);
            AddHeader(item, at);
        }
        if (const char* symbol = GetRowSymbol(item.kind)) {
            AddRow(item, symbol, at);
            SetItemRowTexts(m_rows.back());
        }
        previous = item.kind;
    }
    // The loop closes a category only when another follows, so the last one is closed here. An
    // empty catalogue leaves `previous` at None and the list with just its back row.
    if (previous != ArenaShopItemKind::None)
        AddFooter(previous, at);
    for (ArenaShopItem& row : m_rows) {
        if (row.layer) {
            row.layer->RootClip().SetClipRect(&m_viewport);
            row.layer->SetPlayRate(1);
            row.layer->Play(true);
        }
    }
    // Comes last because it reads the flags and layers of the finished rows.
    RefreshRowMarks();
}

// Expects a row fresh from AddRow, with its kind, entry and flags already set. A row without a
// layer is left as it is, since there is no clip to bind a text to.
void CArenaStationComponent::SetItemRowTexts(ArenaShopItem& row) {
    QZ2D::CLayerBase* layer = row.layer.get();
    if (!layer)
        return;
    // A row's texts are bright while it can be bought.
    const std::string colour = row.available && row.unlocked ? "[c:FFFFFF]" : "[c:888888]";
    constexpr std::uint32_t kLeft = TextAlign::kLeft | TextAlign::kMiddle;
    switch (row.kind) {
        case ArenaShopItemKind::Crew: {
            station::SetupArenaShopText(row.mainText, layer, "tex_usr", kRowTextPriority, kLeft);
            const auto& names = station::GetArenaShopCrewNames();
            const auto name = names.find(row.entry.item_id);
            // An id without a name leaves just the markup, so the row shows no name but keeps its
            // icon and price.
            row.mainText.SetText("[f:12]" + colour + "[sz:20]" + (name == names.end() ? "" : name->second));
            if (const CrewData* crew = GetCrewData(row.entry.item_id, 0))
                layer->SetClipTexture("icon_usr", crew->iconImage);
            break;
        }
        case ArenaShopItemKind::AppealCard: {
            station::SetupArenaShopText(row.mainText, layer, "tex_usr", kRowTextPriority, kLeft);
            // The title is looked up by the item's own card while the picture goes through
            // ShownCardId. A card missing from the table therefore has no title but still shows
            // the substitute picture.
            const AppealCardInfo* card =
                gamedata::GameData<CAppealCardInfoGameData>().FindCard(row.entry.item_id & station::kAppealCardIdBits);
            if (card)
                row.mainText.SetText("[f:12][sz:20]" + colour + card->title);
            // Kept from the list's first build: the list built again, after a purchase or as it opens again, reads
            // no card anew.
            TextureAndBitmapInfo& texture = m_appealCardTextures[row.entry.item_id];
            // Looking up a new id creates an empty entry, so an empty texture means that none has
            // been obtained yet. If it stays empty, the next build asks again.
            if (!texture.texture)
                texture = GetAppealCardTexture(ShownCardId(row.entry.item_id));
            layer->SetTextureOfClips("appeal_card_usr", texture.bitmapInfo);
            break;
        }
        case ArenaShopItemKind::MixDisc:
        case ArenaShopItemKind::MixDiscEx:
        case ArenaShopItemKind::Music: SetMusicRowTexts(row, colour); break;
        case ArenaShopItemKind::System:
            station::SetupArenaShopText(row.mainText, layer, "tex_usr", kRowTextPriority, kLeft);
            // Always white, unlike the other kinds; here it is the price that turns grey when the
            // item cannot be bought.
            row.mainText.SetText(gamedata::TranslateText("[f:12][sz:20][c:FFFFFF]MIX SLOT 拡張 (+1)"_sjis));
            break;
        default: break;
    }
    // The back row has a price text that its symbol does not show.
    if (row.kind != ArenaShopItemKind::Back)
        station::SetupArenaShopText(row.priceText, layer, "ap_usr", kRowTextPriority,
                                    TextAlign::kRight | TextAlign::kBottom, -3);
    row.priceText.SetText(FormatString("[f:9][sz:28]%s%d", colour.c_str(), row.entry.price));
    // A sold-out row hides its price. A locked row that is still available keeps it, in grey.
    row.priceText.SetVisible(row.available);
    // Rows use different subsets of these texts; setting the area on the whole set saves a case
    // for each kind.
    for (CULKazariFontMcOff* text : {&row.mainText, &row.subText, &row.bpmText, &row.lockText, &row.priceText})
        text->SetClipRect(m_viewport);
    for (CULKazariFontMcOff& level : row.levelTexts)
        level.SetClipRect(m_viewport);
}

// Shared by musics and both kinds of disc. A music bought whole also scrolls its title and prints
// level numbers; a disc shows the plates without numbers.
void CArenaStationComponent::SetMusicRowTexts(ArenaShopItem& row, const std::string& colour) {
    // The small level plates.
    constexpr int kLevelPackage = 179;
    QZ2D::CLayerBase* layer = row.layer.get();
    const MusicInfoEntry* music = station::FindArenaShopMusic(row.entry.item_id);
    // The plates start hidden and the loop below brings back those in use, so a music with two
    // charts shows two plates, and an unknown music none.
    for (const char* clip : kLevelClips)
        layer->SetClipVisible(clip, false);
    if (!music)
        return;
    constexpr std::uint32_t kLeft = TextAlign::kLeft | TextAlign::kMiddle;
    const bool isMusic = row.kind == ArenaShopItemKind::Music;
    station::SetupArenaShopText(row.mainText, layer, "music_usr", kRowTextPriority, kLeft, -2);
    station::SetupArenaShopText(row.subText, layer, "artist_usr", kRowTextPriority, kLeft);
    if (isMusic)
        row.mainText.SetMarquee(kMusicTitleMarquee);
    row.subText.SetFitWidth(true);
    station::SetupArenaShopText(row.bpmText, layer, "bpm_usr", kRowTextPriority, TextAlign::kCentered, -2);
    // Title and artist are those of chart 0, even where the jacket is taken from another chart.
    const std::string title = GetChartTitle(*music, 0, true);
    const std::string artist = GetChartArtist(*music, 0);
    row.mainText.SetText(isMusic ? "[f:12][sz:22]" + colour + title : "[f:12]" + colour + "[sz:22]" + title);
    row.subText.SetText(isMusic ? "[f:12][sz:16]" + colour + artist : "[f:12]" + colour + "[sz:16]" + artist);
    // Tempos are stored in hundredths and the division drops the fraction: 17550 becomes 175.
    // Since the comparison below uses the shortened values, a range from 17500 to 17550 is printed
    // as the single number 175.
    const int low = static_cast<int>(music->bpm_min / 100);
    const int high = static_cast<int>(music->bpm_max / 100);
    row.bpmText.SetText(low == high ? FormatString("[f:12]%s[sz:22]%d", colour.c_str(), high)
                                    : FormatString("[f:12]%s[sz:22]%d - %d", colour.c_str(), low, high));
    // Counts the plates used so far, apart from the chart number. Charts {1, 3} go to
    // level_1000_usr and level_0100_usr.
    int place = 0;
    const QZ2D::CFileData* levels = GraphicUtility::LoadIfs(kLevelPackage);
    const std::vector<int> charts = station::GetArenaShopShownCharts(*music, isMusic, row.entry.param);
    for (const int chart : charts) {
        const std::string clip = kLevelClips[place];
        if (QZ2D::CMovieClip* slot = layer->GetMovieClip(clip); slot && levels) {
            slot->SetSymbolFromFileData(*levels, "level_small");
            slot->SetVisible(true);
        }
        // The path reaches a clip inside the plate, so the plate's symbol is put in place first.
        layer->SetClipTexture(clip + "/level_usr",
                              GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, chart)));
        if (isMusic) {
            station::SetupArenaShopText(row.levelTexts[place], layer, clip + "/num_usr", kRowTextPriority,
                                        TextAlign::kCentered, -2);
            // Adds one to the zero-based level and pads to two digits: a stored 0 prints 01, a
            // stored 17 prints 18.
            row.levelTexts[place].SetText(FormatString("[f:11]%s[sz:24]%02d", colour.c_str(), music->level[chart] + 1));
        }
        ++place;
    }
    // The clip is handed only the bitmap info, so the texture itself is held in the member map.
    // Unlike the appeal cards, the jacket is requested from its loader at each build.
    qz2d::VemTexturePtr& jacket = m_jackets[row.entry.item_id];
    jacket = CIndividualJacketLoader::GetInstance().GetJacket(
        row.entry.item_id, station::GetArenaShopJacketChart(isMusic, charts), assets::JacketSize::Small);
    if (jacket)
        layer->SetTextureOfClips("jacket_usr", jacket->GetBitmapInfo());
}

// Starts reading the files of the pictures that the rows will ask for, without needing any row to
// exist. Chart and card are chosen by the same functions as in the row texts; if the two choices
// drifted apart, the wrong files would be read ahead.
void CArenaStationComponent::ReadRowPicturesAhead() {
    for (const ArenaShopItem& item : m_catalogue) {
        std::string path;
        platform::TextureAlpha alpha = platform::TextureAlpha::Kept;
        if (item.kind == ArenaShopItemKind::AppealCard) {
            // Goes through ShownCardId, so an unknown card reads the substitute's file, which is
            // the one its row will show.
            path = GetAppealCardPath(ShownCardId(item.entry.item_id));
        } else if (const MusicInfoEntry* music = station::FindArenaShopMusic(item.entry.item_id);
                   music && (item.kind == ArenaShopItemKind::Music || item.kind == ArenaShopItemKind::MixDisc ||
                             item.kind == ArenaShopItemKind::MixDiscEx)) {
            const bool isMusic = item.kind == ArenaShopItemKind::Music;
            const int chart = station::GetArenaShopJacketChart(
                isMusic, station::GetArenaShopShownCharts(*music, isMusic, item.entry.param));
            path = GetJacketPath(item.entry.item_id, chart, assets::JacketSize::Small);
            alpha = platform::TextureAlpha::Ignored;
        }
        // The path stays empty for crews, system items and musics missing from the database, and
        // nothing is started for them.
        if (!path.empty())
            m_picturesAhead.emplace_back().Start(std::move(path), alpha);
    }
}

// Can be called again without a rebuild, as it only carries the rows' flags over to their clips.
// The marks are independent of each other: a row may show both sold out and locked.
void CArenaStationComponent::RefreshRowMarks() {
    for (ArenaShopItem& row : m_rows) {
        QZ2D::CLayerBase* layer = row.layer.get();
        if (!layer || row.kind == ArenaShopItemKind::None || row.kind == ArenaShopItemKind::Back)
            continue;
        layer->SetVisibleOfClipsNamed("select_usr", row.selected);
        layer->SetVisibleOfClipsNamed("sold_out_usr", !row.available);
        layer->SetVisibleOfClipsNamed("lock_usr", !row.unlocked);
        // The text sits inside the lock clip, so it is needed only while that clip is shown.
        if (!row.unlocked) {
            station::SetupArenaShopText(row.lockText, layer, "lock_usr/text_usr", kRowTextPriority,
                                        TextAlign::kCentered);
            row.lockText.SetText(gamedata::TranslateText(
                "[f:12][sz:24][ol:4][olc:000000][c:fff000]解禁条件未達成　[c:ffffff]STARTボタンで詳細表示"_sjis));
            row.lockText.SetClipRect(m_viewport);
        }
    }
}
