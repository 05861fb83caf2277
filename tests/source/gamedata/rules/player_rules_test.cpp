/*
 * Checks how the player's options, titles, crews, backgrounds and appeal cards are read and
 * written, and what is used when a stored value cannot be. Much of this state lies in numbered
 * parameter records, which the tests reach directly through Values, with a record's type and id
 * and then an index. They write through a rule and look at the raw record, or write the raw record
 * and ask the rule. The region, the cabinet type, the credit state and the event params also
 * change the answers, so a check holds for what has been set up to that point in its test.
 */
#include <set>

#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/customize/backgrounds.h"
#include "gamedata/events/event_defaults.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/appeal_cards.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/rules/prefectures.h"
#include "gamedata/rules/titles.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/text/localized_text.h"
#include "platform/text/sjis.h"
#include "tests/source/gamedata/rules/rules_fixture.h"
#include "tests/support/fake_service_link.h"

namespace {

using test::Xml;

// The game is started before each test body runs. A test that needs musics starts it again with
// its own list.
class PlayerRules : public test::RulesTest {
protected:
    PlayerRules() { Start(); }
};

TEST_F(PlayerRules, StoresAnOptionAsOneMoreSoThatZeroMeansNeverSet) {
    constexpr gamedata::ParamIndex kOption{gamedata::ParamRecord::Options, 10};
    EXPECT_EQ(GetPlayerOptionParam(kOption, 5), 5);
    // 0 is stored as 1 and read back as 0. Negative values are stored as they are. The largest int
    // has no room for one more, so it is stored unchanged and reads back one lower.
    const struct { int value, stored, read; } cases[] = {{0, 1, 0}, {-3, -3, -3}, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFE}};
    for (const auto& c : cases) {
        SetPlayerOptionParam(kOption, c.value);
        EXPECT_EQ(Values(2, 1)[10], c.stored);
        EXPECT_EQ(GetPlayerOptionParam(kOption, 5), c.read);
    }
    // Index 300 lies outside the record, so the write is dropped and the read gives the default.
    SetPlayerOptionParam({gamedata::ParamRecord::Options, 300}, 1);
    EXPECT_EQ(GetPlayerOptionParam({gamedata::ParamRecord::Options, 300}, 7), 7);
}

TEST_F(PlayerRules, RemembersTheLastChartTypeOrNoviceForOneThatIsNoChart) {
    for (const auto& [given, kept] : std::initializer_list<std::pair<int, int>>{{4, 4}, {5, 0}, {2, 2}, {-1, 0}}) {
        SetLastMusicType(given);
        EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicType, kept) << given;
    }
}

TEST_F(PlayerRules, SpreadsFlagsAndCountersOverRecords) {
    SetPlayerParamBit(100045);
    // 100045 splits into record 100 and bit 45, and 45 = 32 + 13 is bit 13 of the second word.
    EXPECT_EQ(Values(7, 100)[1], 1 << 13);
    EXPECT_TRUE(gamedata::IsPlayerParamBitSet(100045));
    EXPECT_FALSE(gamedata::IsPlayerParamBitSet(100044));

    SetPlayerCounter(511, 0x7FFFFFFF);
    // 511 = 256 + 255 is the last value of record 1. The counter is already at its largest value,
    // so the addition stops there instead of wrapping.
    AddPlayerCounter(511, 1);
    EXPECT_EQ(Values(5, 1)[255], INT32_MAX);
    // A negative counter number is ignored when written and reads as 0.
    AddPlayerCounter(-256, 1);
    EXPECT_EQ(GetPlayerCounter(-256), 0);
}

