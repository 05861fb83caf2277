#pragma once

namespace scene {

/// Whether this credit is the player's free first play: the cabinet offers it in game mode without free play, and
/// the card's profile has never played, in region J or with the service's permission; never in region K.
bool IsFirstPlayFree();

}  // namespace scene
