#pragma once

#include <memory>

#include "scene/card_entry/my_room/my_room_functions.h"

namespace app {

/// The room's functions that the station's part of the game provides: the item generator and the arena
/// station; null for another kind.
std::unique_ptr<scene::IMyRoomFunction> MakeStationRoomFunction(MyRoomPanelKind kind, CCardEntryWork& work);
/// What the station's function of the kind readies as the room attaches.
void PrepareStationRoomFunction(MyRoomPanelKind kind);

}  // namespace app
