#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "gamedata/adventure/map_data.h"
#include "gamedata/catalog/achievements.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/customize/backgrounds.h"
#include "gamedata/data_table.h"
#include "gamedata/events/story_table.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/registry.h"
#include "gamedata/rules/titles.h"
#include "gamedata/text/translations.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace {

/// Every file that the input stands for: the music database and the tables that the game reads at their first use.
constexpr const char* kTablePaths[] = {
    "/vudo/others/music_db.xml",        "/data/others/achievements.xml", "/data/others/akaname_unlock.xml",
    "/data/others/story.xml",           "/data/others/adventure.xml",    "/data/others/crew.xml",
    "/data/others/sub_backgrounds.xml", "/data/others/zedizoz_card.xml", "/data/others/translations.xml",
    "/data/others/zuda_rozud.xml",      "/data/others/music_panel.xml",
};
/// The ids looked up in each table: the edges of its ranges and a few outside them.
constexpr int kIds[] = {-1, 0, 1, 2, 100, 1000, 3071, 3072, 65535};

/// A data tree of the fuzzer's own, made once.
void MountData() {
    static const bool mounted = [] {
        const std::filesystem::path root = "/tmp/tables-fuzzer-" + std::to_string(getpid());
        std::filesystem::create_directories(root / "data/others");
        std::filesystem::create_directories(root / "vudo/others");
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
        // The tables find their musics in the cabinet's records, as they do in the game.
        CreateGameDataRegistry();
        return true;
    }();
    (void)mounted;
}

void ReadMusicDb() {
    CMusicInfoGameData& musics = gamedata::GameData<CMusicInfoGameData>();
    musics.LoadMusicDb();
    for (const MusicInfoEntry* music : musics.GetMusics())
        musics.FindMusic(music->id);
    for (const int id : kIds) {
        musics.FindMusic(id);
        musics.GetMusicByIndex(id);
    }
    musics.UpdateNewestFixedDate();
}

void ReadTables() {
    AchievementInfoTable();
    GetTitleDefinitions();
    ZedizozCardTable();
    gamedata::ListResultIllustrationPackages();
    PawletAdventure::MapTable();
    PawletAdventure::WorldTable();
    gamedata::TranslateText("");
    gamedata::LoadMusicPanelTable();
    for (const int id : kIds) {
        FindAchievementInfo(id);
        gamedata::FindZedizozCard(id);
        gamedata::FindCrewRow(id, id);
        GetSubBgEntry(id);
        gamedata::GetStoryRow(id);
        gamedata::GetStoryStep(id);
        gamedata::GetFirstStoryStep(id);
        PawletAdventure::GetMapData(id);
        PawletAdventure::GetMapMissionList(id);
        PawletAdventure::GetGoalMasu(id);
        GetZudaRozudEntry(id);
        gamedata::GetZudaRozudCourseEntries(id);
        GetPanelMusicEntry(id);
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-tables. Weak, since the folder's test binary holds the
/// settings fuzzer's too. The input is the text of every table file at once.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountData();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* path : kTablePaths)
        zel::WriteFile(path, text);
    gamedata::ForgetDataTables();
    ReadMusicDb();
    ReadTables();
    return 0;
}
