#pragma once

namespace scene {

/// The picture behind the boot's check list and its notices, in the back of the main screen.
void DrawBootBackdrop();

}  // namespace scene