TEST_F(PlayerRules, BuildsTitlesFromTheFilesAndTheServicesWords) {
    EXPECT_EQ(GetPlayerTitleParts(), (gamedata::TitleParts{10001, 0, 0}));
    // The middle part has no word, so it adds nothing to the title.
    Values(6, 0) = {90001, -4, 90002};
    gamedata::GameData<CExtendGameData>().ReadExtend(Reply(Xml({{"extend", Xml("info", {{"extend_type", 15},
                                                                                        {"param_num_1", 90001},
                                                                                        {"param_str_1", "Ink"},
                                                                                        {"param_num_5", 90002},
                                                                                        {"param_str_5", "[well"}})}})));
    // A word for part 0, which is no part, is dropped: a title's empty parts stay empty.
    gamedata::GameData<CExtendGameData>().ReadExtend(
        Reply(Xml({{"extend", Xml("info", {{"extend_type", 15}, {"param_num_5", 0}, {"param_str_5", "Blot"}})}})));
    // The words that were read reach the title parts through this call, so it comes after the
    // replies and before any title is built.
    ApplyExtendTitleParts();
    EXPECT_EQ(BuildTitle(GetPlayerTitleParts()), "Ink[well");
    // In markup the bracket is doubled, so that it is drawn as a character and does not open a
    // tag.
    EXPECT_EQ(BuildTitleMarkup(GetPlayerTitleParts()), "Ink[[well");
    EXPECT_EQ(BuildTitle({90001, 0, 0}), "Ink");
}

TEST_F(PlayerRules, DrawsTheServicesWordsOfATitleWithTheKoreanFaceInKorea) {
    const auto korean = [](const char* utf8) { return DecorateText(utf8, TextLanguage::Korean); };
    // The translations table has the Korean of "また"; the Korean code page holds "Ink" but not "鴎".
    const struct {
        const char* sent;
        std::string drawn;
    } cases[] = {{"Ink", korean("Ink")}, {"また", korean("또")}, {"鴎", "鴎"_sjis}};
    SetRegion('K');
    for (const auto& c : cases) {
        // Each case starts without the word of the one before, so that its result comes from its
        // own reply.
        gamedata::GameData<CExtendGameData>().Reset();
        gamedata::GameData<CExtendGameData>().ReadExtend(Reply(
            Xml({{"extend", Xml("info", {{"extend_type", 15}, {"param_num_1", 90001}, {"param_str_1", c.sent}})}})));
        ApplyExtendTitleParts();
        EXPECT_EQ(gamedata::GameData<CAkaNameGameData>().GetWord(90001), c.drawn) << c.sent;
    }
    SetRegion('A');
}

TEST_F(PlayerRules, GivesAGuestNeutralAnswers) {
    EXPECT_EQ(GetPlayerNameText(), "GUEST");
    EXPECT_EQ(GetPlayerCodeText(), "NOCARD");
    // The stored id gives way to the default card.
    gamedata::GetPlayerInfo().appealId = 60000;
    EXPECT_EQ(GetPlayerAppealCardId(), 5001);
    EXPECT_TRUE(IsSystemVoiceOn() && IsHalvorinEffectOn());
    EXPECT_FALSE(IsRankOptionOn() || IsStoredQuickRetryOn() || IsCrossLinkOptionOn());
    // The two colours have different defaults, so early and late can be told apart from the start.
    EXPECT_EQ(GetEarlyLateColor(0), 2);
    EXPECT_EQ(GetEarlyLateColor(1), 1);
    EXPECT_EQ(GetSelectedChatStamp(3), std::nullopt);
}

TEST_F(PlayerRules, CountsTheExScoreOnlyWhereThePlayAllowsIt) {
    gamedata::GetCreditState().startType = gamedata::StartType::Standard;
    SetSCriticalOption(true);
    EXPECT_EQ(Values(2, 1)[64], 0) << "not on the older cabinet";

    SetCabinetType("WLK");
    SetSCriticalOption(true);
    SetExScoreDisplayOption(1);
    EXPECT_EQ(GetExScoreDisplayOption(), 1);

    gamedata::GetCreditState().startType = gamedata::StartType::ArenaLight;
    SetExScoreDisplayOption(0);
    EXPECT_EQ(GetExScoreDisplayOption(), 0);
    // The record still holds 2, which is the 1 set under the Standard start plus one. The choice
    // made in the arena is read back as 0 but does not overwrite it.
    EXPECT_EQ(Values(2, 1)[86], 2);

    SetCabinetType("QXR");
    gamedata::GetCreditState().gameMode = gamedata::GameMode::SkillAnalyzer;
    gamedata::GetPlayerInfo().selectedCourseSkillType = 1;
    EXPECT_TRUE(IsExScoreDisplayEnabled());
}

