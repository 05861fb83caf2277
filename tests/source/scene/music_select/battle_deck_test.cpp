/*
 * Checks how the decks of a battle are picked, sent and decided, from the rules of a single deck
 * up to a conductor that is updated until it finishes. The fixture boots a small set of musics and
 * starts the battle's progress, which the conductor shares. Other members' decks reach a conductor
 * directly through ApplyDeckMessage or by way of the network inbox, from which Update takes them.
 * To finish, a test fills the own deck, calls DecideIfFull and SetOwnDecision in that order, and
 * then updates a few times.
 */
#include "scene/music_select/battle_deck_conductor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "generator/system/music_availability_cache.h"
#include "generator/waveinfo/wave_info.h"
#include "network/peer/matching_service.h"
#include "network/peer/network_system.h"
#include "tests/support/game_data_fixture.h"

namespace {

using MusicSelect::BattleDeck;
using MusicSelect::DeckMessage;
using MusicSelect::DeckState;

TEST(BattleDeck, TakesPicksUpToItsCapacityAndKeepsADecidedOne) {
    BattleDeck deck(2);
    int told = 0;
    deck.Listen([&told] { ++told; });
    EXPECT_TRUE(deck.Add({87, 1}));
    EXPECT_TRUE(deck.Add({90, 2}));
    EXPECT_FALSE(deck.Add({91, 0}));
    // The listener is told once for each pick taken; the refused third one does not reach it.
    EXPECT_EQ(told, 2);
    deck.DecideIfFull();
    EXPECT_TRUE(deck.IsDecided());
    // Once decided, a deck refuses to give up a pick, and the pick stays in it.
    EXPECT_FALSE(deck.Remove(87));
    EXPECT_TRUE(deck.Contains(87));

    BattleDeck open(3);
    open.Add({87, 1});
    open.Add({90, 1});
    // The same music may be in a deck twice with different charts. Remove goes by music alone, so
    // it takes out both picks and leaves only music 90.
    open.Add({87, 3});
    EXPECT_TRUE(open.Remove(87));
    ASSERT_EQ(open.GetPicks().size(), 1u);
    EXPECT_EQ(open.GetPicks()[0].musicId, 90);
    // One pick in three places is not full, so this call changes nothing.
    open.DecideIfFull();
    EXPECT_FALSE(open.IsDecided());
}

TEST(BattleDeck, HoldsThreeTracksForEachSetOfTheArena) {
    // With the first flag set and the second clear, the results fit three tracks divided by the
    // last argument and rounded up: 3 / 2 gives 2, and 3 / 4 still gives 1.
    EXPECT_EQ(MusicSelect::GetDeckCapacity(true, false, 1), 3);
    EXPECT_EQ(MusicSelect::GetDeckCapacity(true, false, 2), 2);
    EXPECT_EQ(MusicSelect::GetDeckCapacity(true, false, 3), 1);
    EXPECT_EQ(MusicSelect::GetDeckCapacity(true, false, 4), 1);
    EXPECT_EQ(MusicSelect::GetDeckCapacity(true, true, 2), 1);
    EXPECT_EQ(MusicSelect::GetDeckCapacity(false, false, 2), 5);
}

TEST(BattleDeck, TravelsInSeventeenAndSeventySevenBytes) {
    // The negative music id shows that the sign survives the trip, and the state and both charts
    // have to come back as well.
    const DeckMessage deck{.slot = 2, .state = DeckState::Decided, .picks = {{87, 3}, {-5, 4}}, .playable = {0x1F, 0}};
    const std::string bytes = MusicSelect::WriteDeckMessage(deck);
    // The size is fixed by the message's specification and does not depend on how many picks the
    // deck has.
    EXPECT_EQ(bytes.size(), GetP2PMessageSpec(network::P2PMessage::SubMonitorSelectShort).size);
    const DeckMessage back = MusicSelect::ReadDeckMessage(bytes);
    EXPECT_EQ(back.slot, 2);
    EXPECT_EQ(back.state, DeckState::Decided);
    // Two picks went in and two come out, so unused places are not read back as picks.
    ASSERT_EQ(back.picks.size(), 2u);
    EXPECT_EQ(back.picks[0], (MusicPick{87, 3}));
    EXPECT_EQ(back.picks[1].musicId, -5);
    EXPECT_EQ(back.playable[0], 0x1F);

    MusicSelect::DeckListMessage list{.senderSlot = 1, .playId = 77};
    // Each deck's music id is 100 plus its slot, so a deck in the wrong place would show: the last
    // one kept, at index 3, has to hold 103. Five decks go in, one more than the message has room
    // for.
    for (std::uint8_t slot = 0; slot < 5; ++slot)
        list.decks.push_back({.slot = slot, .state = DeckState::Listed, .picks = {{100 + slot, 0}}});
    const std::string listBytes = MusicSelect::WriteDeckListMessage(list);
    EXPECT_EQ(listBytes.size(), GetP2PMessageSpec(network::P2PMessage::SubMonitorSelectLong).size);
    const MusicSelect::DeckListMessage listBack = MusicSelect::ReadDeckListMessage(listBytes);
    EXPECT_EQ(listBack.playId, 77u);
    ASSERT_EQ(listBack.decks.size(), 4u) << "a fifth deck travels only alone";
    EXPECT_EQ(listBack.decks[3].picks[0].musicId, 103);
}

// Starts a battle between two members, with slot 0 as the own one. Tests that need other members
// or another kind of battle start the progress again before they make their conductor.
class BattleDeckConductor : public test::GameDataTest {
protected:
    void SetUp() override {
        BootWithMusics(test::MusicXml(87, "", test::ChartXml("novice", 3) + test::ChartXml("advanced", 9)) +
                       test::MusicXml(90, "", test::ChartXml("novice", 4)));
        // The kind is set before Start, and the test that changes it keeps the same order.
        m_progress->requestedKind = ArenaMatchingMode::SingleFree;
        m_progress->Start(0, 0, {0, 1}, 5);
    }

