/*
 * Checks how a player's progress is worked out from records, parameters and service settings:
 * ratings, radar, stage bonuses, folders, favourites, catalog news, achievements, play days and
 * appeal card draws. The fixture boots a small music list, and the tests then write straight into
 * the global player state and chart records, run an update or query, and read the result back from
 * the same globals. Order matters, since several updates read what an earlier step stored and some
 * queries change counters or states themselves.
 */
#include <algorithm>
#include <set>

#include <gmock/gmock.h>

#include "gamedata/catalog/achievements.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/catalog/catalog_news.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/progress/player_radar.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/progress/result_bonus.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/rules/titles.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/stage/stage_record.h"
#include "tests/support/game_data_fixture.h"

using namespace test;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using testing::Pair;

namespace {

// Ten more than the fifty charts that count towards the rating, so that a test can see records
// fall out of the best fifty.
constexpr int kMusicCount = 60;
// Lies past kMusicCount, so the loop in the constructor does not define the same id twice.
constexpr int kPricedMusic = 100;

/// Musics 1 to 60 have a level 1 NOVICE and a level 20 EXHAUST chart.
class Progress : public GameDataTest {
protected:
    Progress() : GameDataTest(Sandbox::Data::Built) {
        // Both charts of a music share the same maximum ex score and radar, so a difference in
        // their radar results comes from the chart's slot or level and the score passed in.
        const auto chart = [](const char* slot, int level) {
            return Xml(slot, {{"difnum", level},
                              {"limited", 3},
                              {"price", -1},
                              {"max_exscore", 4000},
                              {"radar", Xml({{"notes", 100}})}});
        };
        std::string musics = MusicXml(kPricedMusic, "", ChartXml("novice", 3, 2, 500));
        for (int id = 1; id <= kMusicCount; ++id)
            musics += MusicXml(id, "", chart("novice", 1) + chart("exhaust", 20));
        BootWithMusics(musics);
    }

    // Returns a reference into the game's own records, so an assignment through it is what the
    // update functions see. The pointer is dereferenced unchecked: ask for a novice or exhaust
    // chart of musics 1 to 60.
    static ChartRecord& Record(int musicId, int chart) {
        return *gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
    }

    // The defaults describe an earlier result at least as good as the fixture's stage, Perfect and
    // S against Complete and S, so no line for an improved clear or grade appears unless a test
    // passes lower values.
    std::vector<std::pair<std::string, int>> Bonuses(
        gamedata::ClearType previousClear = gamedata::ClearType::Perfect,
        gamedata::ScoreGrade previousGrade = gamedata::ScoreGrade::S) const {
        std::vector<std::pair<std::string, int>> lines;
        for (const ResultBonusEntry& line : BuildResultBonusBreakdown(stage, previousClear, previousGrade).lines)
            lines.emplace_back(line.name, line.value);
        return lines;
    }

    // A full gauge keeps the DRAMATIC GAUGE line away until a test lowers it.
    StageRecord stage{.musicId = 1,
                      .difficulty = gamedata::kChartExhaust,
                      .clearType = gamedata::ClearType::Complete,
                      .grade = gamedata::ScoreGrade::S,
                      .gauge = 1};
};

}  // namespace

TEST_F(Progress, TheRatingIsTheSumOfTheBestFifty) {
    EXPECT_EQ(CalcTrackKelvance(1, gamedata::kChartExhaust, 9'900'000, gamedata::ScoreGrade::AAAPlus,
                                gamedata::ClearType::ExcessiveComplete),
              411u);
    // Music 1 has no maximum chart, so even a perfect clear is worth 0.
    EXPECT_EQ(
        CalcTrackKelvance(1, gamedata::kChartMaximum, 9'900'000, gamedata::ScoreGrade::S, gamedata::ClearType::Perfect),
        0u);
    // Ten records of 100 and fifty of 460: the best fifty are exactly the latter, and 50 x 460 =
    // 23000. Counting all sixty would give 24000.
    for (int id = 1; id <= kMusicCount; ++id)
        Record(id, gamedata::kChartExhaust).rating = id <= 10 ? 100 : 460;
    UpdateBestKelvance();
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    EXPECT_EQ(std::tuple(player.kelvanceTotal, player.kelvanceLevel, player.kelvanceClass),
              std::tuple(23000u, 39u, 9u));
    // Music 11 is the first of the fifty equal ratings and takes the first place; 112 is its id
    // followed by one digit for the chart.
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::BestRatingChart[0]), 112);
    // Music 10 has the exhaust chart and a rating, but its 100 ranks below the fifty charts of
    // 460.
    EXPECT_FALSE(IsChartInBestKelvance(10, gamedata::kChartExhaust));
    // The lowest level step is inclusive: 2500 already belongs to level 1.
    EXPECT_EQ(GetKelvanceLevel(2499), 0u);
    EXPECT_EQ(GetKelvanceLevel(2500), 1u);
}

