/*
 * Checks the records behind events: arena, campaign, food bonus, energy charts, stories,
 * generators and the zuda rozud. The first tests put small tables into the sandbox or hand over a
 * reply node, and then read back what the record made of it. The tests on BuiltEventTables run on
 * the built data instead and check that its tables fit together, so a change to the data can fail
 * them as well as a change to the code. Player items and parameters are shared state: the tests
 * set them first, then load or settle the record that reads them.
 */
#include <gmock/gmock.h>

#include <set>

#include "gamedata/battle/story_game_data.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/events/food_bonus.h"
#include "gamedata/events/xrg_campaign_data.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/rules/unlock_conditions.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Xml;
using testing::ElementsAre;

using EventRecords = test::GameDataTest;

constexpr int kEnergyFolder = 115;

TEST_F(EventRecords, AMissingArenaFieldInheritsNothing) {
    CArenaInfoGameData arena;
    // Shows what each kind of bad or missing field becomes. Rule 5 is read as 2, the target list
    // drops the repeated 1 as well as 3 and -1, and 5999 is cut to 5 rather than rounded. A
    // missing end time is 0, a missing item type is -1 and a missing power is 0.
    arena.ReadArenaNode(Reply(Xml("arena", {{"rule", 5},
                                            {"rank_match_target", "1 1 3 -1 2"},
                                            {"time_start", 5999},
                                            {"catalog", Xml({{"price", 9}, {"param", 4}})},
                                            {"mission", Xml({{"no", 1}})}})));
    EXPECT_EQ(arena.rule, 2);
    EXPECT_THAT(arena.rankMatchTargets, ElementsAre(1, 2));
    EXPECT_EQ(arena.timeStart, 5u);
    EXPECT_EQ(arena.timeEnd, 0u);
    EXPECT_EQ(arena.catalogue.at(0).item_type, -1);
    EXPECT_EQ(arena.missions.at(0).arena_power, 0);
}

TEST_F(EventRecords, CampaignValuesAreTakenOnlyWhenAskedFor) {
    const platform::PropertyNode reply = Reply("");
    reply.Child("xrg_campaign").Put("get_ticket", -1).Put("total_ticket", "3");
    XrgCampaignData campaign;
    // One mark is good for one reading. The second ReadCampaign gets the same reply without a new
    // mark, and it empties the values instead of keeping the old ones.
    campaign.MarkRequested();
    campaign.ReadCampaign(reply);
    EXPECT_EQ(campaign.GetValues(), (XrgCampaignData::Values{{"get_ticket", "-1"}, {"total_ticket", "3"}}));
    campaign.ReadCampaign(reply);
    EXPECT_TRUE(campaign.GetValues().empty());
}

TEST_F(EventRecords, FoodAddsUpOverTheCredit) {
    Boot();
    PawletAdventure::FoodBonus& food = PawletAdventure::GetFoodBonus();
    EXPECT_TRUE(food.AddTrack(4, 1.0f));
    EXPECT_TRUE(food.AddTrack(0, 1.0f));
    EXPECT_FALSE(food.AddTrack(5, 0.2f));
    // Has to be set before Finalize, which uses up the carried squares and leaves the parameter at
    // 0.
    gamedata::SetPlayerParam(gamedata::Param::AdventureCarriedSquares, 6);
    food.Finalize(gamedata::StartType::Standard, true, 7, 2);

    std::string total;
    for (const auto& [kind, value] : food.GetTotalEntries())
        total += std::to_string(static_cast<int>(kind)) + ':' + std::to_string(value) + ' ';
    // Each entry is written as kind and value. Kind 0 comes twice, so entries of one kind are not
    // added together, and their order is part of the check.
    EXPECT_EQ(total, "0:3 1:4 0:3 2:5 3:3 7:5 8:10 9:6 ");
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::AdventureCarriedSquares), 0);
    ResetAllGameData();
    EXPECT_TRUE(food.GetTotalEntries().empty());
}

