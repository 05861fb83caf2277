#pragma once

namespace ui {

/// Opens the shutter log for the stage to come, unless one is open.
void OpenTransitionLog();

}  // namespace ui