TEST_F(Progress, TheRadarWeighsScoreAndExScore) {
    using namespace PlayerRadarUtility;
    EXPECT_EQ(CalcChartRadar(1, gamedata::kChartExhaust, 10'000'000, 4000)[RadarAxis::Notes], 1'000'000u);
    // The score is unchanged, so the loss of a quarter comes from the ex score alone, although
    // 3500 is still seven eighths of the maximum 4000.
    EXPECT_EQ(CalcChartRadar(1, gamedata::kChartExhaust, 10'000'000, 3500)[RadarAxis::Notes], 750'000u);
    EXPECT_EQ(CalcChartRadar(1, gamedata::kChartNovice, 10'000'000, 3999)[RadarAxis::Notes], 465'000u);
    // Odd ids get a novice record and even ids an exhaust one, which shows that both charts
    // compete for the same fifty places. The values 1 to 51 add up to 1326; dropping the smallest
    // leaves 1325, so music 1 is the one left out.
    for (int id = 1; id <= 51; ++id)
        Record(id, id % 2 ? gamedata::kChartNovice : gamedata::kChartExhaust).radarPoints[0] = id;
    // The sums and the top list are read from what this call stores, so it has to follow the
    // changes to the records.
    UpdatePlayerRadar();
    EXPECT_EQ(gamedata::GetPlayerInfo().radarSums[0], 1325u);
    EXPECT_TRUE(IsChartInPlayerRadarTop(RadarAxis::Notes, 2, gamedata::kChartExhaust));
    EXPECT_FALSE(IsChartInPlayerRadarTop(RadarAxis::Notes, 1, gamedata::kChartNovice));
}

TEST_F(Progress, AStageEarnsItsBonuses) {
    EXPECT_THAT(Bonuses(), ElementsAre(Pair("STAGE BONUS", 84)));
    stage.clearType = gamedata::ClearType::Perfect;
    // The earlier result is now Crash and B, so the clear and the grade both count as improved,
    // and PERFECT UC comes on top. STAGE BONUS stays 84 despite the better clear.
    EXPECT_THAT(Bonuses(gamedata::ClearType::Crash, gamedata::ScoreGrade::B),
                ElementsAre(Pair("STAGE BONUS", 84), Pair("SHINING COMPLETE", 60), Pair("SHINING GRADE", 50),
                            Pair("PERFECT UC", 50)));
    stage.gauge = 0.704f;
    EXPECT_THAT(Bonuses(), Contains(Pair("DRAMATIC GAUGE", 10)));
    // The plain gauge is still 0.704, so the rise from 10 to 40 comes from the gauge type and the
    // effective gauge set here.
    stage.display.gaugeType = gamedata::GaugeType::SurgingRateFirst;
    stage.effectiveGauge = 0.02f;
    EXPECT_THAT(Bonuses(), Contains(Pair("DRAMATIC GAUGE", 40)));
    // Building the breakdown also updates the player's counters: the two calls above that gave a
    // DRAMATIC GAUGE line leave 2 here. Building it twice for one stage would therefore count that
    // stage twice.
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::DramaticClears), 2);
}