TEST_F(EventRecords, EnergyUnlocksAChartOnlyWhenItIsExactlyFull) {
    sandbox.Put("/data/others/zevuzov_izod.xml",
                "<zevuzov_izod><entry id='1' music='90' chart='4' energy='2700'>"
                "<condition music='999' chart='0'/><condition music='90' chart='0'/></entry></zevuzov_izod>");
    BootWithMusics(test::MusicXml(90, "", test::ChartXml("novice", 1) + test::ChartXml("maximum", 18, 2)));
    const auto& record = gamedata::GameData<CBlasterInfoGameData>();
    const BlasterEntry entry = record.GetEntry(0).value();
    // The condition on music 999 is dropped because only music 90 is booted; one that nobody can
    // meet would otherwise stay with the entry.
    EXPECT_EQ(entry.conditions.size(), 1u);
    // The order of the values matters. 2699 is too little and 3000 is too much, and neither
    // unlocks the chart. 2700 does, and the unlock then outlasts the drop to 100, with the energy
    // reported as 2700 again.
    for (const int energy : {2699, 3000, 2700, 100}) {
        gamedata::GetPlayerItems().SetItem(gamedata::ItemType::BlasterEnergy, 1, energy);
        record.SettleEntries();
        EXPECT_EQ(IsBlasterChartUnlocked(entry), energy == 2700 || energy == 100) << energy;
    }
    EXPECT_EQ(GetBlasterEnergy(entry), 2700);
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, 90);
    // The item's value is a set of bits, one for each chart: chart 4 is 1 << 4, which is 16.
    EXPECT_EQ(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::Music, 90), 16u);
}

TEST_F(EventRecords, AnEntryPastTheLastUnlockableIdIsNeverUnlockable) {
    sandbox.Put("/data/others/zevuzov_izod.xml",
                "<zevuzov_izod>"
                "<entry id='1106' music='90' chart='4' energy='2700'><condition music='90' chart='0'/></entry>"
                "<entry id='1107' music='90' chart='4' energy='2700'><condition music='90' chart='0'/></entry>"
                "</zevuzov_izod>");
    // The two entries are alike except for their ids, so only the id can make the answers differ.
    BootWithMusics(test::MusicXml(90, "", test::ChartXml("novice", 1) + test::ChartXml("maximum", 18, 2)));
    EXPECT_TRUE(IsBlasterEntryUnlockable(1106));
    EXPECT_FALSE(IsBlasterEntryUnlockable(1107));
}

// Runs on the built data and boots in the constructor, so the tables are ready when a test body
// starts.
class BuiltEventTables : public test::GameDataTest {
protected:
    BuiltEventTables() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
};

TEST_F(BuiltEventTables, StoriesStartAndOpenByThePlayersProgress) {
    auto& stories = gamedata::GameData<CStoryGameData>();
    stories.ReadLoadReply(Reply(""));
    // An empty reply stands for a new player: story 24 already has a step and a count, story 1
    // starts at none of 1, and story 2 is still closed.
    EXPECT_EQ(stories.GetEntry(24).progress, 248);
    EXPECT_EQ(stories.GetEntry(24).progressParam, 18270);
    EXPECT_EQ(stories.GetEntry(1).stepText, "0 / 1");
    EXPECT_FALSE(stories.GetEntry(2).open);

    const platform::PropertyNode reply =
        Reply(Xml({{"story", Xml("info", {{"story_id", 2}, {"progress_id", 3}, {"clear_cnt", 1}}) +
                                 Xml("info", {{"story_id", 19}, {"progress_id", 202}, {"clear_cnt", 5}}) +
                                 Xml("info", {{"story_id", -7}, {"progress_id", 9999}})}}));
    // Whether a story is open is worked out while the reply is read, so each amount of crew
    // experience needs its own load. One point short of 1100 keeps story 20 closed.
    for (const int exp : {1099, 1100}) {
        gamedata::GetPlayerItems().SetItem(gamedata::ItemType::CrewExp, 4, exp);
        stories.ReadLoadReply(reply);
        EXPECT_EQ(stories.GetEntry(20).open, exp == 1100);
    }
    EXPECT_EQ(stories.GetBattleTarget(202), 30000);
    const platform::PropertyNode request = Reply("");
    stories.WriteSaveRequest(request);
    // The reply named three stories, one of them with the impossible id -7, but only one is saved.
    // Its step is 19, which is none of the steps that the reply sent.
    ASSERT_EQ(request.All("story/info").size(), 1u);
    EXPECT_EQ(request.Get("story/info/progress_id"), 19);
}

