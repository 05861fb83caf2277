/*
 * Builds the paths of a music's chart, sound, preview and sampler files from its id and ASCII
 * name. GetMusicFolderPath checks the name, and its empty result passes through GetFileStem to the
 * callers, which then give up. Sound and sampler lookups probe the disk; the chart path is put
 * together without a look.
 */
#include "gamedata/music/music_paths.h"

#include <string_view>

#include "gamedata/music/music_info_entry.h"
#include "platform/files.h"
#include "platform/text/format.h"

namespace {

constexpr std::string_view kMusicFolder = "/vudo/music";
constexpr gamedata::PerChart<std::string_view> kChartSuffixes = {"_1n", "_2a", "_3e", "_4i", "_5m"};

std::string GetBaseName(const MusicInfoEntry& entry) {
    return FormatString("%04d_%s", entry.id, entry.ascii.c_str());
}

/// The start of the path of every file that is named after the music; empty when it has no folder.
std::string GetFileStem(const MusicInfoEntry& entry) {
    const std::string folder = gamedata::GetMusicFolderPath(entry);
    // The name stands twice, as folder and as file: "/vudo/music/0012_abc/0012_abc".
    return folder.empty() ? folder : folder + '/' + GetBaseName(entry);
}

std::string FindSound(const MusicInfoEntry& entry, int chart, std::string_view kind) {
    std::string shared = GetFileStem(entry);
    if (shared.empty())
        return {};
    // The kind goes before the chart suffix, as in "0012_abc_pre_3e.s3v". A number that is no
    // chart slot takes the novice suffix here, where the chart and sampler paths turn empty.
    shared += kind;
    const std::string own =
        shared + std::string(kChartSuffixes[gamedata::IsChartSlot(chart) ? chart : gamedata::kChartNovice]);
    for (const std::string& candidate : {own + ".s3v", own + ".wpk", shared + ".s3v"}) {
        if (FileExists(candidate))
            return candidate;
    }
    // The last choice is returned unchecked, so a path from here does not prove that the file
    // exists.
    return shared + ".wpk";
}

}  // namespace

namespace gamedata {

std::string GetMusicFolderPath(const MusicInfoEntry& entry) {
    const std::string name = GetBaseName(entry);
    // The check covers the finished name, since the ASCII part comes from the entry.
    return platform::IsSafeFileName(name) ? std::string(kMusicFolder) + '/' + name : std::string();
}

}  // namespace gamedata

std::string GetMusicChartPath(const MusicInfoEntry& entry, int chart) {
    const std::string stem = GetFileStem(entry);
    if (stem.empty() || !gamedata::IsChartSlot(chart))
        return {};
    return stem + std::string(kChartSuffixes[chart]) + ".nyl";
}

std::string GetMusicSoundPath(const MusicInfoEntry& entry, int chart) {
    return FindSound(entry, chart, "");
}

std::string GetMusicPreviewPath(const MusicInfoEntry& entry, int chart) {
    return FindSound(entry, chart, "_pre");
}

std::string GetMusicSamplerPath(const MusicInfoEntry& entry, int chart) {
    const std::string folder = gamedata::GetMusicFolderPath(entry);
    if (folder.empty() || !gamedata::IsChartSlot(chart))
        return {};
    const std::string path = folder + "/general_sampler" + std::string(kChartSuffixes[chart]) + ".s3p";
    return FileExists(path) ? path : std::string();
}