TEST_F(Progress, PartnersAndEventsAddTheirLines) {
    stage.partnerCount = 3;
    // All three partners are alike, so the lines marked x 3 are three equal shares: 171 is 3 x 57,
    // 90 is 3 x 30 and 45 is 3 x 15. A partner who crashed while the player completed the stage
    // counts as saved.
    for (PartnerEntry& partner : stage.partners)
        partner = {.memberId = 1,
                   .creatorItemMask = 0x20,
                   .difficulty = 99,
                   .clearType = gamedata::ClearType::Crash,
                   .local = true};
    // The amount doubles as the extend_id, which gives the two entries different ids.
    const auto event = [](int kind, int amount, const char* list) {
        return Xml("info", {{"extend_id", amount},
                            {"extend_type", 3},
                            {"param_num_1", 4},
                            {"param_num_2", 0},
                            {"param_num_3", amount},
                            {"param_num_4", kind},
                            {"param_num_5", 0},
                            {"param_str_1", ""},
                            {"param_str_2", ""},
                            {"param_str_3", "FAIR"},
                            {"param_str_4", list},
                            {"param_str_5", ""}});
    };
    // Kind 1 adds its amount as it is, 7. Kind 2 adds a share in ten-thousandths: 5000 is half of
    // the stage bonus of 84, so 42. Both end up in the one FAIR line.
    gamedata::GameData<CExtendGameData>().ReadExtend(
        Reply(Xml({{"extend", event(1, 7, "1-,2") + event(2, 5000, "11,1-")}})));
    EXPECT_THAT(Bonuses(),
                ElementsAre(Pair("STAGE BONUS", 84), Pair("STAFF MATCHING x 3", 171), Pair("STAFF MATCHING x 3", 90),
                            Pair("FAIR", 7 + 42), Pair("LOCAL MATCHING", 20), Pair("SAVED x 3", 45)));
    // One breakdown was built, and it counted every saved partner.
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::SavedPlayers), 3);
    // Music 1 earned the FAIR bonus through both lists, which have the entry "1-" in common, yet
    // that does not make it an event music. Music 2, listed by its plain id, is one, and the event
    // folder opens.
    EXPECT_FALSE(IsEventMusic(1));
    EXPECT_TRUE(IsEventMusic(2) && IsMusicFolderOpen(FolderId::kEvent));
}

TEST_F(Progress, FoldersOpenByCardAndEvent) {
    // Clears the switches left from booting, so that SIGMA_ENABLE is the one event switch in play.
    gamedata::ClearEventParams();
    AddEventParam(EventSwitchId::SIGMA_ENABLE, "6");
    for (int id = 0; id <= 56; ++id)
        EXPECT_EQ(IsMusicFolderOpen(id), id < 40) << id;
    // Set after the first loop, which covers folders that open without a card. With it, 116 to 123
    // are open while 124 to 126 stay shut.
    gamedata::GetPlayerInfo().hasCard = true;
    for (int id = 116; id <= 126; ++id)
        EXPECT_EQ(IsMusicFolderOpen(id), id <= 123) << id;
    // Pairs of folder id and expected kind; -1 stands for an id that has no kind, such as 144 and
    // 206.
    const std::pair<int, int> kinds[] = {{99, 7}, {144, -1}, {159, 22}, {192, 20}, {203, 15}, {205, 31}, {206, -1}};
    for (const auto& [id, kind] : kinds)
        EXPECT_EQ(static_cast<int>(GetMusicFolderKind(id)), kind) << id;
}

TEST_F(Progress, FavouritesStopAtTheirLimit) {
    AddEventParam(EventSwitchId::FAVORITE_MUSIC_MAX, "");
    for (int id = 1; id <= 30; ++id)
        EXPECT_TRUE(ToggleFavoriteMusic(id));
    EXPECT_FALSE(ToggleFavoriteMusic(31)) << "a limit without a number is the switch's id";
    AddEventParam(EventSwitchId::FAVORITE_MUSIC_MAX, "31");
    EXPECT_TRUE(ToggleFavoriteMusic(31));
    EXPECT_FALSE(ToggleFavoriteMusic(32));
    // Toggling 5, already a favourite, removes it and returns true, which frees the place for 32.
    // The left operand runs first, and the order is needed: with 31 favourites at a limit of 31,
    // adding 32 is refused.
    EXPECT_TRUE(ToggleFavoriteMusic(5) && ToggleFavoriteMusic(32));
    EXPECT_TRUE(IsFavoriteMusic(32) && !IsFavoriteMusic(5));
    // The lower bound is exclusive: 9,890,000 is not yet almost an S, one point more is.
    EXPECT_TRUE(IsAlmostGrade(gamedata::ScoreGrade::S, 9'890'001) &&
                !IsAlmostGrade(gamedata::ScoreGrade::S, 9'890'000));
}