    MusicSelectBattleDeckConductor MakeConductor(bool extraDeck) {
        // The last argument is what GetPlayId gives once a conductor finishes on its own.
        return MusicSelectBattleDeckConductor(extraDeck, m_network, m_progress, true, 41);
    }

    // Held in common with the conductor, so a test can still reach the progress that the conductor
    // works on.
    std::shared_ptr<CBattleProgressData> m_progress = std::make_shared<CBattleProgressData>();
    CNetworkSystem m_network{nullptr};
};

TEST_F(BattleDeckConductor, DropsReceivedPicksOfUnknownMusicsOrChartsAndKeepsTheCapacity) {
    MusicSelectBattleDeckConductor conductor = MakeConductor(false);
    // Music -3 is unknown and chart 6 does not exist. Both are dropped before the capacity of one
    // is applied, so {90, 1} takes the place and {87, 0} is cut. Were the capacity applied first,
    // the deck would end up empty.
    const DeckMessage received{
        .slot = 1, .state = DeckState::Decided, .picks = {{-3, 0}, {87, 6}, {90, 1}, {87, 0}}, .playable = {}};
    EXPECT_TRUE(conductor.ApplyDeckMessage(received, false));
    ASSERT_EQ(conductor.GetDeck(1).GetPicks().size(), 1u);
    EXPECT_EQ(conductor.GetDeck(1).GetPicks()[0], (MusicPick{90, 1}));
    // The deck still counts as decided although some of its picks were dropped.
    EXPECT_TRUE(conductor.GetDeck(1).IsDecided());
    // Slot 3 is not among the members 0 and 1, so the message is refused as a whole.
    EXPECT_FALSE(conductor.ApplyDeckMessage({.slot = 3}, false));

    // The own deck is never changed by its echo.
    EXPECT_TRUE(conductor.ApplyDeckMessage({.slot = 0, .state = DeckState::Decided, .picks = {{87, 0}}}, false));
    // The call above still returns true: an echo is accepted as a message, only without effect on
    // the deck.
    EXPECT_TRUE(conductor.GetOwnDeck().GetPicks().empty());
}

// A member's deck comes from that member or from the host, which fills those of the absent: a deck that another
// member sends in its name is left out and logged, and so is a deck list that names another sender.
TEST_F(BattleDeckConductor, TakesAMembersDeckOnlyFromThatMemberOrTheHost) {
    // A third member is needed, so that member 2 can send in the name of member 1.
    m_progress->Start(0, 0, {0, 1, 2}, 5);
    MusicSelectBattleDeckConductor conductor = MakeConductor(false);
    // Sender and slot are given apart, so that a message can name a deck other than its sender's.
    const auto send = [&](network::PeerId sender, std::uint8_t slot, int musicId) {
        m_network.GetInbox().Push(network::P2PMessage::SubMonitorSelectShort, sender,
                                  MusicSelect::WriteDeckMessage({.slot = slot, .picks = {{musicId, 0}}}));
        conductor.Update();
    };
    send(2, 1, 87);
    EXPECT_TRUE(conductor.GetDeck(1).GetPicks().empty());
    EXPECT_TRUE(log.Contains("Member 2 sent the deck of member 1: it is left out"));
    // The same deck that was refused from member 2 is taken from member 1, so the sender alone
    // made the difference.
    send(1, 1, 87);
    EXPECT_EQ(conductor.GetDeck(1).GetPicks(), (std::vector<MusicPick>{{87, 0}}));
    // Peer 0 is the host here, and so it may send the deck of member 2.
    send(0, 2, 90);
    EXPECT_EQ(conductor.GetDeck(2).GetPicks(), (std::vector<MusicPick>{{90, 0}}));

    m_network.GetInbox().Push(network::P2PMessage::SubMonitorSelectLong, 2,
                              MusicSelect::WriteDeckListMessage({.senderSlot = 1, .playId = 7}));
    // There is no Update between the push and this call; the sender is checked as the message is
    // taken out.
    EXPECT_EQ(conductor.PopDeckListMessage(), std::nullopt);
    EXPECT_TRUE(log.Contains("Member 2 sent a deck list in the name of member 1: it is left out"));
    const std::string list = MusicSelect::WriteDeckListMessage({.senderSlot = 2, .playId = 7});
    m_network.GetInbox().Push(network::P2PMessage::SubMonitorSelectLong, 2, list);
    // The message comes back as the bytes that were sent, still to be read by the caller.
    EXPECT_EQ(conductor.PopDeckListMessage(), list);
}

// The charts that a member's decided deck can play open on this cabinet for the battle; a deck still being chosen
// opens none.
TEST_F(BattleDeckConductor, OnlyADecidedDeckOpensTheChartsItCanPlay) {
    MusicSelectBattleDeckConductor conductor = MakeConductor(false);
    const auto send = [&](DeckState state) {
        // The mask 0b10 has only bit 1 set, which is the advanced chart of the first pick's music.
        // The pick itself is chart 0, so it is the mask and not the pick that opens the chart.
        m_network.GetInbox().Push(
            network::P2PMessage::SubMonitorSelectShort, 1,
            MusicSelect::WriteDeckMessage({.slot = 1, .state = state, .picks = {{87, 0}}, .playable = {0b10}}));
        conductor.Update();
    };
    // Locked first, since a chart that was open already would show no difference.
    gamedata::GameData<CMusicRecordGameData>().GetChartRecord(87, gamedata::kChartAdvanced)->unlockState =
        gamedata::UnlockState::Locked;
    // The two messages differ only in their state, so the opening can come from nothing else.
    send(DeckState::Open);
    EXPECT_EQ(GetChartUnlockState(87, gamedata::kChartAdvanced), gamedata::UnlockState::Locked);
    send(DeckState::Decided);
    EXPECT_EQ(GetChartUnlockState(87, gamedata::kChartAdvanced), gamedata::UnlockState::Opened);
}

TEST_F(BattleDeckConductor, AloneFillsTheOtherDecksOnceTheOwnIsDecidedAndFinishes) {
    MusicSelectBattleDeckConductor conductor = MakeConductor(true);
    conductor.Update();
    EXPECT_FALSE(conductor.GetDeck(1).IsDecided()) << "not before the own decision";
    // The capacity is one here, so a single pick fills the deck and the next call can decide it.
    conductor.GetOwnDeck().Add({87, 1});
    conductor.GetOwnDeck().DecideIfFull();
    conductor.SetOwnDecision();
    // The bound keeps a conductor that does not finish from looping forever; the check after the
    // loop then fails.
    for (int frame = 0; frame < 4 && !conductor.IsFinished(); ++frame)
        conductor.Update();
    EXPECT_TRUE(conductor.IsFinished());
    EXPECT_EQ(conductor.GetPlayId(), 41u);
    const gamedata::PicksBySlot decks = conductor.GetDecks();
    // Two members and the extra deck make three, and each of them is filled up to the capacity of
    // one.
    ASSERT_EQ(decks.size(), 3u);
    for (const auto& [slot, picks] : decks)
        EXPECT_EQ(picks.size(), 1u) << slot;
}

TEST_F(BattleDeckConductor, WithoutAMatchingAHostStillPassesThroughItsThreeConfirmSteps) {
    struct Case {
        bool host;
        int finishingUpdate;
    };
    // One update decides the decks; a guest ends in the next, a host takes one update per confirm step.
    for (const Case& test : {Case{false, 2}, Case{true, 4}}) {
        // The flag is held in two places, and both are set alike before the conductor is made.
        m_network.GetLocalInfo().isHost = test.host;
        m_network.GetOnlineInfo().isHost = test.host;
        MusicSelectBattleDeckConductor conductor = MakeConductor(false);
        conductor.GetOwnDeck().Add({87, 1});
        conductor.GetOwnDeck().DecideIfFull();
        conductor.SetOwnDecision();
        int update = 0;
        // The bound of ten lies well above both expected counts, so a late finish shows its real
        // number. A host needs 1 + 3 updates, a guest 1 + 1.
        while (update < 10 && !conductor.IsFinished()) {
            conductor.Update();
            ++update;
        }
        EXPECT_EQ(update, test.finishingUpdate) << "host " << test.host;
    }
}

TEST_F(BattleDeckConductor, SuggestsAndFillsOnlyFreeChartsNearTheDecksLevelThatNobodyPicked) {
    using test::ChartXml, test::MusicXml;
    // The own pick has level 17. Of the rest, 16 on music 2 and 15 on music 3 are near enough, and
    // 12 is not. The exhaust chart would fit with 17, but its lock flag rules it out.
    BootWithMusics(MusicXml(87, "", ChartXml("novice", 17)) +
                   MusicXml(2, "", ChartXml("novice", 16) + ChartXml("exhaust", 17)) +
                   MusicXml(3, "", ChartXml("novice", 12) + ChartXml("advanced", 15)));
    // Music 2's exhaust chart is above this cabinet's level cap until the next stage; other cabinets may not have it.
    gamedata::GameData<CMusicRecordGameData>().GetChartRecord(2, 2)->lockFlags = LockFlag::kOpensAtStage1;
    MusicSelectBattleDeckConductor conductor = MakeConductor(true);
    conductor.GetOwnDeck().Add({87, 0});
    // The pick is random, so one draw would prove little; thirty make it likely that a wrong
    // candidate shows itself.
    for (int draw = 0; draw < 30; ++draw) {
        const MusicPick pick = conductor.PickRandomMusic();
        EXPECT_TRUE(pick == (MusicPick{2, 0}) || pick == (MusicPick{3, 1})) << pick.musicId << " " << pick.chart;
    }

    conductor.GetOwnDeck().DecideIfFull();
    conductor.SetOwnDecision();
    for (int frame = 0; frame < 4 && !conductor.IsFinished(); ++frame)
        conductor.Update();
    // The filled decks go by the same rule as the suggestions: the locked chart must not turn up
    // in them either.
    for (const auto& [slot, picks] : conductor.GetDecks()) {
        for (const MusicPick& pick : picks)
            EXPECT_NE(pick, (MusicPick{2, 2})) << slot;
    }
}

// A megamix fill takes the charts of the usable musics within two levels below the own deck's highest, and no lower
// than 4 to 6; a chart above level 20 counts as none. Musics 1 to 7 are usable, each with one chart of level 3, 4, 6,
// 7, 17, 18 and 20; the own deck's musics 90 to 94 are not. A deck with fewer charts than places takes some twice.
TEST_F(BattleDeckConductor, AMegamixFillTakesTheUsableChartsNearTheOwnDecksHighestLevel) {
    using test::ChartXml, test::MusicXml;
    const int candidateLevels[] = {3, 4, 6, 7, 17, 18, 20};
    std::string musics = MusicXml(90, "", ChartXml("novice", 4)) + MusicXml(91, "", ChartXml("novice", 20)) +
                         MusicXml(92, "", ChartXml("novice", 1)) + MusicXml(93, "", ChartXml("novice", 21)) +
                         MusicXml(94, "", ChartXml("novice", 1));
    std::string table;
    // Ids start at 1 and the level list at 0, so music 4 gets the level at index 3, which is 7.
    // Each of these musics also gets an entry in the table, which the own deck's musics do not.
    for (int id = 1; id <= std::ssize(candidateLevels); ++id) {
        musics += MusicXml(id, "", ChartXml("novice", candidateLevels[id - 1]));
        table += "<music><name>m" + std::to_string(id) + "</name><meta><music_id>" + std::to_string(id) +
                 "</music_id><bpm>120</bpm><path>p</path><limited>3</limited></meta></music>";
    }
    sandbox.Put(ZudorizidiRuzurazo::GetWaveInfoPath(20),
                "<wave_info><mdb>" + table + "</mdb><phrases></phrases></wave_info>");
    BootWithMusics(musics);
    // The list names musics 1 to 7 only, so 90 to 94 stay out of it as well as out of the table.
    gamedata::GameData<CExtendGameData>().ReadExtend(Reply(test::Xml(
        {{"extend", test::Xml("info", {{"extend_id", 1}, {"extend_type", 17}, {"param_str_1", "1,2,3,4,5,6,7"}})}})));
    // Rebuilt last, when the musics, the table and the reply that it depends on are all in place.
    ZudorizidiRuzurazo::CMusicAvailabilityCache::GetInstance().Rebuild();

    struct Row {
        int highestOwnMusic;
        std::vector<MusicPick> filled;
    };
    // Music 90 has level 4, so the floor of 4 to 6 applies and takes musics 2 and 3. Music 91 has
    // level 20, giving 18 to 20 and thus musics 6 and 7, while 17 falls just short. Music 93 has
    // level 21, which counts as none; level 1 is then the highest left, and the floor applies
    // again.
    const Row rows[] = {
        {90, {{2, 0}, {3, 0}}},
        {91, {{6, 0}, {7, 0}}},
        {93, {{2, 0}, {3, 0}}},
    };
    for (const Row& row : rows) {
        m_progress->requestedKind = ArenaMatchingMode::MegamixEnjoy;
        m_progress->Start(0, 0, {0}, 5);
        MusicSelectBattleDeckConductor conductor = MakeConductor(true);
        // Three picks are needed to fill the deck. Musics 92 and 94 have level 1, so the first one
        // sets the highest level unless it is not counted.
        for (int musicId : {row.highestOwnMusic, 92, 94})
            conductor.GetOwnDeck().Add({musicId, 0});
        conductor.GetOwnDeck().DecideIfFull();
        conductor.SetOwnDecision();
        for (int frame = 0; frame < 4 && !conductor.IsFinished(); ++frame)
            conductor.Update();
        std::vector<MusicPick> filled = conductor.GetDeck(MusicSelectBattleDeckConductor::kSharedSlot).GetPicks();
        // The fill is random in order and may repeat a chart. Sorting puts equal picks side by
        // side, as unique needs, and the music id is enough to sort by because each music has one
        // chart.
        std::ranges::sort(filled, {}, &MusicPick::musicId);
        filled.erase(std::ranges::unique(filled).begin(), filled.end());
        EXPECT_EQ(filled, row.filled) << row.highestOwnMusic;
    }
}

TEST(BattleDeckLevels, RankedTablesStayInTheirRange) {
    using gamedata::ArenaLevelRange;
    // Indices beyond the ends still give a usable range: 40 gives 15 to 19, and -3 gives 0 to 19,
    // the same as index 0 with the flag set.
    EXPECT_EQ(MusicSelect::GetRankedLevelRange(true, 0), (ArenaLevelRange{0, 19}));
    EXPECT_EQ(MusicSelect::GetRankedLevelRange(false, 12), (ArenaLevelRange{15, 16}));
    EXPECT_EQ(MusicSelect::GetRankedLevelRange(true, 40), (ArenaLevelRange{15, 19}));
    EXPECT_EQ(MusicSelect::GetRankedLevelRange(false, -3), (ArenaLevelRange{0, 19}));
}

}  // namespace
