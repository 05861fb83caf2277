/*
 * Fills the arena result's rows, one per entry of the last stage's results, and the round, title
 * and own summary around them. SetupPlayerRows walks the results in order and hands each entry on;
 * ReadPlayer gathers what is known of the player, and the score, widget and rank-change steps put
 * it on the main layer. Two indices run side by side: clips go by the entry's position in the
 * results, while m_texts and m_rows go by battle slot. ReadPlayer relies on m_ownSlot, so that has
 * to be set before rows are read or drawn. Crew icons, skill panel names and summary texts can be
 * prepared earlier through functions that share their sources with the drawing code.
 */
#include <algorithm>
#include <string>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/arena_ranks.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/rules/record_queries.h"
#include "gamedata/rules/titles.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "scene/result/arena/arena_result_panel.h"

namespace {

constexpr char kLogCategory[] = "CResultAllComponentArena";
constexpr int kRowPackage = 319;
constexpr int kStatusPackage = 352;
constexpr QZ2D::Priority kRowTextPriority = 39;
constexpr QZ2D::Priority kSummaryTextPriority = 40;
constexpr QZ2D::Priority kRankPriority = 38;
constexpr int kDefaultTitlePart = 10001;
// A streak of one win is not shown; the badge starts at two.
constexpr int kMinStreakShown = 2;
constexpr int kLeadingZeroPercent = 25;
constexpr char kTitleStyle[] = "[f:12][c:FFFFFFFF][sz:18]";
constexpr char kComputerCrewIcon[] = "psd_crew_cpu";

// Indexed by position in the results, not by battle slot.
constexpr const char* kRowClips[] = {"player_01_usr", "player_02_usr", "player_03_usr", "player_04_usr"};
constexpr const char* kMaskClips[] = {"mask_p1_usr", "mask_p2_usr", "mask_p3_usr", "mask_p4_usr"};
// Highest digit first, one clip per decimal place: eight hold a total up to 99,999,999, the five
// below an EX total up to 99,999.
constexpr const char* kScoreDigits[] = {"10000000_usr", "01000000_usr", "00100000_usr", "00010000_usr",
                                        "00001000_usr", "00000100_usr", "00000010_usr", "00000001_usr"};
constexpr const char* kExScoreDigits[] = {"10000_usr", "01000_usr", "00100_usr", "00010_usr", "00001_usr"};
constexpr const char* kDigitTextures[] = {"num_score_0", "num_score_1", "num_score_2", "num_score_3", "num_score_4",
                                          "num_score_5", "num_score_6", "num_score_7", "num_score_8", "num_score_9"};

// The name is escaped before any style tags are put in front of it, so that brackets typed in a
// name are not read as markup. An empty name shows as GUEST.
std::string Named(std::string_view name) {
    return platform::EscapeMarkup(name.empty() ? "GUEST" : name);
}

// Replaces unset parts before the title is built: a first part below 1 becomes the default one,
// and negative later parts become 0. Parts 0, -1, 5 thus give 10001, 0, 5.
std::string OwnTitle() {
    gamedata::TitleParts parts = GetPlayerTitleParts();
    parts[0] = parts[0] < 1 ? kDefaultTitlePart : parts[0];
    for (std::size_t part = 1; part < parts.size(); ++part)
        parts[part] = std::max(parts[part], 0);
    return BuildTitle(parts);
}

// Used both for laying out ahead and for showing the summary, so that both work on the same
// string, tags and size included. A change made in only one of those places would lay out a text
// that is never shown.
std::string OwnSummaryName() {
    return "[f:11][sz:73]" + Named(gamedata::GetPlayerInfo().name);
}

std::string OwnSummaryTitle() {
    return kTitleStyle + OwnTitle();
}

/// Writes the number into the row's digit clips, the unused leading ones faint.
void SetDigits(QZ2D::CLayerBase* layer, const std::string& folder, std::span<const char* const> names, int value) {
    // The span takes either clip list, so its length decides how many digits are written. Without
    // a layer nothing happens.
    if (layer)
        GraphicUtility::SetFadedDigitClips(value, layer->GetMovieClip(folder), names, kDigitTextures,
                                           kLeadingZeroPercent);
}

}  // namespace

