#include "generator/system/music_availability_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/service/extend_game_data.h"
#include "generator/waveinfo/wave_info.h"
#include "generator/waveinfo/wave_info_store.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Xml;

class AllowedMusicIds : public test::GameDataTest {
protected:
    AllowedMusicIds() { Boot(); }

    void Allow(const std::string& first, const std::string& second) {
        const std::string info =
            Xml("info", {{"extend_id", 1}, {"extend_type", 17}, {"param_str_1", first}, {"param_str_2", second}});
        gamedata::GameData<CExtendGameData>().ReadExtend(Reply(Xml({{"extend", info}})));
    }
};

/// The wave-info tables: version 12 has musics 1 to 7, version 20 musics 1 to 12. The music database has 1 to 12
/// but 6, and music 5's only chart is not available. The cache reads them through a store of the test's own, since
/// the game's store keeps the tables that the program's first reader found.
class UsableMusics : public AllowedMusicIds {
protected:
    UsableMusics() {
        for (const auto& [version, last] : {std::pair{12u, 7}, {20u, 12}}) {
            std::string musics;
            for (int id = 1; id <= last; ++id)
                musics += "<music><name>m" + std::to_string(id) + "</name><meta><music_id>" + std::to_string(id) +
                          "</music_id><bpm>120</bpm><path>p</path><limited>3</limited></meta></music>";
            sandbox.Put(ZudorizidiRuzurazo::GetWaveInfoPath(version),
                        "<wave_info><mdb>" + musics + "</mdb><phrases></phrases></wave_info>");
        }
        for (int id = 1; id <= 12; ++id) {
            if (id != 6)
                m_musics += test::MusicXml(id, "", test::ChartXml("novice", 1, id == 5 ? 1 : 3));
        }
    }

    /// Boots anew, with only these allowed musics.
    ZudorizidiRuzurazo::CMusicAvailabilityCache& Rebuilt(const std::string& first, const std::string& second) {
        BootWithMusics(m_musics);
        Allow(first, second);
        m_cache.Rebuild();
        return m_cache;
    }

    bool IsUsable(const GenerateParam& param) { return ZudorizidiRuzurazo::IsGenerateParamUsable(param, m_cache); }

private:
    std::string m_musics;
    ZudorizidiRuzurazo::WaveInfoStore m_store;
    ZudorizidiRuzurazo::CMusicAvailabilityCache m_cache{m_store};
};

// A music is usable when its version's table has it, the database has it available, and the service allows it;
// a version is ready from 4 usable musics for version 12 and from 10 for version 20.
TEST_F(UsableMusics, AreInTheTableAvailableAndAllowed) {
    struct Row {
        const char* first;
        const char* second;
        std::vector<std::uint32_t> usable12;
        size_t usable20;
        bool ready12;
        bool ready20;
    };
    const Row rows[] = {
        {"1,2,3,4,5,6", "8,9,10,11,12", {1, 2, 3, 4}, 9, true, false},
        {"1,2,3,4,5,6", "7,8,9,10,11,12", {1, 2, 3, 4, 7}, 10, true, true},
        {"1,2,3,13", "", {1, 2, 3}, 3, false, false},
    };
    for (const Row& row : rows) {
        auto& cache = Rebuilt(row.first, row.second);
        EXPECT_EQ(cache.GetUsableMusicIds(12), row.usable12) << row.first << " " << row.second;
        EXPECT_EQ(cache.GetUsableMusicIds(20).size(), row.usable20) << row.first << " " << row.second;
        EXPECT_EQ(cache.IsReadyForVersion12(), row.ready12) << row.first << " " << row.second;
        EXPECT_EQ(cache.IsReadyForVersion20(), row.ready20) << row.first << " " << row.second;
    }
}

// A generate param can be generated when version 12 is ready, its version's table has every one of its musics
// usable, it has a music, and both generators have a version name (1002 has none).
TEST_F(UsableMusics, AGenerateParamNeedsEveryMusicUsableAndKnownGenerators) {
    struct Row {
        std::vector<GenerateParam::Music> musics;
        std::uint32_t dbVer;
        std::uint32_t gene;
        std::uint32_t nyldj;
        bool usable;
    };
    const Row rows[] = {
        {{{1, 0}, {4, 0}}, 12, 2, 2, true},
        {{{1, 0}, {4, 0}, {7, 0}}, 12, 2, 2, false},
        {{{8, 0}}, 12, 2, 2, false},
        {{{8, 0}}, 20, 2, 2, true},
        {{}, 12, 2, 2, false},
        {{{1, 0}}, 12, 1002, 2, false},
        {{{1, 0}}, 12, 2, 3, false},
    };
    const auto param = [](const Row& row) {
        GenerateParam made;
        made.musics = row.musics;
        made.dbVer = row.dbVer;
        made.gene = {row.gene, ""};
        made.nyldj = {row.nyldj, ""};
        return made;
    };
    Rebuilt("1,2,3,4,5,6", "8,9,10,11,12");
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(IsUsable(param(rows[i])), rows[i].usable) << i;
    Rebuilt("1,4", "");
    EXPECT_FALSE(IsUsable(param(rows[0])));
}

TEST_F(AllowedMusicIds, AreTheNumbersOfBothTextsInOrder) {
    Allow("202,101", "202,x,-7");
    EXPECT_EQ(ZudorizidiRuzurazo::ReadAllowedMusicIds(), (std::vector<std::int32_t>{-7, 0, 101, 202, 202}));
}

// A number beyond 32 bits must not come round to the id of a music that the service did not allow.
TEST_F(AllowedMusicIds, ANumberOutOfRangeStopsAtTheEndOfTheRange) {
    Allow("4294967397,2147483648", "-4294967196,-2147483649");
    EXPECT_EQ(ZudorizidiRuzurazo::ReadAllowedMusicIds(),
              (std::vector<std::int32_t>{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
}

}  // namespace
