#pragma once

namespace scene {

/// Starts the menu music of card entry anew: the new year's piece while the service asks for it and the player has
/// not continued since the title, else the player's own choice. A change of piece stops the one that plays.
void RestartMenuMusic();

}  // namespace scene