TEST_F(PlayerRules, KeepsOffsetsAndTheirStepsAlike) {
    SetPlayOffsetA(-1000);
    EXPECT_EQ(GetPlayOffsetAStep(), -1);
    SetPlayOffsetAStep(7);
    EXPECT_EQ(GetPlayOffsetA(), 2500);
    // Four steps make one unit of this offset, so three steps down are less than a unit and give
    // 0. The other way round, the offset of -3 set next is stored with -12 steps.
    SetPlayOffsetBStep(-3);
    EXPECT_EQ(GetPlayOffsetB(), 0);
    SetPlayOffsetB(-3);
    SetPlayOptionHiSpeedRate(5.5);
    // The first value marks the record as set. The speed is kept as an integer, 5.5 times
    // 100'000'000, followed by the lane speed and the two offsets; the steps of the offsets are
    // the last two values.
    EXPECT_EQ(Values(2, 4), (PlayerParamGameData::CParamData::Values{1, 550'000'000, 0, 2500, -3, 0, 7, -12}));
    EXPECT_EQ(GetPlayOptionHiSpeedRate(), 5.5);
}

TEST_F(PlayerRules, StartsPlayOptionsFromTheSettingsOrTheOtherCabinetType) {
    using Stored = PlayerParamGameData::CParamData::Values;
    // These are the fallbacks for the speed, the lane speed and the first offset; the -2 in the
    // options record is the one for the second offset.
    gamedata::GetPlayerSettings().hiSpeed = 300'000'000;
    gamedata::GetPlayerSettings().laneSpeed = 450;
    gamedata::GetPlayerSettings().drawAdjust = 5000;
    Values(2, 1)[50] = -2;
    // A new record gets its steps, which marks it set, and reads neither the settings nor the other cabinet type.
    Values(2, 3) = {1, 7, 8, 2500, 1, 1, 4, 4, 1};
    InitPlayOptions();
    EXPECT_EQ(Values(2, 4), (Stored{1, 0, 0, 0, 0, 1, 0, 0}));

    // A record with its steps but never set takes the other type's options as they stand, or else the settings'.
    Values(2, 4) = {0, 9, 9, 9, 9, 1, 9, 9, 9, 9};
    InitPlayOptions();
    EXPECT_EQ(Values(2, 4), (Stored{1, 7, 8, 2500, 1, 1, 4, 4, 1, 0}));
    // Clearing the first value marks the other type's record as never set, so the settings are
    // used this time.
    Values(2, 3)[0] = 0;
    Values(2, 4) = {0, 9, 9, 9, 9, 1, 9, 9, 9, 9};
    InitPlayOptions();
    EXPECT_EQ(Values(2, 4), (Stored{1, 300'000'000, 450, 5000, -2, 1, 0, 0, 0, 0}));

    Values(2, 3) = {1, 7, 8, 2500, 1};
    // This cabinet type keeps its options in record 3, where the earlier calls filled record 4.
    SetCabinetType("WLK");
    InitPlayOptions();
    // The stored options stay, and the steps are worked out from the offsets: an offset of 1 gives
    // 4 steps.
    EXPECT_EQ(Values(2, 3), (Stored{1, 7, 8, 2500, 1, 1, 4, 4})) << "a record from before the steps";
}

