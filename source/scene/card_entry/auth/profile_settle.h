#pragma once

class CCardEntryWork;

namespace scene {

/// What a loaded profile sets going at once: its parameters, the navigator and its voices, the menu music.
void SettleLoadedProfile();

/// Whether the service sees this card for the first time, or its profile is to be made anew.
bool IsNewProfile(const CCardEntryWork& work);

/// After the lock: the card's place in the profile, and the values that a new profile or a new season starts with.
void ApplyProfileDefaults(const CCardEntryWork& work);

}  // namespace scene
