#pragma once

#include <string>
#include <string_view>

struct MusicInfoEntry;

namespace assets {

/// 676, 108 and 300 pixels a side. Any other number counts as Normal.
enum class JacketSize : int { Big = 0, Small = 1, Normal = 2 };

inline constexpr char kJacketLogCategory[] = "CIndividualJacketLoader";

int GetJacketSide(JacketSize size);
std::string GetDummyJacketPath(JacketSize size);
/// Not checked for existence. Empty for a music whose name could lead out of its folder.
std::string GetJacketFilePath(const MusicInfoEntry& entry, int chart, JacketSize size);

/// The music whose jacket may be shown. Null for a number that is no chart slot or size, for a jacket that is masked
/// in this region and, with a warning, for an unknown music.
const MusicInfoEntry* FindJacketMusic(int musicId, int chart, JacketSize size);

/// Whether the file exists and is not empty.
bool FileHasContent(std::string_view path);

}  // namespace assets
