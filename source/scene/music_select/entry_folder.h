#pragma once

namespace MusicSelect {

/// The folder that music select opens on: the top in a tournament, the generator's first folder on its first track,
/// the first-timers' folder before the first play, the weekly challenge when a new one has come, else the stored
/// one. Remembers a weekly challenge as seen.
int ChooseEntryFolder();

}  // namespace MusicSelect
