/*
 * Checks the order of the card entry's child scenes by asking GetNextCardEntryChild what follows a
 * given child, its result, the work and the conditions. No scene is run: Walk feeds each answer
 * back in as the next child until None, and other tests ask for a single step. The work carries
 * what is known of the card from step to step, so each walk starts with a fresh one.
 */
#include "scene/card_entry/card_entry_chain.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/card_entry/work/card_entry_work.h"

using namespace scene;

namespace {

using enum framework::SceneId;

/// Runs the chain from the card wait, each child giving the result that the list names in turn (0 where it runs out).
std::vector<framework::SceneId> Walk(CCardEntryWork& work, const CardEntryConditions& conditions,
                                     const std::vector<std::pair<framework::SceneId, std::int64_t>>& results = {}) {
    std::vector<framework::SceneId> visited;
    // The limit of 20 ends a walk that goes round in circles, so that the test fails on its list
    // instead of hanging.
    for (framework::SceneId child = CardEntryJoin; child != None && visited.size() < 20;) {
        visited.push_back(child);
        std::int64_t result = 0;
        // There is no break, so the last entry wins if a scene is named twice. A scene visited
        // twice gets the same result both times.
        for (const auto& [scene, value] : results)
            if (scene == child)
                result = value;
        const framework::SceneId next = GetNextCardEntryChild(child, result, work, conditions);
        // The walk records the finished name entry itself, before the login that follows it is
        // asked for its next child.
        if (child == NameEntry && next == CardEntryAuth)
            work.nameEntryDone = true;
        child = next;
    }
    return visited;
}

TEST(CardEntryChain, GuestMemberAndNewCardTakeTheirWays) {
    CCardEntryWork guest;
    EXPECT_EQ(Walk(guest, {}),
              (std::vector{CardEntryJoin, CardEntryInformation, CardEntryModeSelect, MyRoom, Caution, CardEntryEnd}));

    CCardEntryWork member;
    member.cardConfirmed = true;
    // The check-in needs checkinPossible; the new card below logs in without it and goes straight
    // to the information.
    EXPECT_EQ(Walk(member, {.checkinPossible = true}),
              (std::vector{CardEntryJoin, CardEntryAuth, CardEntryCheckin, CardEntryInformation, CardEntryModeSelect,
                           MyRoom, Caution, CardEntryEnd}));

    CCardEntryWork newCard;
    newCard.cardConfirmed = newCard.unregisteredCard = newCard.needsNameEntry = newCard.registrationChosen = true;
    EXPECT_EQ(Walk(newCard, {}),
              (std::vector{CardEntryJoin, CardEntryNewOrbPass, CardEntryRegist, NameEntry, CardEntryAuth,
                           CardEntryInformation, CardEntryModeSelect, MyRoom, Caution, CardEntryEnd}));
}

TEST(CardEntryChain, AFailureShownByAChildEndsInTheErrorEnd) {
    for (const framework::SceneId failing :
         {CardEntryJoin, CardEntryAuth, CardEntryRegist, NameEntry, CardEntryModeSelect}) {
        CCardEntryWork work;
        work.cardConfirmed = work.needsNameEntry = true;
        // The comparison is made first and its result goes to both flags, so only the registration
        // case walks as an unregistered card.
        work.unregisteredCard = work.registrationChosen = failing == CardEntryRegist;
        const std::vector<framework::SceneId> visited = Walk(work, {}, {{failing, 1}});
        ASSERT_FALSE(visited.empty());
        EXPECT_EQ(visited.back(), CardEntryErrorEnd) << static_cast<int>(failing);
    }
}

TEST(CardEntryChain, OtherResultsEndAtOnceAndOnlyTheLowWordCounts) {
    CCardEntryWork work;
    // Result 1 is a failure and leads to the error end, while 2 ends the chain with no further
    // scene. Bit 32 is ignored: 0x100000001 counts as 1 and 0x100000000 as 0. A scene outside the
    // chain, such as Title, has no next child.
    EXPECT_EQ(GetNextCardEntryChild(CardEntryJoin, 2, work, {}), None);
    EXPECT_EQ(GetNextCardEntryChild(CardEntryJoin, 0x100000001, work, {}), CardEntryErrorEnd);
    EXPECT_EQ(GetNextCardEntryChild(CardEntryJoin, 0x100000000, work, {}), CardEntryInformation);
    EXPECT_EQ(GetNextCardEntryChild(Title, 0, work, {}), None);
}

TEST(CardEntryChain, ADeclinedRegistrationEndsInTheErrorEndWhateverTheGuideReturns) {
    CCardEntryWork work;
    // Here the choice stored in the work decides, not the result: 0 without the choice is an
    // error, and 5 with it still goes on to the registration.
    EXPECT_EQ(GetNextCardEntryChild(CardEntryNewOrbPass, 0, work, {}), CardEntryErrorEnd);
    work.registrationChosen = true;
    EXPECT_EQ(GetNextCardEntryChild(CardEntryNewOrbPass, 5, work, {}), CardEntryRegist);
}

TEST(CardEntryChain, ACheckInIsSkippedOnAContinuedPlayAndWhenItIsNotPossible) {
    CCardEntryWork work;
    work.cardConfirmed = true;
    // Each call has one reason to skip: first the check-in is not possible, then it is possible
    // but the play is a continued one.
    EXPECT_EQ(GetNextCardEntryChild(CardEntryAuth, 0, work, {.checkinPossible = false}), CardEntryInformation);
    EXPECT_EQ(GetNextCardEntryChild(CardEntryAuth, 0, work, {.continuePlay = true, .checkinPossible = true}),
              CardEntryInformation);
    // A continued play has no card wait of its own: the held card goes to the login.
    CCardEntryWork continued;
    // cardConfirmed is left unset here. Without continuePlay the same work would go to the
    // information.
    EXPECT_EQ(GetNextCardEntryChild(CardEntryJoin, 0, continued, {.continuePlay = true}), CardEntryAuth);
}

}  // namespace
