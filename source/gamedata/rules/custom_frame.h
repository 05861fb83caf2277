#pragma once

#include "gamedata/catalog/custom_items.h"

/// The player's cabinet frame when it may be shown here, else none: the service may withhold a frame, and a frame
/// that shows a music's art goes with that music's jacket masks.
StampKey GetUsableCustomFrameKey();