TEST_F(Progress, AMetConditionUnlocksItsChartAndIsNewsOnce) {
    gamedata::GetPlayerInfo().hasCard = true;
    // Run before the entry is looked up and its state set by hand, so that the update cannot
    // overwrite that state.
    gamedata::GameData<CCatalogInfoGameData>().UpdateUnlocks();
    CatalogEntry* entry =
        gamedata::GameData<CCatalogInfoGameData>().FindEntryByItem(kPricedMusic, gamedata::kChartNovice);
    ASSERT_TRUE(entry);
    entry->state = gamedata::CatalogState::ConditionMet;
    // Collecting is not a plain read: it unlocks the chart, and the second call below finds
    // nothing left to report.
    const auto news = CollectCatalogNews();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_TRUE(news[0].shown && news[0].charts[gamedata::kChartNovice] && news[0].musicId == kPricedMusic);
    EXPECT_EQ(GetChartUnlockState(kPricedMusic, gamedata::kChartNovice), gamedata::UnlockState::Unlocked);
    EXPECT_TRUE(CollectCatalogNews().empty());
    // The result is dropped; what matters is the entry's state afterwards. The entry pointer is
    // used across these calls, so the catalog must keep its entries in place.
    HasCatalogConditionMet(true);
    EXPECT_EQ(entry->state, gamedata::CatalogState::Complete);
}

TEST_F(Progress, AchievementsAreFoundOnceFromRecordsOrTallies) {
    const auto newIds = [](gamedata::ConditionSource source) {
        std::vector<int> ids;
        for (const AchievementInfo* entry : gamedata::FindNewAchievements(source))
            ids.push_back(entry->id);
        return ids;
    };
    constexpr int kFirstPlay = 320;
    // Without any clear, 320 is already found. Finding does not grant, so it turns up again in the
    // later lists.
    EXPECT_THAT(newIds(gamedata::ConditionSource::ChartRecords), ElementsAre(kFirstPlay));
    for (int id = 1; id <= 5; ++id)
        Record(id, gamedata::kChartNovice).clear1 = gamedata::ClearType::Complete;
    EXPECT_THAT(newIds(gamedata::ConditionSource::ChartRecords), ElementsAre(1, 117, 118, kFirstPlay));
    // Tallies are stored statistics, and the five clears are not in them until
    // UpdatePlayerStatistics has run.
    EXPECT_THAT(newIds(gamedata::ConditionSource::Tallies), Not(Contains(1)));
    UpdatePlayerStatistics();
    // A granted achievement is no longer new: 117 is missing from the next list while 1 and 118
    // remain.
    GrantAchievements(std::array{117});
    EXPECT_THAT(newIds(gamedata::ConditionSource::Tallies), ElementsAre(1, 118, kFirstPlay));

    EXPECT_EQ(FindAchievementInfo(2)->text, "Earn 10 clear medals");
    // An entry may name itself as its previous one; the table test below treats that like 0, as
    // having no earlier step.
    EXPECT_EQ(std::pair(FindAchievementInfo(789)->rewardValue, FindAchievementInfo(789)->previousId),
              std::pair(10351, 789));
    // The count includes the empty row 0, so it is one past the last id and finds nothing.
    EXPECT_FALSE(FindAchievementInfo(gamedata::kAchievementCount));
    for (const AchievementInfo& entry : AchievementInfoTable()) {
        if (entry.rewardKind == AchievementInfo::Reward::TitlePart) {
            EXPECT_NE(BuildTitle({entry.rewardValue}), "") << entry.id;
        }
    }
}

