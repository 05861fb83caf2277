#pragma once

namespace app {

/// Connects the event modes to the scenes that host them: the adventure's map select to the room, its walk to the
/// total result.
void InstallEventModes();

}  // namespace app
