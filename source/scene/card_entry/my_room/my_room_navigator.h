#pragma once

class CCrewComponentBase;

namespace scene {

/// The room's navigator in each frame: shown, at the room's place (where a picker that made a new one left it off the
/// screen), its idle motion while the room waits for a choice, then its motion.
void UpdateMyRoomNavigator(CCrewComponentBase& navigator, bool choosing);

}  // namespace scene
