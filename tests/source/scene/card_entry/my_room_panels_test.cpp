/*
 * Tests how the state of each My Room panel follows from three sources: the answer of the room's
 * function, the game data and the event switches. StatesWith builds fresh panels, lets
 * UpdateMyRoomPanelStates ask a callback for each kind, and returns the states by kind. The game
 * data persists between those calls within a test, so the order of its changes matters.
 */
#include <gtest/gtest.h>

#include <map>

#include "gamedata/credit_state.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"
#include "scene/card_entry/my_room/my_room_panels.h"
#include "tests/support/game_data_fixture.h"

namespace {

using enum MyRoomPanelState;

class MyRoomPanels : public test::GameDataTest {
protected:
    // Starts with a card and an open shop, so that neither closes a panel before a test changes
    // it.
    MyRoomPanels() {
        Boot();
        gamedata::GetPlayerInfo().hasCard = true;
        gamedata::GameData<CArenaInfoGameData>().isShop = true;
    }

    /// The state of each kind when the room's functions answer as given; a kind left out has no function.
    std::map<MyRoomPanelKind, MyRoomPanelState> StatesWith(std::map<MyRoomPanelKind, bool> offers) {
        scene::MyRoomPanels panels = scene::BuildMyRoomPanels();
        // The answer has three values: nullopt for a missing function, false for one with nothing
        // to offer, and true for one that can be used.
        scene::UpdateMyRoomPanelStates(panels, [&](MyRoomPanelKind kind) -> std::optional<bool> {
            const auto found = offers.find(kind);
            return found == offers.end() ? std::nullopt : std::optional(found->second);
        });
        std::map<MyRoomPanelKind, MyRoomPanelState> states;
        for (const MyRoomPanelEntry& entry : panels)
            states[entry.kind] = entry.state;
        return states;
    }
};

TEST_F(MyRoomPanels, AFunctionThatTheRoomLacksIsUnavailableAndOneWithNothingToOfferSaysSo) {
    using enum MyRoomPanelKind;
    auto states = StatesWith({});
    EXPECT_EQ(states[ArenaStation], Unavailable);
    EXPECT_EQ(states[Adventure], Unavailable);
    EXPECT_EQ(states[HalvorinGenerator], Unavailable);
    // The event is checked ahead of the function: the panel is Closed here, although its function
    // is missing as well.
    EXPECT_EQ(states[ZedizozCard], Closed) << "the printing event is off";
    EXPECT_EQ(states[StartGame], Selectable);

    // The same false means something different for each panel: sold out for the station, closed
    // for the generator, and no obstacle for the adventure.
    states = StatesWith({{ArenaStation, false}, {Adventure, false}, {HalvorinGenerator, false}});
    EXPECT_EQ(states[ArenaStation], SoldOut);
    EXPECT_EQ(states[Adventure], Selectable);
    EXPECT_EQ(states[HalvorinGenerator], Closed);

    states = StatesWith({{ArenaStation, true}, {HalvorinGenerator, true}});
    EXPECT_EQ(states[ArenaStation], Selectable);
    EXPECT_EQ(states[HalvorinGenerator], Selectable);

    // A cancelled or failed e-money payment shuts the item generator for the rest of the play.
    gamedata::GetCreditState().vorlixStoppedForPlay = true;
    // The same offers as before, so the flag alone accounts for the change, and it leaves the
    // station untouched.
    states = StatesWith({{ArenaStation, true}, {HalvorinGenerator, true}});
    EXPECT_EQ(states[HalvorinGenerator], Closed);
    EXPECT_EQ(states[ArenaStation], Selectable);
    // Cleared so that the checks below do not run with a stopped payment.
    gamedata::GetCreditState().vorlixStoppedForPlay = false;

    gamedata::GameData<CArenaInfoGameData>().isShop = false;
    // A closed shop overrides a function that answers true.
    EXPECT_EQ(StatesWith({{ArenaStation, true}})[ArenaStation], Closed);
    // The switch turns the printing event on, which moves the card panel from Closed on to the
    // next check, the printer.
    AddEventParam(EventSwitchId::GENERATOR_ABLE, "");
    EXPECT_EQ(StatesWith({{ZedizozCard, true}})[ZedizozCard], Unavailable) << "no printer on this cabinet";
}

}  // namespace