TEST_F(BuiltEventTables, ProgressInItemsBecomesStoryProgress) {
    // The reply below is empty, so all the progress comes from these two items. The 9 of item 1
    // returns as the count within the current step of story 2, and story 1 is taken as cleared
    // once.
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Story, 0, 21);
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Story, 1, 9);
    auto& stories = gamedata::GameData<CStoryGameData>();
    EXPECT_TRUE(stories.ReadLoadReply(Reply("")));
    EXPECT_EQ(stories.GetCurrentStory(), 2);
    EXPECT_EQ(stories.GetEntry(1).clearCount, 1);
    EXPECT_EQ(stories.GetEntry(2).routeFlags, 0b11u);
    EXPECT_EQ(stories.GetEntry(2).progressParam, 9);
}

TEST_F(BuiltEventTables, EveryCardComesFromAGenerator) {
    auto& catalogue = gamedata::GameData<CGeneratorTypeInfoData>();
    catalogue.Rebuild();
    // A set, because a card may be in several generators and must count once. The comparison is by
    // number of cards, not by id.
    std::set<int> cardIds;
    for (const GeneratorTypeInfo& generator : catalogue.GetGenerators()) {
        for (const GeneratorTypeInfo::Card& card : generator.cards)
            cardIds.insert(card.id);
    }
    // The test card and the memorial cards have no rarity, and are never drawn.
    EXPECT_EQ(std::ssize(cardIds),
              std::ranges::count_if(ZedizozCardTable(), [](const auto& card) { return card.rarity > 0; }));
    EXPECT_EQ(gamedata::FindZedizozCard(1)->volume_size, 12);

    SkillLevelPanelStyles styles;
    BuildSkillLevelPanelStyles(styles);
    EXPECT_EQ(FindSkillLevelText(styles, 12).name, "CODEX");
}

TEST_F(BuiltEventTables, EveryCourseAndEnergyChartCanBePlayed) {
    const auto courses = CZelProperty::Load("/data/service/skill_course.xml");
    // Fatal, because the loop below would pass without checking anything if the file had no
    // courses.
    ASSERT_TRUE(courses.Has("skill_course/info"));
    // Each course goes into a database of its own, so a refusal is due to the course itself and
    // not to one added before it.
    for (platform::PropertyNode info : courses.All("skill_course/info"))
        EXPECT_TRUE(SkillAnalyzer::CCourseDatabase().AddCourse(ReadSkillCourse(info).value()))
            << info.GetText("course_name");
    for (const BlasterEntry& entry : gamedata::GameData<CBlasterInfoGameData>().GetEntries())
        EXPECT_TRUE(gamedata::IsBlasterEntryChargeable(entry)) << entry.id;
}

