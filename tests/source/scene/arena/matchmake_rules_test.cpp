/*
 * Checks the plain functions that turn a matching mode into matching kinds, a search kind, seat
 * counts and rank flags, along with the computer opponents, card numbers, room number entry, rule
 * vote and message checks around them. Most tests run a table of inputs and expected results
 * through one or two functions, so a new mode or boundary is usually one more row. State matters
 * in two places: a room number entry carries its digits from call to call, and the rule vote draws
 * from a random engine that its rounds share.
 */
#include "scene/arena/matchmake_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/math/random.h"
#include "scene/arena/matchmake_messages.h"

namespace {

using enum ArenaMatchingMode;

// The ranked modes start with the same kind with or without a room id, while free and local ones
// move to another kind, such as 21 to 23 for ArenaFree.
TEST(MatchMakeRules, EachModeStartsWithItsKindAndWidensStepByStep) {
    const struct {
        ArenaMatchingMode mode;
        std::uint32_t kind;
        std::uint32_t withRoomId;
    } cases[] = {
        {ArenaLocal, 21, 23},   {ArenaFree, 21, 23},   {ArenaRank, 17, 17},      {ArenaUltimate, 20, 20},
        {SingleFree, 31, 33},   {SingleRank, 34, 34},  {SingleUltimate, 36, 36}, {MegamixLocal, 21, 23},
        {MegamixEnjoy, 25, 26}, {MegamixRank, 38, 38},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Arena::GetStartMatchingKind(c.mode, false), c.kind) << static_cast<int>(c.mode);
        EXPECT_EQ(Arena::GetStartMatchingKind(c.mode, true), c.withRoomId) << static_cast<int>(c.mode);
    }
    // Widening takes one step per call and stops at the end of its chain: 17 gives 18, 18 gives
    // 19, and 19 gives itself. A kind with nothing wider, such as 21 or 36, also comes back
    // unchanged, so a further call does no harm.
    const struct {
        std::uint32_t kind;
        std::uint32_t widened;
    } widenings[] = {{17, 18}, {18, 19}, {19, 19}, {31, 32}, {32, 32}, {34, 35},
                     {35, 35}, {38, 39}, {39, 39}, {21, 21}, {36, 36}};
    for (const auto& w : widenings)
        EXPECT_EQ(Arena::WidenMatchingKind(w.kind), w.widened) << w.kind;
}

// The search banner's kind and the ranked flag follow the mode; no mode yet is neither ranked nor of a kind.
TEST(MatchMakeRules, TheSearchKindAndTheRankFollowTheMode) {
    const struct {
        std::optional<ArenaMatchingMode> mode;
        int searchKind;
        bool ranked;
    } cases[] = {{ArenaFree, 0, false},  {ArenaRank, 0, true},      {ArenaUltimate, 0, true},
                 {SingleFree, 2, false}, {SingleUltimate, 2, true}, {MegamixEnjoy, 1, false},
                 {MegamixRank, 1, true}, {std::nullopt, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Arena::GetSearchKind(c.mode), c.searchKind) << c.mode.has_value();
        EXPECT_EQ(Arena::IsRankedMode(c.mode), c.ranked) << c.mode.has_value();
    }
}

TEST(MatchMakeRules, OnlyTheLocalArenaModesLeaveSeatsEmpty) {
    EXPECT_FALSE(Arena::FillsEmptySeats(ArenaLocal));
    EXPECT_FALSE(Arena::FillsEmptySeats(ArenaLocalUltimate));
    EXPECT_TRUE(Arena::FillsEmptySeats(MegamixLocal));
    EXPECT_TRUE(Arena::FillsEmptySeats(ArenaFree));
    EXPECT_EQ(Arena::GetSeatCount(ArenaFree), 4);
    EXPECT_EQ(Arena::GetSeatCount(SingleFree), 2);
    EXPECT_EQ(Arena::GetSeatCount(MegamixRank), 2);
    // Without a mode the seat count is that of the arena, four, not zero.
    EXPECT_EQ(Arena::GetSeatCount(std::nullopt), 4);
    EXPECT_EQ(Arena::GetLocalMatchingType(ArenaLocalUltimate), 3u);
    EXPECT_EQ(Arena::GetLocalMatchingType(MegamixLocal), 1u);
    EXPECT_EQ(Arena::GetLocalMatchingType(ArenaLocal), 2u);
}