TEST_F(Progress, TheAchievementTableHoldsEveryAchievementOnce) {
    // The condition kind of each id, by runs of ids.
    constexpr struct {
        // Both ends are inclusive, and the runs follow one another without a gap from 1 to 789, so
        // every id but 0 has its kind checked.
        int first, last, kind;
    } kRuns[] = {
        {1, 58, 4},     {59, 116, 3},   {117, 319, 7},  {320, 340, 14}, {341, 380, 10}, {381, 381, 18}, {382, 382, 19},
        {383, 390, 15}, {391, 397, 16}, {398, 401, 17}, {402, 413, 10}, {414, 425, 13}, {426, 449, 12}, {450, 459, 0},
        {460, 506, 2},  {507, 513, 20}, {514, 514, 21}, {515, 515, 22}, {516, 524, 23}, {525, 526, 22}, {527, 534, 12},
        {535, 547, 24}, {548, 660, 7},  {661, 680, 25}, {681, 682, 26}, {683, 684, 27}, {685, 685, 28}, {686, 686, 29},
        {687, 697, 30}, {698, 703, 31}, {704, 707, 12}, {708, 709, 31}, {710, 712, 32}, {713, 713, 12}, {714, 717, 32},
        {718, 719, 12}, {720, 730, 33}, {731, 741, 34}, {742, 742, 12}, {743, 754, 35}, {755, 757, 32}, {758, 759, 12},
        {760, 760, 36}, {761, 761, 37}, {762, 773, 39}, {774, 780, 38}, {781, 785, 40}, {786, 786, 32}, {787, 789, 38},
    };
    constexpr int kCurrencyByGrade[] = {100, 300, 500};
    const std::span<const AchievementInfo> table = AchievementInfoTable();
    // Row 0 is an empty entry that lets an id serve as the index: 789 achievements and one blank.
    // This is an assertion because the loops below index the table by id.
    ASSERT_EQ(table.size(), 790u);
    EXPECT_EQ(std::tuple(table[0].text, table[0].rewardValue, table[0].condition.kind),
              std::tuple("", 0, ConditionKind::Never));
    for (const auto& run : kRuns) {
        for (int id = run.first; id <= run.last; ++id)
            EXPECT_EQ(table[id].condition.kind, ConditionKind{static_cast<std::uint32_t>(run.kind)}) << id;
    }

    std::array<int, 3> grades{};
    std::vector<int> titleParts;
    std::set<std::string> texts;
    std::set<int> previous;
    for (const AchievementInfo& entry : table.subspan(1)) {
        // The grade is used as an index unchecked, here and in kCurrencyByGrade, so it must be 0,
        // 1 or 2.
        ++grades[entry.grade];
        texts.insert(entry.text);
        if (entry.rewardKind == AchievementInfo::Reward::TitlePart)
            titleParts.push_back(entry.rewardValue);
        else
            EXPECT_EQ(entry.rewardValue, kCurrencyByGrade[entry.grade]) << entry.id;
        if (entry.previousId == 0 || entry.previousId == entry.id)
            continue;
        // Earlier steps have lower ids, so a chain cannot loop. No two entries share an earlier
        // step, so it cannot branch either, and the step named must not be an entry that names
        // itself.
        EXPECT_LT(entry.previousId, entry.id);
        EXPECT_TRUE(previous.insert(entry.previousId).second) << entry.id << " shares its step before";
        EXPECT_NE(table[entry.previousId].previousId, entry.previousId) << entry.id;
    }
    // 394 + 321 + 74 = 789, every row but the empty one.
    EXPECT_EQ(grades, (std::array{394, 321, 74}));
    EXPECT_EQ(previous.size(), 493u);
    EXPECT_EQ(texts.size(), 789u);
    EXPECT_FALSE(texts.contains(""));
    ASSERT_EQ(titleParts.size(), 336u);
    // Sorted and without equal neighbours means strictly ascending, so no title part is given
    // twice. The ids 10011 to 10351 span 341 values; less the five unused ones below, that is the
    // 336 counted above.
    EXPECT_TRUE(std::ranges::is_sorted(titleParts) && std::ranges::adjacent_find(titleParts) == titleParts.end());
    EXPECT_EQ(std::pair(titleParts.front(), titleParts.back()), std::pair(10011, 10351));
    for (const int unused : {10254, 10257, 10258, 10259, 10260})
        EXPECT_THAT(titleParts, Not(Contains(unused)));
}

