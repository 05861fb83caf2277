/*
 * Works out which panels the room shows, whether each can be chosen and what symbol, description
 * and notice it carries. BuildMyRoomPanels fixes the kind and the enabled flag of each slot once;
 * UpdateMyRoomPanelStates later rewrites just the state, so it can run again on the same array. A
 * panel is selectable when both agree, and StepMyRoomCursor stops on such panels alone. Nothing is
 * kept here between calls: the answers come from game data, event switches and the caller's
 * offers.
 */
#include "scene/card_entry/my_room/my_room_panels.h"

#include <string>

#include "framework/test_mode.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/service/hal_gene_info_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "network/service/library_calls.h"
#include "platform/config.h"
#include "platform/math/numbers.h"

namespace {

// The row index is the slot on the screen and the kind is what opens there. StartGame stands in
// row 3, which kMyRoomStartSlot names, so a change of order must keep the two in step.
constexpr struct {
    MyRoomPanelKind kind;
    std::string_view symbol;
    gamedata::TextId description;
} kSlots[scene::kMyRoomPanels] = {
    {MyRoomPanelKind::ArenaStation, "panel_05", gamedata::TextId::RoomArenaStation},
    {MyRoomPanelKind::Adventure, "panel_07", gamedata::TextId::RoomAdventure},
    {MyRoomPanelKind::Navigator, "panel_02", gamedata::TextId::RoomNavigator},
    {MyRoomPanelKind::StartGame, "panel_01", gamedata::TextId::RoomStartGame},
    {MyRoomPanelKind::AppealCard, "panel_03", gamedata::TextId::RoomAppealCard},
    {MyRoomPanelKind::HalvorinGenerator, "panel_04", gamedata::TextId::RoomItemGenerator},
    {MyRoomPanelKind::ZedizozCard, "panel_06", gamedata::TextId::RoomZedizozCard},
};

bool IsLoggedIn() {
    return gamedata::GetPlayerInfo().hasCard;
}

// Needs arena data with its shop flag set; test mode stands in for a player with a card.
bool IsArenaShopOpen() {
    const CArenaInfoGameData* arena = gamedata::FindGameData<CArenaInfoGameData>();
    return arena && arena->isShop && (framework::GetTestModeState().active || IsLoggedIn());
}

}  // namespace

