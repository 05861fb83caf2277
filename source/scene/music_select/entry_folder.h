#pragma once

namespace MusicSelect {

struct ZudaRozudIntro;

/// The folder that music select opens on: the top in a tournament, the introduced Zuda Rozud course (or the stored
/// folder) after an introduction, the generator's first folder on its first track, the first-timers' folder before
/// the first play, the weekly challenge when a new one has come, else the stored one. Remembers a weekly challenge,
/// and a course that it opens on, as seen.
int ChooseEntryFolder(const ZudaRozudIntro& intro);

}  // namespace MusicSelect