TEST_F(BuiltEventTables, TheZevuzovIzodLocksOneOwnChartOfEachMusic) {
    const std::vector<BlasterEntry> entries = gamedata::GameData<CBlasterInfoGameData>().GetEntries();
    ASSERT_EQ(entries.size(), 244u);
    std::set<int> musics;
    std::uint32_t lastId = 0;
    int withOneCondition = 0, withPrerequisites = 0, withWholeMusic = 0;
    for (const BlasterEntry& entry : entries) {
        SCOPED_TRACE(entry.id);
        // Strictly rising ids also rule out repeated ones. The two ranges have room for 148 and
        // 106 ids, 254 in all, so with 244 entries ten ids are unused.
        EXPECT_GT(entry.id, lastId);
        EXPECT_TRUE(entry.id <= 148 || (entry.id >= 1001 && entry.id <= 1106));
        lastId = entry.id;
        // Insertion fails for a music already seen, which is how one entry for each music is
        // checked.
        EXPECT_TRUE(musics.insert(entry.musicId).second);
        EXPECT_TRUE(entry.difficulty == gamedata::kChartFourthTier || entry.difficulty == gamedata::kChartMaximum);
        EXPECT_GE(entry.conditions.size(), 1u);
        EXPECT_LE(entry.conditions.size(), 8u);
        // Every condition has to be one that can be met; a condition on a missing music would make
        // the two counts differ.
        EXPECT_EQ(CountAvailableBlasterConditions(entry), std::ssize(entry.conditions));
        withOneCondition += entry.conditions.size() == 1;
        withPrerequisites += !entry.prerequisites.empty();
        // A new player has the entry's chart still to unlock, and every other chart of the music from the start,
        // unless the unlock folder holds the whole music.
        EXPECT_FALSE(IsBlasterChartUnlocked(entry));
        const MusicInfoEntry* music = FindMusic(entry.musicId);
        ASSERT_NE(music, nullptr);
        const bool wholeMusic = IsMusicInUnlockFolder(kEnergyFolder, entry.musicId, gamedata::kChartNovice);
        withWholeMusic += wholeMusic;
        for (const int chart : {gamedata::kChartNovice, gamedata::kChartAdvanced, gamedata::kChartExhaust})
            EXPECT_EQ(GetChartLimitedType(*music, chart) == gamedata::LimitedType::Open, !wholeMusic) << chart;
    }
    // These totals pin the built table: 73 entries with one condition leave 171 with two to eight.
    // Changing the table's entries means counting them again.
    EXPECT_EQ(withOneCondition, 73);
    EXPECT_EQ(withPrerequisites, 45);
    EXPECT_EQ(withWholeMusic, 50);
}

TEST_F(BuiltEventTables, TheZudaRozudCanBeFinishedEntryByEntry) {
    EXPECT_FALSE(IsZudaRozudCourseOpen(9));
    EXPECT_FALSE(IsZudaRozudEntryOpen(3, gamedata::kChartNovice));
    // Plays through the table in its own order. Nothing is unlocked except what the loop has
    // already passed, so each open check proves that the earlier entries are enough. Course 9,
    // closed at the start, has to be open when its turn comes.
    for (int course = 0; course < gamedata::kZudaRozudCourseCount; ++course) {
        EXPECT_TRUE(IsZudaRozudCourseOpen(course)) << course;
        for (const int number : gamedata::GetZudaRozudCourseEntries(course)) {
            const ZudaRozudEntry* entry = GetZudaRozudEntry(number);
            ASSERT_NE(entry, nullptr) << number;
            EXPECT_EQ(FindZudaRozudEntryByMusic(entry->musicId), number);
            EXPECT_FALSE(entry->GetDialogue(gamedata::kChartMaximum).empty());
            EXPECT_EQ(entry->GetHitPoints(gamedata::kChartFourthTier), std::nullopt);
            for (const int chart : {gamedata::kChartNovice, gamedata::kChartAdvanced, gamedata::kChartExhaust}) {
                EXPECT_TRUE(IsZudaRozudEntryOpen(number, chart)) << number;
                // The progress that the next checks build on; without it the walk would stop at
                // the first entry that waits for another.
                UnlockChart(entry->musicId, chart);
            }
        }
        EXPECT_TRUE(IsZudaRozudCourseComplete(course, gamedata::kChartExhaust)) << course;
    }
    EXPECT_TRUE(ZudaRozudEntry().GetDialogue(gamedata::kChartNovice).empty());
    EXPECT_TRUE(IsZudaRozudMatchingEffectDue(71));
    // One counted play is enough to end the effect of entry 71.
    gamedata::AddPlayerParam(gamedata::Param::ZudaRozudPlayCount[71]);
    EXPECT_FALSE(IsZudaRozudMatchingEffectDue(71));
}

}  // namespace
