#pragma once

/// Connects the event modes to the scenes that host them: the adventure's map select to the room, its walk to the
/// total result.
void InstallEventModes();