TEST_F(PlayerRules, OffersTheBackupGaugeOnlyToListedStarts) {
    gamedata::GetPlayerSettings().arsOption = 0;
    // This start is not offered the backup, so the choice falls back to the plain Excessive gauge
    // and the backup option stays off.
    SetPlayerSettingSwitchState(gamedata::GaugeSwitch::ExcessiveWithBackup);
    EXPECT_EQ(GetPlayerSettingSwitchState(), gamedata::GaugeSwitch::Excessive);
    EXPECT_EQ(gamedata::GetPlayerSettings().arsOption, 0u);

    // The bonus is enough to make the same choice stand.
    gamedata::GetCreditState().generatorBonus = true;
    SetPlayerSettingSwitchState(gamedata::GaugeSwitch::ExcessiveWithBackup);
    EXPECT_EQ(GetPlayerSettingSwitchState(), gamedata::GaugeSwitch::ExcessiveWithBackup);

    gamedata::GetCreditState().gameMode = gamedata::GameMode::SkillAnalyzer;
    SetPlayerSettingSwitchState(gamedata::GaugeSwitch::Normal);
    EXPECT_EQ(GetPlayerSettingSwitchState(), gamedata::GaugeSwitch::Normal);
    // The setting still has the 1 from the Excessive choice, so what is chosen in SkillAnalyzer is
    // kept apart from it.
    EXPECT_EQ(gamedata::GetPlayerSettings().gaugeOption, 1u);
}

TEST_F(PlayerRules, CollectsOnlyThePrefectureThatAJapaneseCabinetStandsIn) {
    test::FakeServiceLink link;
    link.statusTexts["location/region"] = "JP-33";
    gamedata::SetServiceLink(&link);
    // The cabinet's location already matches, but the region is not Japan yet.
    EXPECT_FALSE(CheckPrefecturePlayed(33));
    SetRegion('J');
    EXPECT_FALSE(CheckPrefecturePlayed(34));
    EXPECT_TRUE(CheckPrefecturePlayed(33));
    // Each word holds 32 prefectures, counted from 1, so number 33 is the first bit of the second
    // word.
    EXPECT_EQ(Values(2, 1)[34], 1);

    // 0x3F marks prefectures 1 to 6, which completes group 0 but not group 1.
    Values(2, 1)[33] = 0x3F;
    EXPECT_FALSE(IsRegionGroupComplete(1));
    EXPECT_TRUE(IsRegionGroupComplete(0));
    // 32 bits here and 14 in the next word mark 46 prefectures, so the 47th is the one still open.
    Values(2, 1)[33] = -1;
    Values(2, 1)[34] = 0x3FFF;
    EXPECT_TRUE(IsRegionGroupComplete(6));
    EXPECT_FALSE(IsRegionGroupComplete(7) || AreAllPrefecturesPlayed());
}

TEST_F(PlayerRules, FallsBackToTheDefaultCrew) {
    const CrewData* noCrew = GetCrewData(113, 0);
    EXPECT_EQ(GetCrewLevel(*noCrew), 2);
    // An unknown or disabled crew gives the default crew's data, while a negative id gives null,
    // which a caller has to expect.
    EXPECT_EQ(GetCrewData(200, 1), noCrew);
    EXPECT_EQ(GetCrewData(119, 0), noCrew) << "off by default";
    EXPECT_EQ(GetCrewData(-5, 0), nullptr);
    for (const int stored : {0, 200, -1, 119}) {
        SetSelectedCrewId(stored);
        EXPECT_EQ(GetSelectedCrewId(), 113) << stored;
    }
    // The last round of the loop left 119 stored. It is selected now without being set again,
    // because the fallback happens on reading and does not replace the stored id.
    AddEventParam(EventSwitchId::CHARACTER_IGNORE_DISABLE, "119");
    EXPECT_EQ(GetSelectedCrewId(), 119);
    // However large the stored value is, the level stops at 10.
    Values(1, 0)[113] = 0x7FFFFFFF;
    EXPECT_EQ(GetCrewLevel(*noCrew), 10);

    EXPECT_TRUE(IsLive2DCrew(113)) << "the default crew has a model";
    EXPECT_FALSE(IsLive2DCrew(3)) << "an icon only";
    SetRegion('U');
    ResetEventParamsToDefaults();
    // In this region the default crew has no second costume, and the lookup has nothing to fall
    // back to.
    EXPECT_EQ(GetCrewData(113, 1), nullptr);
    EXPECT_TRUE(IsLive2DCrew(113));
}