// Rows beyond the results, and entries whose slot is out of range, are hidden whole. With three
// results the fourth row disappears.
void CResultAllComponentArena::SetupPlayerRows() {
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main)
        return;
    const auto results = GetBattleProgressData()->GetArenaProgress()->GetLastStageResults();
    for (int row = 0; row < kRowCount; ++row) {
        if (row >= std::ssize(results)) {
            main->SetClipVisible(kRowClips[row], false);
            continue;
        }
        const StageResult& entry = results[static_cast<std::size_t>(row)];
        // The slot chooses the row's texts and widgets: one from beyond the four is no player.
        if (entry.slot < 0 || entry.slot >= kRowCount) {
            main->SetClipVisible(kRowClips[row], false);
            continue;
        }
        // The mask clip is hidden only for a row that does show a player.
        main->SetClipVisible(kMaskClips[row], false);
        const std::string base = std::string(kRowClips[row]) + "/player_data_usr";
        // Set before SetupPlayerRow, which addresses its clips by paths that run through this one.
        GraphicUtility::SetClipSymbol(main, base, kRowPackage, "arena_result_mine");
        // The first entry is the leader against which each row's lead is measured. front() is
        // reached only when the row index is below the size, so the list cannot be empty here.
        const Figures figures = RowFigures(entry, results.front(), m_exScore);
        zel_log_info(kLogCategory, "place %d: slot %d, %d, behind by %d", entry.place, entry.slot, figures.main,
                     figures.behind);
        SetupPlayerRow(entry, figures, kRowClips[row]);
    }
    // SetupRowWidgets collects these pairs while the loop runs, so they can be applied only after
    // it. The list stays a member and goes on holding the textures that the clips show.
    for (const auto& [path, icon] : m_crewIcons)
        main->SetTextureOfClips(path, icon->GetBitmapInfo());
}

// The own player is read from the local profile, the others from their matching record. The slot
// must already be checked against 0 to 3, since it indexes the matching data.
CResultAllComponentArena::Player CResultAllComponentArena::ReadPlayer(int slot) const {
    Player player;
    if (slot == m_ownSlot) {
        const PlayerInfo& info = gamedata::GetPlayerInfo();
        const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
        player.own = player.known = true;
        player.name = info.name;
        player.title = OwnTitle();
        player.crewId = GetSelectedCrewId();
        player.crewVariant = own.crewCostume;
        player.winStreak = static_cast<int>(gamedata::GetPlayerParam(gamedata::Param::WinStreak));
        player.appealCardId = own.appealCardId;
        player.titleMask = own.creatorItemMask;
        // The kelvance kept in m_kelvanceBefore, not a freshly read one, is what the own row
        // starts from.
        player.kelvance = m_kelvanceBefore;
        return player;
    }
    const auto battle = GetBattleProgressData();
    const gamedata::BattleMatching matching = battle->GetMatchingInfo();
    // The reference points into the local copy of the matching data, which therefore has to
    // outlive its use.
    const gamedata::BattleMatching::Member& member = matching[slot];
    // A slot with no record, or one that is not among the battle's slots, gives a default player:
    // not known, without name or crew, and with the default appeal card.
    if (!member.record.present || std::ranges::count(battle->GetSlots(), slot) == 0)
        return player;
    const gamedata::PlayerDisplayData& record = member.record;
    player.known = true;
    player.name = record.name;
    // Only the first title part comes from the record; the other two are passed as 0.
    player.title = BuildTitle({static_cast<int>(record.titleParts[0]), 0, 0});
    // A computer player has no crew of its own.
    if (member.joined)
        player.crewId = GetRecordCrewId(&record);
    player.crewVariant = record.crewCostume;
    player.appealCardId = record.appealCardId;
    player.titleMask = record.creatorItemMask;
    player.winStreak = record.winStreak;
    player.kelvance = record.kelvance;
    return player;
}

