/*
 * Holds the built game data to its own cross-references: the unlock conditions, the unlock
 * folders, the catalogue, the energy entries and the music panel have to agree about the songs
 * they name. The fixture boots on the built data and lets the catalogue work out its unlock
 * states, after which the tests read the tables through the game's own lookups. The expected
 * totals are counts over that data, so they change when the data does. The last test also writes a
 * clear into a record and applies the conditions to it.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/rules/unlock_conditions.h"
#include "tests/support/game_data_fixture.h"

namespace {

constexpr int kEnergyFolder = 115;
constexpr int kFirstPanelFolder = 117;
constexpr int kLastPanelFolder = 125;
/// The songs that every cabinet had from the start, below the generated track's id, and the tutorial.
bool IsCoreMusic(int musicId) {
    return musicId < gamedata::kGeneratedMusicId || musicId == gamedata::kTutorialMusicId;
}
/// A core song that the unlock panel has always kept.
constexpr int kPanelCoreMusic = 1099;

class BuiltUnlockTables : public test::GameDataTest {
protected:
    // Boot comes first because the catalogue has to be loaded before its unlock states can be
    // worked out.
    BuiltUnlockTables() : GameDataTest(test::Sandbox::Data::Built) {
        Boot();
        gamedata::GameData<CCatalogInfoGameData>().UpdateUnlocks();
    }

    static CatalogEntry* Entry(int type, int id) {
        return gamedata::GameData<CCatalogInfoGameData>().FindEntry(type, id);
    }
};

TEST_F(BuiltUnlockTables, HaveTheirRowsOverEveryMusicOnce) {
    const auto tree = CZelProperty::Load("/data/others/unlock_conditions.xml");
    std::set<int> musics;
    std::map<std::string, int> rows;
    for (const char* kind : {"clear", "plays"}) {
        for (platform::PropertyNode row : tree.All(std::string("unlock_conditions/") + kind)) {
            // A music can have several rows, so rows are counted per kind while the set keeps each
            // id once: 679 + 318 rows name 317 musics.
            ++rows[kind];
            const int id = row.Get("id@");
            musics.insert(id);
            if (FindMusic(id)) {
                EXPECT_NE(Entry(row.Get("type@"), id), nullptr) << kind << " " << id;
            }
        }
    }
    EXPECT_EQ(rows["clear"], 679);
    EXPECT_EQ(rows["plays"], 318);
    EXPECT_EQ(musics.size(), 317u);

    // Two of the 317 musics with conditions have no folder row. Of the 315 rows, 244 belong to the
    // energy folder, which leaves 71 for the panel folders.
    const auto folders = gamedata::GetUnlockFolderTable();
    ASSERT_EQ(folders.size(), 315u);
    std::set<int> folderMusics;
    std::map<int, int> energyCharts;
    for (const UnlockFolderEntry& row : folders) {
        EXPECT_TRUE(folderMusics.insert(row.musicId).second) << row.musicId;
        EXPECT_TRUE(musics.contains(row.musicId)) << row.musicId;
        if (row.folderId == kEnergyFolder) {
            ++energyCharts[row.chart];
        } else {
            EXPECT_EQ(row.chart, gamedata::kNoChart) << row.musicId;
        }
    }
    // 50 + 189 + 5 = 244, which is also the number of distinct energy musics counted below.
    EXPECT_EQ(energyCharts, (std::map<int, int>{{gamedata::kNoChart, 50}, {3, 189}, {4, 5}}));

    // The energy folder is about the charts that energy unlocks.
    std::set<int> energyMusics;
    for (const BlasterEntry& entry : gamedata::GameData<CBlasterInfoGameData>().GetEntries()) {
        energyMusics.insert(entry.musicId);
        EXPECT_TRUE(IsMusicInUnlockFolder(kEnergyFolder, entry.musicId, entry.difficulty)) << entry.musicId;
    }
    EXPECT_EQ(energyMusics.size(), 244u);
}

TEST_F(BuiltUnlockTables, TheCatalogueHasItsCountsAndKeepsTheFourthTierApart) {
    std::map<int, int> entries;
    int items = 0;
    std::map<gamedata::CatalogState, int> states;
    for (const int type : {2, 3, 4, 5, 6}) {
        for (const CatalogEntry& entry : gamedata::GameData<CCatalogInfoGameData>().GetEntries(type)) {
            ++entries[type];
            items += static_cast<int>(entry.items.size());
            ++states[entry.state];
            // Chart 3 belongs to type 5 alone, and type 5 holds no other chart.
            const bool fourthTier = type == 5;
            for (const CatalogItem& item : entry.items) {
                EXPECT_EQ(item.musicId, entry.id);
                EXPECT_TRUE(fourthTier ? item.chart == 3 : item.chart != 3) << type << " " << entry.id;
            }
        }
    }
    EXPECT_EQ(entries, (std::map<int, int>{{2, 122}, {3, 122}, {4, 122}, {5, 190}, {6, 127}}));
    EXPECT_EQ(items, 1415);
    // Indexing the map adds a missing state with a count of 0, so the Inactive check also holds
    // when no entry has that state.
    EXPECT_EQ(states[gamedata::CatalogState::Hidden], 1);
    EXPECT_EQ(states[gamedata::CatalogState::Inactive], 0);
}

TEST_F(BuiltUnlockTables, ThePanelFoldersFollowThePanelsGroupsInOrder) {
    std::map<int, std::vector<int>> panelGroups;
    // Both maps list the musics of a group in the order they are met, so comparing them checks the
    // order as well as the membership.
    for (int index = 0; index < gamedata::kMusicPanelCount; ++index) {
        if (const MusicPanelEntry* entry = GetPanelMusicEntry(index))
            panelGroups[entry->group].push_back(entry->musicId);
    }
    std::map<int, std::vector<int>> folderMusics;
    int lastFolder = kFirstPanelFolder;
    for (const UnlockFolderEntry& row : gamedata::GetUnlockFolderTable()) {
        if (row.folderId == kEnergyFolder)
            continue;
        // Starting from the first panel folder, this checks the lower bound and the order at once:
        // folder ids may repeat from row to row but never fall.
        EXPECT_GE(row.folderId, lastFolder);
        EXPECT_LE(row.folderId, kLastPanelFolder);
        lastFolder = row.folderId;
        folderMusics[GetPanelGroupOfFolder(row.folderId)].push_back(row.musicId);
    }
    EXPECT_EQ(folderMusics, panelGroups);
    for (const auto& [group, musics] : folderMusics) {
        EXPECT_GE(musics.size(), 4u) << group;
        EXPECT_LE(musics.size(), 10u) << group;
    }
}

TEST_F(BuiltUnlockTables, ANewPlayerKeepsTheCoreSongsAndEarnsThePanelSongs) {
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        if (!IsCoreMusic(music->id) || music->id == kPanelCoreMusic)
            continue;
        for (const int chart : {gamedata::kChartNovice, gamedata::kChartAdvanced, gamedata::kChartExhaust})
            EXPECT_TRUE(IsChartUnlocked(music->id, chart)) << music->id << " " << chart;
    }

    // A panel song opens chart by chart: an EXHAUST clear meets the three lower entries, the MAXIMUM waits.
    const int musicId = gamedata::GetUnlockFolderTable().back().musicId;
    for (int chart = gamedata::kChartNovice; chart <= gamedata::kChartMaximum; ++chart)
        EXPECT_FALSE(IsChartUnlocked(musicId, chart)) << chart;
    gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, gamedata::kChartExhaust)->clear1 =
        gamedata::ClearType::Complete;
    // The conditions are applied after the clear is written, so that they see it.
    ApplyCatalogUnlockConditions(false, musicId);
    for (const int type : {2, 3, 4})
        EXPECT_EQ(Entry(type, musicId)->state, gamedata::CatalogState::ConditionMet) << type;
    EXPECT_EQ(Entry(6, musicId)->state, gamedata::CatalogState::ConditionPending);
}

}  // namespace
