#pragma once

#include "gamedata/player/player_display_data.h"

/// The local player's record as it stands now, without a stage. Main thread only.
gamedata::PlayerDisplayData GetMyPlayerDisplayData();