TEST(MatchMakeRules, ComputerOpponentsAreNamedBySeat) {
    // The seat counts from 0 and the name from 1, so seat 2 becomes PLAYER3.
    const gamedata::PlayerDisplayData computer = Arena::MakeComputerOpponent(2, 5, 1234);
    EXPECT_TRUE(computer.present);
    EXPECT_EQ(computer.name, "PLAYER3");
    EXPECT_EQ(computer.location, "QORVAN AI TYPE");
    EXPECT_EQ(computer.appealCardId, 5001);
    EXPECT_EQ(computer.arenaRank, 5);
    EXPECT_EQ(computer.kelvance, 1234u);
}

// The computer opponents face the weakest of the players: a player without an arena rank gives them none, a member
// without one does not count for the rank, and every member counts for the Kelvance.
TEST(MatchMakeRules, ComputerOpponentsTakeTheLowestStanding) {
    const auto player = [](std::uint8_t rank, std::uint32_t kelvance) {
        gamedata::PlayerDisplayData record;
        record.arenaRank = rank;
        record.kelvance = kelvance;
        return record;
    };
    // Rank and Kelvance are lowered independently and may come from different members: in the
    // second row the rank 4 is from one member and the 300 from another. In the third row the
    // member's rank 0 is passed over and 6 stays, yet its 800 still lowers the 900.
    const struct {
        gamedata::PlayerDisplayData own;
        std::vector<gamedata::PlayerDisplayData> members;
        std::uint8_t rank;
        std::uint32_t kelvance;
    } cases[] = {
        {player(6, 900), {}, 6, 900},
        {player(6, 900), {player(6, 900), player(4, 1200), player(9, 300)}, 4, 300},
        {player(6, 900), {player(0, 800)}, 6, 800},
        {player(0, 900), {player(5, 700)}, 0, 700},
    };
    for (const auto& c : cases) {
        const Arena::ComputerStanding standing = Arena::GetComputerStanding(c.own, c.members);
        EXPECT_EQ(standing.arenaRank, c.rank) << c.members.size();
        EXPECT_EQ(standing.kelvance, c.kelvance) << c.members.size();
    }
}

// Each rival seat keeps its card whoever else joined: the cards count the seats, not the members.
TEST(MatchMakeRules, EverySeatHasItsOwnCard) {
    // The own seat takes card 0, seats below it move up by one and seats above it keep their
    // number. For own seat 2, seats 0, 1 and 3 get cards 1, 2 and 3.
    const struct {
        int own;
        int seat;
        int card;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 3, 3}, {2, 2, 0}, {2, 0, 1}, {2, 1, 2}, {2, 3, 3}, {1, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Arena::GetPlayerCardOfSeat(c.own, c.seat), c.card) << c.own << " " << c.seat;
}

TEST(RoomIdEntry, KeepsLeadingZerosOnScreenAndTheNumberInValue) {
    Arena::RoomIdEntry entry;
    // An entry that was never typed in has no value, which differs from the value 0 of one whose
    // digits were all taken back, as at the end of this test.
    EXPECT_FALSE(entry.GetValue());
    entry.AddDigit(0);
    entry.AddDigit(10);  // Not a key of the pad.
    entry.AddDigit(-1);
    entry.AddDigit(0);
    entry.AddDigit(4);
    // Positions count from 1 at the left, and one not yet typed shows an underscore.
    EXPECT_EQ(entry.GetPosition(1), "0");
    EXPECT_EQ(entry.GetPosition(3), "4");
    EXPECT_EQ(entry.GetPosition(4), "_");
    for (int digit : {2, 9, 7})
        entry.AddDigit(digit);
    EXPECT_TRUE(entry.IsComplete());
    // The six digits are 0, 0, 4, 2, 9, 7, so the leading zeros vanish from the number.
    EXPECT_EQ(entry.GetValue(), 4297);
    EXPECT_EQ(entry.GetPosition(5), "9");
    // A complete entry ignores further digits instead of shifting or replacing the last one.
    entry.AddDigit(9);
    EXPECT_EQ(entry.GetValue(), 4297);
    entry.RemoveLast();
    EXPECT_EQ(entry.GetCount(), 5);
    // Places not typed count as zeros on the right: 00429_ reads as 4290, and 0042__ as 4200.
    EXPECT_EQ(entry.GetValue(), 4290);
    EXPECT_EQ(entry.GetPosition(6), "_");
    entry.RemoveLast();
    EXPECT_EQ(entry.GetValue(), 4200);
    EXPECT_EQ(entry.GetPosition(4), "2");

    Arena::RoomIdEntry typedAndTakenBack;
    typedAndTakenBack.AddDigit(8);
    typedAndTakenBack.RemoveLast();
    EXPECT_EQ(typedAndTakenBack.GetValue(), 0);
    EXPECT_EQ(typedAndTakenBack.GetCount(), 0);
}

