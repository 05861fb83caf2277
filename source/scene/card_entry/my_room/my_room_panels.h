#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "gamedata/text/text_ids.h"

// The seven panels of the my-room hub, which functions they open and why one cannot be chosen.

enum class MyRoomPanelKind : std::uint32_t {
    StartGame = 0,
    Navigator = 1,
    AppealCard = 2,
    HalvorinGenerator = 3,
    ArenaStation = 4,
    Adventure = 5,
    ZedizozCard = 6,
};

enum class MyRoomPanelState : std::uint32_t {
    Selectable = 0,
    ComingSoon = 1,
    NotInFreePlay = 2,
    Unavailable = 3,
    SoldOut = 4,
    Closed = 5,
};

struct MyRoomPanelEntry {
    MyRoomPanelKind kind = MyRoomPanelKind::StartGame;
    bool enabled = false;
    MyRoomPanelState state = MyRoomPanelState::Selectable;

    bool IsSelectable() const { return enabled && state == MyRoomPanelState::Selectable; }
};

namespace scene {

inline constexpr int kMyRoomPanels = 7;
inline constexpr int kMyRoomStartSlot = 3;
using MyRoomPanels = std::array<MyRoomPanelEntry, kMyRoomPanels>;

/// In slot order, with each one's enabled rule.
MyRoomPanels BuildMyRoomPanels();
/// Of a hosted function: whether it has something to offer; none while the room has no such function.
using MyRoomOffers = std::function<std::optional<bool>(MyRoomPanelKind kind)>;
/// The state of each panel as selection starts. A function that the room lacks is unavailable.
void UpdateMyRoomPanelStates(MyRoomPanels& panels, const MyRoomOffers& offers);
std::string_view GetMyRoomPanelSymbol(const MyRoomPanelEntry& entry);
gamedata::TextId GetMyRoomPanelDescription(MyRoomPanelKind kind);
/// The notice on a panel that cannot be chosen; empty for a selectable one.
std::string GetMyRoomNotice(MyRoomPanelState state);
/// The next selectable slot in the direction; the start panel always is one. One pass at most.
int StepMyRoomCursor(const MyRoomPanels& panels, int cursor, int direction, int panelCount);

}  // namespace scene