namespace scene {

MyRoomPanels BuildMyRoomPanels() {
    MyRoomPanels panels;
    for (int slot = 0; slot < kMyRoomPanels; ++slot) {
        MyRoomPanelEntry& entry = panels[slot];
        entry.kind = kSlots[slot].kind;
        switch (entry.kind) {
            case MyRoomPanelKind::ArenaStation: entry.enabled = IsArenaShopOpen(); break;
            case MyRoomPanelKind::Adventure:
                entry.enabled = IsEventEnabled(EventSwitchId::PAWADV_ENABLE) && IsLoggedIn();
                break;
            case MyRoomPanelKind::HalvorinGenerator: {
                const CHalGeneInfoGameData* generators = gamedata::FindGameData<CHalGeneInfoGameData>();
                // Test mode waives the card and the event switch, but not the application mode or
                // the need for a catalogue with entries.
                const bool offered = framework::GetTestModeState().active ||
                                     (IsLoggedIn() && IsEventEnabled(EventSwitchId::HALGENE_ENABLE));
                entry.enabled = IsAppModeWLK() && generators && !generators->catalogue.empty() && offered;
                break;
            }
            case MyRoomPanelKind::ZedizozCard: entry.enabled = IsPrinterEnabled(); break;
            // The start, navigator and appeal card panels are enabled without a condition; a
            // closed navigator is refused through its state instead.
            default: entry.enabled = true; break;
        }
    }
    return panels;
}

// Once an e-money payment has been cancelled or has failed, the paid menus stay shut for the rest of the play.
void UpdateMyRoomPanelStates(MyRoomPanels& panels, const MyRoomOffers& offers) {
    using enum MyRoomPanelState;
    const bool freePlay = network::IsPlayFreeOfCharge();
    const bool paidMenusLocked = gamedata::GetCreditState().vorlixStoppedForPlay;
    for (MyRoomPanelEntry& entry : panels) {
        // No value means that the room has no such function, false that the function has nothing
        // to offer. The cases below treat the two differently where the notice should differ.
        const std::optional<bool> offer = offers ? offers(entry.kind) : std::nullopt;
        // Each pass starts afresh, so a refusal from an earlier visit does not linger.
        entry.state = Selectable;
        switch (entry.kind) {
            case MyRoomPanelKind::ZedizozCard:
                // The order sets which reason wins: the switch, then the printer or a lacking
                // offer, then free play. Here a missing function and one with nothing to offer
                // count the same.
                if (!IsEventEnabled(EventSwitchId::GENERATOR_ABLE))
                    entry.state = Closed;
                else if (!IsCardPrinterAvailable() || !offer.value_or(false))
                    entry.state = Unavailable;
                else if (freePlay)
                    entry.state = NotInFreePlay;
                break;
            case MyRoomPanelKind::Navigator:
                if (!IsEventEnabled(EventSwitchId::CREW_SELECT_ABLE))
                    entry.state = Closed;
                break;
            case MyRoomPanelKind::ArenaStation:
                // Asked again although the enabled flag used the same rule, because that flag was
                // fixed when the panels were built.
                if (!IsArenaShopOpen())
                    entry.state = Closed;
                else if (!offer)
                    entry.state = Unavailable;
                else if (!*offer)
                    entry.state = SoldOut;
                break;
            case MyRoomPanelKind::HalvorinGenerator:
                // Nothing to offer closes this panel rather than marking it sold out, and a
                // stopped payment does the same even when free play would also refuse it.
                if (!offer)
                    entry.state = Unavailable;
                else if (!*offer || paidMenusLocked)
                    entry.state = Closed;
                else if (freePlay)
                    entry.state = NotInFreePlay;
                break;
            case MyRoomPanelKind::Adventure:
                if (!offer)
                    entry.state = Unavailable;
                break;
            default: break;
        }
    }
}

std::string_view GetMyRoomPanelSymbol(const MyRoomPanelEntry& entry) {
    // A disabled panel takes the blank symbol whatever its kind, so the table is not searched.
    if (!entry.enabled)
        return "panel_00";
    for (const auto& slot : kSlots) {
        if (slot.kind == entry.kind)
            return slot.symbol;
    }
    return "panel_00";
}

gamedata::TextId GetMyRoomPanelDescription(MyRoomPanelKind kind) {
    for (const auto& slot : kSlots) {
        if (slot.kind == kind)
            return slot.description;
    }
    return gamedata::TextId::RoomStartGame;
}

std::string GetMyRoomNotice(MyRoomPanelState state) {
    switch (state) {
        case MyRoomPanelState::Selectable: return {};
        case MyRoomPanelState::ComingSoon: return "[f:12][sz:18][c:ffffff]COMING SOON";
        case MyRoomPanelState::NotInFreePlay: return GetLocalizedText(gamedata::TextId::RoomNotInFreePlay);
        case MyRoomPanelState::SoldOut: return "[f:12][sz:18][c:ffffff]SOLD OUT";
        case MyRoomPanelState::Unavailable:
        // Both states share one text; the difference between them does not reach the player.
        case MyRoomPanelState::Closed: return GetLocalizedText(gamedata::TextId::RoomUnavailable);
    }
    return {};
}

int StepMyRoomCursor(const MyRoomPanels& panels, int cursor, int direction, int panelCount) {
    // Without a direction the loop would keep testing one slot, and a count of zero leaves nothing
    // to wrap around.
    if (direction == 0 || panelCount <= 0)
        return cursor;
    int next = cursor;
    for (int tries = 0; tries < panelCount; ++tries) {
        // From slot 2 with direction 1 and slots 3 and 4 refused, the tries are 3, 4 and 5, and 5
        // is returned if selectable. The last of panelCount tries is the starting slot itself, so
        // a lone selectable panel keeps the cursor.
        next = WrapIndex(next + direction, panelCount);
        // The bound protects the array when the caller's count exceeds the seven entries.
        if (next < kMyRoomPanels && panels[next].IsSelectable())
            return next;
    }
    return cursor;
}

}  // namespace scene