TEST_F(Progress, APlayDayBeginsAtItsHour) {
    constexpr int kHour = 3600;
    // Last played on day 1 at 05:10, with the day beginning at 5.
    gamedata::SetPlayerParam(gamedata::Param::LastPlayTime, 24 * kHour + 5 * kHour + 600);
    // 04:30 on the same date still belongs to the play day before, so it differs from the stored
    // one and counts as new even though the time is earlier. 23:00 falls in the same play day.
    EXPECT_TRUE(IsNewPlayDay(24 * kHour + 4 * kHour + 1800, 5));
    EXPECT_FALSE(IsNewPlayDay(24 * kHour + 23 * kHour, 5));
}

TEST_F(Progress, AGuestHasADisplayRecord) {
    gamedata::GetPlayerInfo().appealId = 9;
    gamedata::GetPlayerInfo().radarSums[0] = 8'000'000;
    const gamedata::PlayerDisplayData data = GetMyPlayerDisplayData();
    // A guest gets fixed texts, with a single space rather than an empty string as the location.
    // The radar sum is scaled down by 4000: 8,000,000 becomes 2000.
    EXPECT_EQ(std::tuple(data.name, data.code, data.location, data.appealCardId, data.crewId, data.titleParts[0],
                         data.radar[0]),
              std::tuple("GUEST", "NOCARD", " ", 5001, 113, 10001u, 2000));
}

TEST_F(Progress, CardsAreDrawnByTheServicesSettings) {
    const auto& cards = gamedata::GameData<CAppealCardInfoGameData>().GetDefaultList();
    const auto id = [&](int index) { return std::to_string(cards[index].id); };
    // Resets the earlier settings first, so each announcement stands alone instead of adding to
    // the one before.
    const auto announce = [&](const std::string& text) {
        gamedata::GameData<CExtendGameData>().Reset();
        gamedata::GameData<CExtendGameData>().ReadExtend(
            Reply(Xml({{"extend", Xml("info", {{"extend_id", 1},
                                               {"extend_type", 2},
                                               {"param_num_1", 1},
                                               {"param_num_2", 0},
                                               {"param_num_3", 0},
                                               {"param_num_4", 0},
                                               {"param_num_5", 0},
                                               {"param_str_1", ""},
                                               {"param_str_2", text},
                                               {"param_str_3", "0@1-65535"},
                                               {"param_str_4", ""},
                                               {"param_str_5", ""}})}})));
    };
    gamedata::AppealCardDraw draw;
    announce("5:3/8@" + id(1) + ",99999999999:" + id(2) + "-" + id(2));
    // The number before the colon is the weight, 5 here. The second card's 99999999999 does not
    // fit in 32 bits, and its weight comes out as 10000.
    EXPECT_EQ(GetAppealCardDrawWeight(cards[1].id), 5u);
    EXPECT_EQ(GetAppealCardDrawWeight(cards[2].id), 10000u);
    EXPECT_TRUE(HasPickupAppealCard(4) && !HasPickupAppealCard(0));

    announce("5:3/8@" + id(1) + "," + id(2));
    // The draw object outlives the settings, so its counts are refreshed after they change and
    // before cards are drawn.
    draw.RefreshAppealCardDrawCounts();
    draw.DrawAppealCards(4, 2, false);
    // The order of the draw is left open, so the set is compared, and -1 is checked against
    // whichever card came last.
    EXPECT_THAT(draw.GetDrawnCards(), testing::UnorderedElementsAre(cards[1].id, cards[2].id));
    EXPECT_EQ(draw.GetDrawnAppealCard(-1), draw.GetDrawnCards().back());

    // A card of the highest rarity is not drawn again, so nothing qualifies.
    announce("6/8@" + id(1));
    gamedata::GetPlayerItems().AddAppealCard(cards[1].id);
    draw.RefreshAppealCardDrawCounts();
    draw.DrawAppealCards(4, 1, true);
    // A draw that finds no card yields a single 0, not an empty list.
    EXPECT_THAT(draw.GetDrawnCards(), ElementsAre(0));
}