// Fills one row's clips, found by the row's path, and stores its texts under the player's slot.
// The visibility of the sub score is decided here and read back by SetupScore, so that call must
// come after it.
void CResultAllComponentArena::SetupPlayerRow(const StageResult& entry, const Figures& figures,
                                              const std::string& row) {
    QZ2D::CLayerBase* main = GetMainLayer();
    const int slot = entry.slot;
    const std::string base = row + "/player_data_usr";
    const Player player = ReadPlayer(slot);
    RowTexts& texts = m_texts[static_cast<std::size_t>(slot)];

    GraphicUtility::SetClipSymbol(main, base + "/score_usr", kRowPackage, m_exScore ? "arena_score_ex" : "arena_score");
    // The critical mode flag comes from the local player's own stage record, so it can only speak
    // for the own row. With EX scoring the sub score shows on every row. The record may be absent,
    // hence the null test.
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    const bool subShown = m_exScore || (player.own && stage && stage->sCriticalMode);
    main->SetClipVisible(base + "/score_usr/score_sub_usr", subShown);
    main->SetClipVisible(row + "/your_ranking_usr", player.own);
    // An unknown player gets neither name nor title text; without this test the row would be
    // labelled GUEST.
    if (player.known) {
        texts.name = MakeText(main, base + "/player_name_usr", kRowTextPriority, TextAlign::kLeft, -10,
                              "[f:11][sz:50]" + Named(player.name));
        texts.title = MakeText(main, base + "/appeal_syougou_usr", kRowTextPriority, TextAlign::kLeft, 2,
                               kTitleStyle + player.title);
    }
    SetupScore(entry, figures, base, texts);

    // Streaks belong to ranked battles only. The else branch hides the clip explicitly, so the
    // badge does not depend on how the layer starts out.
    if (m_ranked && player.winStreak >= kMinStreakShown) {
        GraphicUtility::SetClipSymbol(main, base + "/win_status_usr", kStatusPackage, "win_status");
        main->SetClipVisible(base + "/win_status_usr", true);
        texts.winStreak = MakeText(main, base + "/win_status_usr/text_usr", kRowTextPriority, TextAlign::kCentered, -2,
                                   gamedata::FormatLocalizedText(gamedata::TextId::WinStreak, {player.winStreak}));
    } else {
        main->SetClipVisible(base + "/win_status_usr", false);
    }
    SetupRowWidgets(slot, player, base);

    // After the first stage there is no earlier place to compare with, so the arrow waits until
    // two stages are finished.
    if (GetBattleProgressData()->GetArenaProgress()->GetFinishedStages().size() < 2)
        main->SetClipVisible(row + "/ranking_arrow_usr", false);
    else
        GraphicUtility::SetClipSymbol(main, row + "/ranking_arrow_usr", kRowPackage,
                                      ArrowSymbol(entry.place, entry.previousPlace));
    main->SetClipTexture(row + "/ranking_num_usr", PlaceTexture(entry.place));
}

// Fills the space beside the score with stars when the set is ranked by points, otherwise with the
// distance to the leader, and then writes the main and sub totals.
void CResultAllComponentArena::SetupScore(const StageResult& entry, const Figures& figures, const std::string& base,
                                          RowTexts& texts) {
    QZ2D::CLayerBase* main = GetMainLayer();
    const std::string score = base + "/score_usr";
    const std::string diff = score + "/diff_usr";
    if (GetBattleProgressData()->GetArenaProgress()->GetRankingMode() == gamedata::ArenaRankingMode::Points) {
        GraphicUtility::SetClipSymbol(main, diff, kRowPackage, "arena_stars");
        // Takes the set's total points and those gained in this stage. A null entry hides its
        // star; clip names count from 1, so index 0 is star_01_usr.
        const auto stars = StarSymbols(entry.totalPoints, entry.points);
        for (int star = 0; star < kStarCount; ++star) {
            const std::string clip = FormatString("%s/star_%02d_usr", diff.c_str(), star + 1);
            const char* symbol = stars[static_cast<std::size_t>(star)];
            main->SetClipVisible(clip, symbol != nullptr);
            if (symbol)
                GraphicUtility::SetClipSymbol(main, clip, kRowPackage, symbol);
        }
    } else {
        GraphicUtility::SetClipSymbol(main, diff, kRowPackage, "score_diff");
        // The leader, and a row level with it, trail by nothing and show no difference.
        if (figures.behind < 1) {
            main->SetClipVisible(diff, false);
        } else {
            // The padding follows the main figure's width: 300,000 behind reads 00300000 by score,
            // and 42 behind reads 00042 by EX score.
            const char* format = m_exScore ? "[f:11][sz:24][c:fc7474]%05d" : "[f:11][sz:24][c:fc7474]%08d";
            texts.difference = MakeText(main, diff + "/num_usr", kRowTextPriority, TextAlign::kRight, 0,
                                        FormatString(format, figures.behind));
        }
    }
    const std::string digits = score + "/score_main_usr";
    // The two totals change places with the scoring: here the EX total takes the five large digits
    // and the normal score becomes the eight-digit sub text. Below it is the reverse.
    if (m_exScore) {
        SetDigits(main, digits, kExScoreDigits, figures.main);
        texts.subScore = MakeText(main, score + "/score_sub_usr/num_usr", kRowTextPriority, TextAlign::kLeft, 0,
                                  FormatString("[f:11][sz:24][c:8fdbf7][ol:6][olc:1a6e78]%08d", figures.sub));
        return;
    }
    SetDigits(main, digits, kScoreDigits, figures.main);
    // Reads back the visibility set in SetupPlayerRow, so the EX text is made only where its clip
    // shows.
    if (const QZ2D::CMovieClip* sub = main->GetMovieClip(score + "/score_sub_usr"); sub && sub->IsVisible())
        texts.subScore = MakeText(main, score + "/score_sub_usr/num_usr", kRowTextPriority, TextAlign::kLeft, 0,
                                  FormatString("[f:11][sz:24][c:f7db8f][ol:6][olc:784f1a]%05d", figures.sub));
}