TEST_F(PlayerRules, DrawsAmongTheFavouriteCrewsThatThePlayerOwns) {
    EXPECT_FALSE(IsCrewSelectable(39));
    // A favourite is the crew's id times ten plus the costume: 390 is crew 39 in costume 0, and
    // 142 is crew 14 in costume 2. None of them can be used yet, so the default crew is drawn.
    Values(0, 4) = {390, 0, 142, 0, 9999};
    EXPECT_EQ(PickRandomFavouriteCrew(), (gamedata::CrewKey{113, 0}));

    EXPECT_TRUE(UnlockCrew(39));
    // The result tells whether the crew was newly unlocked, so a second call gives false.
    EXPECT_FALSE(UnlockCrew(39));
    EXPECT_TRUE(UnlockCrew(14)) << "which does not give its second costume";
    // This is the last place in the record, far behind the empty ones, so the draw must not stop
    // at the first zero.
    Values(0, 4)[255] = 1150;
    std::set<int> drawn;
    for (int round = 0; round < 200; ++round)
        drawn.insert(gamedata::EncodeFavouriteCrew(PickRandomFavouriteCrew()));
    EXPECT_EQ(drawn, (std::set{390, 1150})) << "also those behind a gap";

    // The item's value decides the model: 2 shows the one of costume 2, while 1 shows the one of
    // costume 0.
    gamedata::GetPlayerItems().SetItem(gamedata::ItemType::CrewCostume, 14, 2);
    EXPECT_EQ(GetCrewModelInfo(14), GetCrewData(14, 2)->live2dModels);
    gamedata::GetPlayerItems().SetItem(gamedata::ItemType::CrewCostume, 14, 1);
    EXPECT_EQ(GetCrewModelInfo(14), GetCrewData(14, 0)->live2dModels);
}

TEST_F(PlayerRules, WithholdsBackgroundsByEventAndRegion) {
    const std::vector<int> disabled = GetDefaultDisabledSubBgIds();
    ASSERT_EQ(disabled.size(), 176u);
    EXPECT_EQ(disabled[20], 281);
    EXPECT_EQ(GetSubBgEntry(528).symbolName, "orrery_0528");
    int linkingOne = 0;
    for (int id = 0; id < gamedata::kSubBgCount; ++id) {
        const SubBgEntry& entry = GetSubBgEntry(id);
        // The comparison adds 1 for each background that is linked to exactly one music.
        linkingOne += entry.musicIds.size() == 1;
        // A background linked to a music is not also disabled by default, and the first six are
        // linked to none.
        EXPECT_FALSE(!entry.musicIds.empty() && entry.defaultDisabled) << id;
        EXPECT_FALSE(id <= 5 && !entry.musicIds.empty()) << id;
    }
    EXPECT_EQ(linkingOne, 281);
    EXPECT_EQ(GetSubBgEntry(220).musicIds.size(), 2u);

    Start(test::MusicXml(1099, "", Xml("novice", {{"difnum", 1}, {"jacket_mask", 1 << 2}})));
    const struct { int stored, shown; } cases[] = {{5, 5}, {-1, 0}, {553, 0}, {166, 0}, {220, 0}};
    for (const auto& c : cases) {
        Values(2, 2)[1] = c.stored;
        EXPECT_EQ(GetSelectedSubMonitorBackgroundId(), c.shown) << c.stored;
    }
    // Number 220 is still the stored value from the last case, so the event alone makes it appear.
    AddEventParam(EventSwitchId::SUBBG_IGNORE_DISABLE, "220");
    EXPECT_EQ(GetSelectedSubMonitorBackgroundId(), 220);

    Values(2, 2)[11] = 19;
    EXPECT_EQ(GetSelectedSystemBackgroundId(), 19);
    AddEventParam(EventSwitchId::SYSBG_DISABLE, "19");
    EXPECT_EQ(GetSelectedSystemBackgroundId(), 0);
}

