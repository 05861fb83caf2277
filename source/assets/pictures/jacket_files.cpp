/*
 * Names jacket files and decides which music may show one. Sizes outside the enum fall back to
 * Normal when a side or a path is asked for, but FindJacketMusic refuses them.
 */
#include "assets/pictures/jacket_files.h"

#include <iterator>

#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/text/format.h"
#include "qz2d/engine.h"

namespace {

struct SizeClass {
    int side;
    const char* suffix;
};

// Indexed by the value of JacketSize, so the rows must keep the enum's order.
constexpr SizeClass kSizeClasses[] = {{676, "_b"}, {108, "_s"}, {300, ""}};

bool IsJacketSize(assets::JacketSize size) {
    // A negative number turns into a huge unsigned one and fails the same comparison.
    return static_cast<std::size_t>(size) < std::size(kSizeClasses);
}

const SizeClass& ClassOf(assets::JacketSize size) {
    return kSizeClasses[static_cast<int>(IsJacketSize(size) ? size : assets::JacketSize::Normal)];
}

}  // namespace

namespace assets {

int GetJacketSide(JacketSize size) {
    return ClassOf(size).side;
}

std::string GetDummyJacketPath(JacketSize size) {
    return FormatString("%sjk_dummy%s.png", QZ2D::kGraphicsRoot, ClassOf(size).suffix);
}

std::string GetJacketFilePath(const MusicInfoEntry& entry, int chart, JacketSize size) {
    const std::string folder = gamedata::GetMusicFolderPath(entry);
    // File names count charts from 1: music 12, chart 0, Small gives jk_0012_1_s.png.
    return folder.empty() ? folder
                          : folder + FormatString("/jk_%04d_%d%s.png", entry.id, chart + 1, ClassOf(size).suffix);
}

const MusicInfoEntry* FindJacketMusic(int musicId, int chart, JacketSize size) {
    if (!gamedata::IsChartSlot(chart) || !IsJacketSize(size))
        return nullptr;
    const auto* musics = gamedata::FindGameData<CMusicInfoGameData>();
    const MusicInfoEntry* entry = musics ? musics->FindMusic(musicId) : nullptr;
    // Also logged when the music table itself is not there. A masked jacket gives null without a
    // warning.
    if (!entry)
        zel_log_warning(kJacketLogCategory, "Failed to get music info mid=%d.", musicId);
    return entry && !IsJacketMasked(*entry, chart) ? entry : nullptr;
}

bool FileHasContent(std::string_view path) {
    // An empty path, as GetJacketFilePath may give, counts as a missing file without a look at the
    // file system.
    const auto status = path.empty() ? std::nullopt : zel_fs_stat(path);
    return status && !status->isFolder && status->size > 0;
}

}  // namespace assets