TEST(RuleVote, TheMajorityDecidesAndATieIsDrawn) {
    platform::RandomEngine engine(7);
    // The second number of each pair is the vote, so rule 1 leads by two to one. Repeating the
    // round shows that the random engine has no say when there is a majority.
    for (int round = 0; round < 20; ++round)
        EXPECT_EQ(Arena::DecideRuleVote({{0, 1}, {1, 1}, {2, 0}}, engine), 1u);
    int points = 0;
    // One engine serves all the rounds, since a new one with the same seed would repeat a single
    // outcome. An even draw gives about 100 of 200, and the bounds of 60 and 140 leave wide room
    // for chance.
    for (int round = 0; round < 200; ++round)
        points += *Arena::DecideRuleVote({{0, 1}, {1, 0}}, engine) == 1;
    EXPECT_GT(points, 60);
    EXPECT_LT(points, 140);
    // With no votes there is no rule to return, so a caller must test the result before reading
    // it.
    EXPECT_FALSE(Arena::DecideRuleVote({}, engine));
}

TEST(MatchMakeMessages, KeepTheirSizesAndDropWhatIndexesPastTheTables) {
    // Each message must fill exactly the size that its entry in the message table declares, so a
    // field added to one of these structs needs that entry changed too.
    EXPECT_EQ(platform::ToWire(Arena::MatchMakeStatusMessage{}).size(),
              GetP2PMessageSpec(network::P2PMessage::MatchMakeStatus).size);
    EXPECT_EQ(platform::ToWire(Arena::MatchMakeStatusTable{}).size(),
              GetP2PMessageSpec(network::P2PMessage::MatchMakeStatusTable).size);
    EXPECT_EQ(platform::ToWire(Arena::RuleChoiceMessage{}).size(),
              GetP2PMessageSpec(network::P2PMessage::ArenaMatchmaking).size);

    const auto status = [](std::uint16_t seat, std::int8_t message) {
        return platform::ToWire(Arena::MatchMakeStatusMessage{seat, {.sequence = 3, .message = message}});
    };
    // Seats and preset messages both run from 0 to 3. The marker for no message is accepted as
    // well, but other negative numbers are not.
    EXPECT_TRUE(Arena::ReadStatusMessage(status(3, 3)));
    EXPECT_TRUE(Arena::ReadStatusMessage(status(1, Arena::kNoPresetMessage)));
    EXPECT_FALSE(Arena::ReadStatusMessage(status(4, 0)));
    EXPECT_FALSE(Arena::ReadStatusMessage(status(0, 4)));
    EXPECT_FALSE(Arena::ReadStatusMessage(status(0, -2)));

    // The last accepted pair is 3 and 1; raising the first to 4 or the second to 2 is enough to
    // have the message dropped.
    EXPECT_TRUE(Arena::ReadRuleChoice(platform::ToWire(Arena::RuleChoiceMessage{3, 1})));
    EXPECT_FALSE(Arena::ReadRuleChoice(platform::ToWire(Arena::RuleChoiceMessage{4, 1})));
    EXPECT_FALSE(Arena::ReadRuleChoice(platform::ToWire(Arena::RuleChoiceMessage{0, 2})));
}

}  // namespace