// The card file is written before the start, so that the cards are loaded from it.
class AppealCardRules : public test::RulesTest {
protected:
    /// Cards 1 to 300, of which the odd ones have the release value 7.
    AppealCardRules() {
        std::string cards;
        for (int id = 1; id <= 300; ++id)
            cards += "<card id=\"" + std::to_string(id) + "\">" +
                     Xml("info", {{"distribution_date", id % 2 * 7}, {"generator_no", 1}}) + "</card>";
        sandbox.Put("/data/others/appeal_card.xml", Xml({{"appeal_card_data", cards}}));
        Start();
    }
};

TEST_F(AppealCardRules, KeepsFavouritesWithinTheLimit) {
    Values(0, 2) = {1, 2, 1};
    // Card 1 is stored twice, and one toggle removes both, or it would still count as a favourite.
    EXPECT_TRUE(ToggleAppealCardFavourite(1));
    EXPECT_FALSE(IsAppealCardFavourite(1));
    EXPECT_TRUE(ToggleAppealCardFavourite(3));
    // The new favourite takes the first free place, which the removal left at the front.
    EXPECT_EQ(Values(0, 2)[0], 3);
    EXPECT_FALSE(ToggleAppealCardFavourite(999));

    const struct {
        const char* limit;
        int accepted;
    } cases[] = {{"3", 3}, {"", 31}, {"0", 0}, {"1000", 256}};
    for (const auto& c : cases) {
        ResetEventParamsToDefaults();
        AddEventParam(EventSwitchId::FAVORITE_APPEALCARD_MAX, c.limit);
        // The list is emptied for each case, since a favourite left over would be toggled off and
        // would use up room.
        Values(0, 2) = {};
        int accepted = 0;
        for (int id = 1; id <= 300; ++id)
            accepted += ToggleAppealCardFavourite(id);
        // A limit of 1000 still accepts just 256, as many as the record has places.
        EXPECT_EQ(accepted, c.accepted) << c.limit;
    }
}

TEST_F(AppealCardRules, AppliesTheServicesOverridesInOrder) {
    auto& cards = gamedata::GameData<CAppealCardInfoGameData>();
    gamedata::GetPlayerItems().AddAppealCard(1);
    EXPECT_TRUE(IsAppealCardUsable(1, false, false));

    // The pairs name release value 7, which the odd cards have, so card 1 changes and card 2 keeps
    // its generator number.
    AddEventParam(EventSwitchId::APPEAL_CARD_UNLOCK, "8,7 3,7 12,7 1,7");
    ApplyAppealCardOverrides();
    cards.UpdateFromService(Reply(""));
    // The service update in between does not undo the override: the player owns card 1 and still
    // cannot use it.
    EXPECT_FALSE(IsAppealCardUsable(1, false, false));
    EXPECT_EQ(cards.FindCard(1)->generatorNo, 0x10);
    EXPECT_EQ(cards.FindCard(2)->generatorNo, 0x01);

    AddEventParam(EventSwitchId::APPEAL_CARD_UNLOCK, "0,99999999");
    ApplyAppealCardOverrides();
    EXPECT_EQ(cards.FindCard(1)->distributionDate, 0u);

    ResetEventParamsToDefaults();
    ApplyAppealCardOverrides();
    // With the params back at their defaults, applying once more removes the earlier overrides
    // instead of keeping them. Ids start at 1 and the index at 0, so both sides are the same card.
    EXPECT_EQ(*cards.FindCard(1), *GetAppealCardByIndex(0));
}

}  // namespace
