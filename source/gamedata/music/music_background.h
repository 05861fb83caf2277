#pragma once

struct MusicInfoEntry;

namespace gamedata {

// Background numbers form families of up to three members; a member's variant is 1 to 3.

inline constexpr int kNoBackground = -1;

}  // namespace gamedata

/// The background to show. An event chooses the family, the music's own background the variant.
int GetMusicBgNo(const MusicInfoEntry& entry);
/// The background that an event of the extend data gives the music, or kNoBackground.
int FindEventBgNo(int musicId);
int GetBgVariant(int bg);
int GetBgOfVariant(int bg, int variant);