// Three outcomes: a known player without a crew is a computer, a known crew gives its own icon,
// and an unknown player or a crew missing from the data gives none. An unknown player has no crew
// id either, so the test of `known` is what keeps such a row from getting the computer's icon.
std::optional<std::string_view> CResultAllComponentArena::GetCrewIconName(const Player& player) {
    if (player.known && !player.crewId)
        return kComputerCrewIcon;
    if (const CrewData* crew = player.crewId ? GetCrewData(*player.crewId, player.crewVariant) : nullptr)
        return crew->iconFile;
    return std::nullopt;
}

void CResultAllComponentArena::ReadCrewIconsAhead() {
    // ReadPlayer compares against m_ownSlot, so it must be set before the loop; otherwise the own
    // row could be looked up as another player's.
    m_ownSlot = GetBattleProgressData()->GetOwnSlot();
    const auto results = GetBattleProgressData()->GetArenaProgress()->GetLastStageResults();
    // Bounded by both sizes, as there may be fewer results than readers. The readers go by row,
    // not by slot.
    for (std::size_t row = 0; row < m_crewIconsAhead.size() && row < results.size(); ++row) {
        const int slot = results[row].slot;
        if (slot < 0 || slot >= kRowCount)
            continue;
        const std::optional<std::string_view> icon = GetCrewIconName(ReadPlayer(slot));
        // No icon and an icon without a path both end as an empty string, for which no read is
        // started.
        if (std::string path = icon ? GetCrewIconPathByName(*icon) : std::string(); !path.empty())
            m_crewIconsAhead[row].Start(std::move(path));
    }
}

// Creates the widgets of one row and keeps them under the player's slot. The crew icon is only
// queued here, for SetupPlayerRows to apply.
void CResultAllComponentArena::SetupRowWidgets(int slot, const Player& player, const std::string& base) {
    QZ2D::CLayerBase* main = GetMainLayer();
    Row& row = m_rows[static_cast<std::size_t>(slot)];
    if (const std::optional<std::string_view> icon = GetCrewIconName(player))
        m_crewIcons.emplace_back(base + "/crew_usr", LoadCrewIconTextureByName(*icon));

    auto kelvance = std::make_unique<CKelvanceComponent>();
    kelvance->Create(main, base + "/kelvance_usr", kRowTextPriority, CKelvanceComponent::Style::Small,
                     static_cast<int>(player.kelvance));
    (player.own ? m_ownKelvance : row.kelvance) = std::move(kelvance);

    row.card.emplace(main, base + "/appeal_card_usr", true, false);
    // An id that the catalog does not hold is not passed on, and the view keeps the card it was
    // created with.
    if (gamedata::GameData<CAppealCardInfoGameData>().FindCard(player.appealCardId))
        row.card->appealCardId = player.appealCardId;
    if (player.known)
        row.card->UpdateTitle(player.titleMask);

    const gamedata::BattleMatching matching = GetBattleProgressData()->GetMatchingInfo();
    const gamedata::BattleMatching::Member& member = matching[slot];
    SetupRankChange(slot, base);
    row.rank = std::make_unique<CArenaRankIconComponent>();
    row.rank->Create(main, base + "/arena_rank_usr", kRankPriority, true, false);
    // The own rank comes from the local display data, not from the matching record. A slot without
    // a record keeps its icon with no rank set.
    if (player.own)
        row.rank->SetRank(GetMyPlayerDisplayData().arenaRank);
    else if (member.record.present)
        row.rank->SetRank(member.record.arenaRank);
    row.skill = std::make_unique<CSkillPanelComponent>();
    row.skill->Create(main, base + "/skill_usr", false, RowSkill(slot, player.own));
}

// Shared by the row's widget and CollectSkillPanelNames, so the names collected match the panels
// later created. A player without a record gets default parameters.
CSkillPanelComponent::Params CResultAllComponentArena::RowSkill(int slot, bool own) {
    const auto skillOf = [](const gamedata::PlayerDisplayData& display) -> CSkillPanelComponent::Params {
        // Only the lowest bit of the skill type counts here: type 3 gives 1, type 2 gives 0.
        return {display.skillLevel, display.skillNameId, display.skillType & 1u, display.skillMedal};
    };
    if (own)
        return skillOf(GetMyPlayerDisplayData());
    const gamedata::BattleMatching matching = GetBattleProgressData()->GetMatchingInfo();
    const gamedata::BattleMatching::Member& member = matching[slot];
    return member.record.present ? skillOf(member.record) : CSkillPanelComponent::Params{};
}

