/*
 * Puts a megamix battle's result on the panel's layers. CreateTurnRows moves the row layers onto
 * their places and makes their texts and digits, and SetupTurnResults then writes the turn records
 * into them, so the rows have to be made first. SetupPlayer fills one side of the main layer and
 * leaves the own name and crew icon behind for SetupOutcome, which has to follow it.
 * ReadPicturesAhead and LayOutTexts do slow work early: the picture reads are held in members
 * until the setup methods have asked for the same pictures.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "assets/pictures/jacket_loader.h"
#include "assets/pictures/loose_pictures.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_display_data.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/rules/level_display.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "scene/result/megamix/megamix_result_panel.h"
#include "ui/level_select/level_title_overrides.h"

// The layout of the megamix result: one row a turn, the two players and the outcome.

namespace {

constexpr int kDigitsPackage = 324;
constexpr int kLevelPlatePackage = 179;
constexpr QZ2D::Priority kTurnTextPriority = 39;
constexpr QZ2D::Priority kPlayerTextPriority = 46;
constexpr QZ2D::Priority kOutcomeTextPriority = 35;
// Points and totals have two digits, so larger values are held at 99.
constexpr int kMaxShownPoints = 99;
constexpr int kLevelsShown = 20;
constexpr std::uint32_t kNoSlot = 5;
constexpr const char* kTotalDigits = "num_mmpoint_%d";
constexpr const char* kSilverDigits = "num_score_silver_%d";
constexpr const char* kGoldDigits = "num_score_gold_%d";
constexpr const char* kComputerCrewIcon = "psd_crew_cpu";
constexpr char kTurnNumberStyle[] = "[f:11][sz:44]";
constexpr char kLevelStyle[] = "[f:11][sz:24]";
constexpr char kScoreStyle[] = "[f:11][c:FFFFFF][sz:28]";
constexpr char kNameStyle[] = "[f:11][sz:54]";
constexpr char kOutcomeNameStyle[] = "[f:11][sz:73]";
constexpr char kDigits[] = "0123456789";

// Indexes into TurnTexts, by which MakeTurnTexts fills the array; its size of five has to follow a
// change here.
enum TurnText { kTurnNumber, kTitle, kLevel, kOwnScore, kRivalScore };

/// Where a clip stands on the screen, as a layer is placed and cut by it.
QZ2D::Rect GetClipRect(const QZ2D::CMovieClip* clip) {
    if (!clip)
        return {};
    const QZ2D::PointF position = clip->GetScreenPositionF();
    const QZ2D::PointF pivot = clip->GetPivotF();
    const QZ2D::Size size = clip->GetSize();
    // Adding 0.5 before the cast rounds a position that is not negative, while the pivot loses its
    // fraction: position 100.6 and pivot 40.5 give 101 - 40 = 61.
    return {static_cast<int>(position.x + 0.5f) - static_cast<int>(pivot.x),
            static_cast<int>(position.y + 0.5f) - static_cast<int>(pivot.y), size.width, size.height};
}

std::unique_ptr<CULKazariFontMcOff> MakeText(const QZ2D::CLayerBase* layer, std::string_view clip,
                                             QZ2D::Priority priority, std::uint32_t align, QZ2D::PointF offset) {
    auto text = std::make_unique<CULKazariFontMcOff>();
    text->SetupOnClip(layer, clip, priority);
    text->SetAlign(align);
    text->SetOffset(offset.x, offset.y);
    return text;
}

void InitDigits(CULNumberTexture& number, QZ2D::CLayerBase* layer, const char* ones, const char* tens,
                const char* format) {
    // The order gives the place value: the ones clip comes first, then the tens.
    const char* const clips[] = {ones, tens};
    number.Init(layer, 2, true, true, clips, format);
}

// Gold is for a side that won or drew the turn, and shows its points held between 0 and 99. A
// silver side shows 0, whatever points are passed in. The format and the number are set before
// Rebuild so that it works with both.
void ShowPoints(CULNumberTexture& number, bool gold, int points) {
    number.SetDigitFormat(gold ? kGoldDigits : kSilverDigits);
    number.SetNumber(gold ? std::clamp(points, 0, kMaxShownPoints) : 0);
    number.Rebuild();
}

// Must pick the same picture as LoadShownCrewIcon, or the read-ahead would fetch a file that the
// panel does not show. Crew 0 goes by a fixed name, not by number.
std::string GetShownCrewIconPath(std::uint32_t crewId, std::uint32_t crewVariant) {
    return crewId == 0 ? GetCrewIconPathByName(kComputerCrewIcon)
                       : GetCrewIconPath(static_cast<int>(crewId), static_cast<int>(crewVariant));
}

qz2d::VemTexturePtr LoadShownCrewIcon(std::uint32_t crewId, std::uint32_t crewVariant) {
    return crewId == 0 ? LoadCrewIconTextureByName(kComputerCrewIcon)
                       : LoadCrewIconTexture(static_cast<int>(crewId), static_cast<int>(crewVariant));
}

const char* ExLevelIcon(std::uint32_t level) {
    constexpr const char* kIcons[] = {"", "icon_ex_lv1_mres", "icon_ex_lv2_mres", "icon_ex_lv3_mres"};
    return level < std::size(kIcons) ? kIcons[level] : "";
}

}  // namespace

void CResultAllComponentMegamix::CreateTurnRows() {
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main || !main->GetMovieClip("info_turn_usr"))
        return;
    InitDigits(m_totals[0], main, "info_turn_usr/num_star_all_left_usr/num_0_usr",
               "info_turn_usr/num_star_all_left_usr/num_00_usr", kTotalDigits);
    InitDigits(m_totals[1], main, "info_turn_usr/num_star_all_right_usr/num_0_usr",
               "info_turn_usr/num_star_all_right_usr/num_00_usr", kTotalDigits);
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        QZ2D::CLayerBase* layer = GetTurnLayer(turn);
        if (!layer)
            continue;
        // A battle may have fewer turns than kMaxTurns, and the spare row layers are hidden: with
        // 8 turns, those at indexes 8 to 11.
        if (static_cast<std::size_t>(turn) >= m_turns.size()) {
            layer->SetVisible(false);
            continue;
        }
        GraphicUtility::SetClipSymbol(layer, "gauge_usr", 371, m_ownIndex == 0 ? "bar_red" : "bar_blue");
        // The placeholder's rect serves twice, as the row's position and as the area that its
        // texts are cut to. The placeholder is then hidden, since the row takes its place. Turn 0
        // uses turn_01_usr.
        const std::string placeholder = FormatString("info_turn_usr/turn_%02d_usr", turn + 1);
        const QZ2D::Rect rect = GetClipRect(main->GetMovieClip(placeholder));
        main->SetClipVisible(placeholder, false);
        layer->SetPosition(rect.x, rect.y);
        TurnRow& row = m_rows[static_cast<std::size_t>(turn)];
        row.texts = MakeTurnTexts(*layer, rect);
        InitDigits(row.points[0], layer, "num_star_left_usr/num_0_usr", "num_star_left_usr/num_00_usr", kSilverDigits);
        InitDigits(row.points[1], layer, "num_star_right_usr/num_0_usr", "num_star_right_usr/num_00_usr",
                   kSilverDigits);
    }
}

CResultAllComponentMegamix::TurnTexts CResultAllComponentMegamix::MakeTurnTexts(const QZ2D::CLayerBase& row,
                                                                                const QZ2D::Rect& place) {
    TurnTexts texts;
    texts[kTurnNumber] = MakeText(&row, "num_turn_usr", kTurnTextPriority, TextAlign::kCentered, {0, -2});
    texts[kTitle] = MakeText(&row, "track_title_usr", kTurnTextPriority, TextAlign::kLeft, {0, 0});
    texts[kTitle]->SetFitWidth(true);
    texts[kLevel] = MakeText(&row, "track_level_usr/num_usr", kTurnTextPriority, TextAlign::kCentered, {0, -3});
    texts[kOwnScore] = MakeText(&row, "you_score_usr", kTurnTextPriority, TextAlign::kRight, {0, -4});
    texts[kRivalScore] = MakeText(&row, "rival_score_usr", kTurnTextPriority, TextAlign::kRight, {0, -4});
    // What slides in with the row shows only within its place.
    for (auto& text : texts)
        text->SetClipRect(place);
    return texts;
}

void CResultAllComponentMegamix::SetupTurnResults() {
    // The rows and the read-aheads are arrays of kMaxTurns, so m_turns must not hold more than
    // that.
    for (std::size_t turn = 0; turn < m_turns.size(); ++turn) {
        QZ2D::CLayerBase* layer = GetTurnLayer(static_cast<int>(turn));
        if (!layer)
            continue;
        const TurnRecord& record = m_turns[turn];
        const TurnRecord::Player& own = Slot(record, m_ownIndex);
        // Indexes 0 to 3 count as a rival. Without one the right side gets score 0, silver digits
        // with 0 points and no kastro icon, so nothing shown depends on the record that Slot gives
        // for kNoSlot.
        const bool hasRival = m_rivalIndex < kNoSlot - 1;
        const TurnRecord::Player& rival = Slot(record, hasRival ? m_rivalIndex : kNoSlot);
        const std::int64_t ownScore = own.score;
        const std::int64_t rivalScore = hasRival ? rival.score : 0;
        TurnRow& row = m_rows[turn];
        // The row owns the jacket's texture; the layer gets its bitmap info. The read-ahead is
        // dropped after this call has asked for the picture, even if no jacket came back.
        row.jacket = CIndividualJacketLoader::GetInstance().GetJacket(gamedata::GetShownMusicId(record.card.musicId),
                                                                      record.card.chart, assets::JacketSize::Small);
        m_jacketsAhead[turn].Drop();
        if (row.jacket)
            layer->SetTextureOfClipsNamed("jacket_usr", row.jacket->GetBitmapInfo());
        // Both comparisons include equality, so a drawn turn shows gold on both sides. With 900000
        // against 850000 the left side is gold with its points and the right side silver with 0.
        ShowPoints(row.points[0], ownScore >= rivalScore, own.battlePoints);
        ShowPoints(row.points[1], hasRival && rivalScore >= ownScore, rival.battlePoints);
        if (QZ2D::CMovieClip* gauge = layer->GetMovieClip("gauge_usr"))
            gauge->SetFrame(GetGaugeFrame(ownScore, rivalScore, gauge->GetLabelFrame("max")), true, false);
        row.texts[kTurnNumber]->SetTextF("%s%2d", kTurnNumberStyle, static_cast<int>(turn) + 1);
        ShowTurnTrack(*layer, *row.texts[kTitle], *row.texts[kLevel], record.card);
        for (const auto& [clip, level] : {std::pair{"kastro_left_usr", own.kastroLevel},
                                          std::pair{"kastro_right_usr", hasRival ? rival.kastroLevel : 0}}) {
            // A level other than 0 shows the clip, but just 1 to 3 set its texture; another level
            // leaves the texture that the clip had.
            layer->SetClipVisible(clip, level != 0);
            if (level >= 1 && level <= 3)
                layer->SetClipTexture(clip, ExLevelIcon(static_cast<std::uint32_t>(level)));
        }
        row.texts[kOwnScore]->SetTextF("%s%08d", kScoreStyle, static_cast<int>(ownScore));
        row.texts[kRivalScore]->SetTextF("%s%08d", kScoreStyle, static_cast<int>(rivalScore));
    }
}

void CResultAllComponentMegamix::ShowTurnTrack(QZ2D::CLayerBase& row, CKazariFont& title, CKazariFont& level,
                                               const MusicPick& card) {
    // The plate holds the level's placeholder, which the row's level text looks for in every frame.
    GraphicUtility::SetClipSymbol(&row, "track_level_usr", kLevelPlatePackage, "level_small");
    // A bridge's id is turned into that of its track before the lookup, which is why the bridge
    // test further down asks with the card's own id. An unknown piece returns here with its title
    // and level untouched.
    const MusicInfoEntry* music = FindMusic(gamedata::GetShownMusicId(card.musicId));
    if (!music)
        return;
    const int chart = card.chart;
    // A chart that is named apart from its music keeps that name here too.
    const MusicSelect::LevelTitleOverride* named = MusicSelect::FindLevelTitleOverride(music->id, chart);
    const std::string artist = named ? std::string(named->artist) : music->artist_name;
    title.SetTextF("[f:12][sz:22]%s / %s", named ? std::string(named->title).c_str() : music->display_title.c_str(),
                   platform::EscapeMarkup(artist).c_str());
    // A bridge has no chart of its own: no plate and no level.
    const bool hasChart = !gamedata::IsBridgeMusic(card.musicId);
    row.SetClipVisible("track_level_usr", hasChart);
    level.SetVisible(hasChart);
    if (!hasChart)
        return;
    // Stored levels count from 0: a stored 17 shows as 18 and a stored 0 as 01. A chart outside
    // the table takes kLevelsShown, which is just past the valid range, so the next check turns it
    // into 00.
    const int stored =
        chart >= 0 && chart < gamedata::kChartCount ? music->level[static_cast<std::size_t>(chart)] : kLevelsShown;
    level.SetTextF("%s%02d", kLevelStyle, stored >= 0 && stored < kLevelsShown ? stored + 1 : 0);
    row.SetClipTexture("track_level_usr/level_usr",
                       GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, chart)));
}

void CResultAllComponentMegamix::LayOutTexts() {
    FontSet& font = FontEx::GetDefaultFont();
    // With all ten digits laid out in each style, the characters of a later turn number, level or
    // score are covered whatever its value.
    for (const char* style : {kTurnNumberStyle, kLevelStyle, kScoreStyle})
        font.LayoutText(std::string(style) + kDigits);
    const std::string name = platform::EscapeMarkup(OwnName());
    for (const char* style : {kNameStyle, kOutcomeNameStyle})
        font.LayoutText(style + name);
}

// Needs m_players, m_turns and m_rivalIndex filled in. The paths have to match what SetupPlayer
// and SetupTurnResults load later, with the same crew, shown music id, chart and jacket size;
// those methods drop the reads once they have loaded.
void CResultAllComponentMegamix::ReadPicturesAhead() {
    for (std::size_t side = 0; side < m_players.size(); ++side) {
        const ShownPlayer& shown = m_players[side];
        std::string path = GetShownCrewIconPath(shown.crewId, shown.crewVariant);
        // Without a rival the right side is hidden.
        if (!path.empty() && (side == 0 || m_rivalIndex != kNoSlot))
            m_crewIconsAhead[side].Start(std::move(path));
    }
    for (std::size_t turn = 0; turn < m_turns.size(); ++turn) {
        const MusicPick& card = m_turns[turn].card;
        m_jacketsAhead[turn].Start(
            GetJacketPath(gamedata::GetShownMusicId(card.musicId), card.chart, assets::JacketSize::Small),
            platform::TextureAlpha::Ignored);
    }
}

void CResultAllComponentMegamix::SetupPlayer(bool left, const ShownPlayer& shown) {
    QZ2D::CLayerBase* main = GetMainLayer();
    const std::string path = left ? "info_player_usr/player_left_usr" : "info_player_usr/player_right_usr";
    if (!main || !main->GetMovieClip(path))
        return;
    // With no rival the whole right side is hidden and its parts are not made, so code that walks
    // m_names has to allow for a null entry.
    if (!left && m_rivalIndex == kNoSlot) {
        main->SetClipVisible(path, false);
        return;
    }
    const gamedata::PlayerDisplayData& record = shown.record;
    if (left)
        m_ownName = shown.name;
    const std::size_t side = left ? 0 : 1;
    auto& text = m_names[side];
    text = MakeText(main, path + "/name_usr", kPlayerTextPriority, TextAlign::kCentered, {0, left ? -8.0f : -6.0f});
    text->SetText(kNameStyle + platform::EscapeMarkup(shown.name));
    m_kelvance[side].Create(main, path + "/force_usr", kPlayerTextPriority, CKelvanceComponent::Style::Small,
                            static_cast<int>(record.kelvance));
    m_skills[side].Create(main, path + "/skill_usr", false,
                          {record.skillLevel, record.skillNameId, record.skillType, record.skillMedal});
    ShowCard(side, main, path + "/apica_usr", record);
    const std::uint32_t slot = left ? m_ownIndex : m_rivalIndex;
    // The colour follows the slot in the battle, not the side of the screen: a player in slot 1
    // has a red left side, and a rival in slot 0 a blue right side.
    main->SetClipTexture(path + "/color_usr", slot == 0 ? "color_bg_blue_mres" : "color_bg_red_mres");
    qz2d::VemTexturePtr& icon = m_crewIcons[side];
    // Loaded before the read-ahead is dropped, so that the load can still use it. The icon stays
    // in m_crewIcons, from where SetupOutcome takes the left one again.
    icon = LoadShownCrewIcon(shown.crewId, shown.crewVariant);
    m_crewIconsAhead[side].Drop();
    if (icon)
        main->SetTextureOfClips(path + "/crew_usr", icon->GetBitmapInfo());
}

void CResultAllComponentMegamix::ShowCard(std::size_t slot, QZ2D::CLayerBase* layer, const std::string& clip,
                                          const gamedata::PlayerDisplayData& record) {
    std::optional<AppealCardView>& card = m_cards[slot];
    card.emplace(layer, clip, true, false);
    // A card without a draw setting leaves the view on the id that it was made with.
    if (FindAppealCardDrawSetting(record.appealCardId))
        card->appealCardId = record.appealCardId;
    card->UpdateTitle(record.creatorItemMask);
}

// Runs after CreateTurnRows, which sets up the digits of m_totals, and after SetupPlayer for the
// left side. A total of 104 is shown as 99.
void CResultAllComponentMegamix::SetupOutcome() {
    m_totals[0].SetNumber(std::clamp(m_ownTotal, 0, kMaxShownPoints));
    m_totals[0].Rebuild();
    m_totals[1].SetNumber(std::clamp(m_rivalTotal, 0, kMaxShownPoints));
    m_totals[1].Rebuild();
    if (QZ2D::CLayerBase* main = GetMainLayer()) {
        // The two sides mirror each other: a win puts the win texture on the left and the lose
        // texture on the right, and a draw puts the same one on both.
        const char* own = m_outcome == Outcome::Win    ? "tex_win_mres"
                          : m_outcome == Outcome::Draw ? "tex_draw_mmres"
                                                       : "tex_lose_mmres";
        const char* other = m_outcome == Outcome::Lose   ? "tex_win_mres"
                            : m_outcome == Outcome::Draw ? "tex_draw_mmres"
                                                         : "tex_lose_mmres";
        main->SetClipTexture("info_player_usr/player_left_usr/victory_usr", own);
        main->SetClipTexture("info_player_usr/player_right_usr/victory_usr", other);
    }
    // A draw gives the outcome layer neither name nor icon. Otherwise the own name stands there,
    // after a loss as after a win.
    if (QZ2D::CLayerBase* outcome = GetOutcomeLayer(); outcome && m_outcome != Outcome::Draw) {
        auto& text = m_names[2];
        text = MakeText(outcome, "name_usr", kOutcomeTextPriority, TextAlign::kCentered, {0, -12});
        text->SetText(kOutcomeNameStyle + platform::EscapeMarkup(m_ownName));
        m_crewIcons[2] = m_crewIcons[0];
        if (m_crewIcons[2])
            outcome->SetTextureOfClipsNamed("crew_usr", m_crewIcons[2]->GetBitmapInfo());
    }
}