void CResultAllComponentArena::CollectSkillPanelNames(std::vector<std::string>& names) const {
    const auto battle = GetBattleProgressData();
    // Asks the battle for the own slot instead of using m_ownSlot, so the names can be collected
    // before that member is set.
    const int ownSlot = battle->GetOwnSlot();
    for (const StageResult& entry : battle->GetArenaProgress()->GetLastStageResults()) {
        if (entry.slot >= 0 && entry.slot < kRowCount)
            names.push_back(CSkillPanelComponent::NameOf(RowSkill(entry.slot, entry.slot == ownSlot)));
    }
}

// Compares the player's points within the current rank, and the change this battle brings, with
// that rank's bounds. Unranked battles and slots without a record show no icon.
void CResultAllComponentArena::SetupRankChange(int slot, const std::string& base) {
    QZ2D::CLayerBase* main = GetMainLayer();
    const std::string clip = base + "/icon_rankup_usr";
    const auto battle = GetBattleProgressData();
    const gamedata::BattleMatching matching = battle->GetMatchingInfo();
    const gamedata::BattleMatching::Member& member = matching[slot];
    if (!m_ranked || !member.record.present) {
        main->SetClipVisible(clip, false);
        return;
    }
    const ArenaProgress& arena = *battle->GetArenaProgress();
    // The bounds depend on the season last played as well as on the rank.
    const Arena::RankRow rank =
        Arena::GetRankRow(Arena::GetArenaPlayerData().GetLastPlaySeason(), member.record.arenaRank);
    // Single matches have their own calculation of the point change.
    const int change = IsSingleMatchMode(arena.GetMatchingMode()) ? arena.CalcSingleRankPointFluctuation(matching, slot)
                                                                  : arena.CalcRankPointFluctuation(matching, slot);
    const char* symbol =
        RankChangeSymbol(static_cast<int>(member.record.arenaPointInRank), change, rank.upperBound, rank.lowerBound);
    // A null symbol means that the rank stays as it is, so the clip is hidden and its symbol left
    // alone.
    main->SetClipVisible(clip, symbol != nullptr);
    if (symbol)
        GraphicUtility::SetClipSymbol(main, clip, kRowPackage, symbol);
}

void CResultAllComponentArena::SetupRound() {
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main)
        return;
    const auto finished = GetBattleProgressData()->GetArenaProgress()->GetFinishedStages().size();
    GraphicUtility::SetClipSymbol(main, "round_usr", kRowPackage, RoundSymbol(m_final, static_cast<int>(finished)));
    main->SetClipTexture("title_usr", m_final ? "txt_title_final" : "txt_title_midterm");
}

// Touches no layer or member, only the default font, and so needs no panel to be set up.
void CResultAllComponentArena::LayOutOwnSummary() {
    FontSet& font = FontEx::GetDefaultFont();
    font.LayoutText(OwnSummaryName());
    font.LayoutText(OwnSummaryTitle());
}

void CResultAllComponentArena::SetupOwnSummary() {
    QZ2D::CLayerBase* summary = GetSummaryLayer();
    if (!summary)
        return;
    m_ownName = MakeText(summary, "player_name_usr", kSummaryTextPriority, TextAlign::kCentered, -12, OwnSummaryName());
    m_ownTitle = MakeText(summary, "achievement_usr", kSummaryTextPriority, TextAlign::kCentered, 0, OwnSummaryTitle());
    const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
    // Held in a member of its own, apart from the rows' icons, because the summary sits on another
    // layer.
    m_ownCrewIcon = LoadCrewIconTexture(GetSelectedCrewId(), own.crewCostume);
    if (m_ownCrewIcon)
        summary->SetTextureOfClipsNamed("crew_usr", m_ownCrewIcon->GetBitmapInfo());
    // A place below 2 leaves the clip as the layer has it. Place 2 and 3 have their own symbols,
    // and anything higher takes the fourth's.
    if (m_ownPlace >= 2)
        GraphicUtility::SetClipSymbol(summary, "arena_num_usr", kRowPackage,
                                      m_ownPlace == 2   ? "arena_num_2nd"
                                      : m_ownPlace == 3 ? "arena_num_3rd"
                                                        : "arena_num_4th");
}
