// The music data at full size: 3072 musics of five charts, half of them sold through the unlock catalogue.

#include <benchmark/benchmark.h>

#include "gamedata/catalog/achievements.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/rules/player_queries.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Xml;

// Builds the XML of one music. The title is reused for the artist, illustrator and effector
// fields, so that every text has a realistic length, and the radar block is built once and placed
// in all five charts.
std::string MakeMusic(int id) {
    const std::string name = "A title of the usual length " + std::to_string(id);
    const std::string radar =
        Xml({{"notes", 90}, {"peak", 80}, {"tsumami", 70}, {"tricky", 60}, {"hand-trip", 50}, {"one-hand", 40}});
    // Even ids are the sold ones and differ from the odd ids only in price and limited.
    const bool sold = id % 2 == 0;
    std::string charts;
    for (const char* slot : {"novice", "advanced", "exhaust", "orvelle", "maximum"}) {
        // The difficulty number runs from 1 to 20 with the id: 19 gives 20, and 20 gives 1 again.
        charts += Xml(slot, {{"difnum", 1 + id % 20},
                             {"illustrator", name},
                             {"effected_by", name},
                             {"price", sold ? -2 : -1},
                             {"limited", sold ? 2 : 3},
                             {"jacket_print", -2},
                             {"jacket_mask", 0},
                             {"max_exscore", 4000},
                             {"radar", radar}});
    }
    return test::MusicXml(id,
                          Xml({{"label", id},
                               {"title_name", name},
                               {"title_yomigana", name},
                               {"artist_name", name},
                               {"artist_yomigana", name},
                               {"ascii", "song"},
                               {"bpm_max", 18000},
                               {"bpm_min", 18000},
                               {"distribution_date", 20250101},
                               {"volume", 100},
                               {"bg_no", 1},
                               {"genre", 16},
                               {"is_fixed", 1},
                               {"version", 6},
                               {"demo_pri", 0},
                               {"orv_ver", 6}}),
                          charts);
}

// Holds the game data registry for as long as a benchmark runs. The benchmarks reach the registry
// through global functions and never use the object by name, but it has to stay alive around their
// loops, and two must not exist at once.
class FullCabinet {
public:
    FullCabinet() {
        std::string musics;
        for (int id = 0; id < gamedata::kMusicIdCount; ++id)
            musics += MakeMusic(id);
        // The file is written before the registry is created, since of the benchmarks only
        // LoadMusicDb loads it explicitly.
        m_sandbox.Put("/vudo/others/music_db.xml", Xml({{"mdb", musics}}));
        CreateGameDataRegistry();
    }
    // The registry goes before the members do, so the sandbox and the log are still there while it
    // is torn down.
    ~FullCabinet() { gamedata::DestroyGameDataRegistry(); }

private:
    test::Sandbox m_sandbox{test::Sandbox::Data::Built};
    test::LogCapture m_log;
};

void LoadMusicDb(benchmark::State& state) {
    const FullCabinet cabinet;
    // Each pass reads the whole file again into the same registry, so this is the cost of a
    // repeated load.
    for (auto _ : state)
        gamedata::GameData<CMusicInfoGameData>().LoadMusicDb();
}
BENCHMARK(LoadMusicDb)->Unit(benchmark::kMillisecond);

void UpdateAllLockFlags(benchmark::State& state) {
    const FullCabinet cabinet;
    // The unlocks and the skill level are set once beforehand, which leaves only the pass over the
    // lock flags in the timing.
    gamedata::GameData<CCatalogInfoGameData>().UpdateUnlocks();
    gamedata::GameData<CMusicRecordGameData>().SetRulesSkillLevel(0);
    for (auto _ : state)
        gamedata::GameData<CMusicRecordGameData>().UpdateAllLockFlags();
}
BENCHMARK(UpdateAllLockFlags)->Unit(benchmark::kMillisecond);

// Works on the records as the registry creates them; the next benchmark repeats this step on
// records that have ratings.
void UpdateStatistics(benchmark::State& state) {
    const FullCabinet cabinet;
    for (auto _ : state)
        UpdatePlayerStatistics();
}
BENCHMARK(UpdateStatistics)->Unit(benchmark::kMillisecond);

void RateCountAndTestAchievements(benchmark::State& state) {
    const FullCabinet cabinet;
    // Gives the records ratings that cycle through 0 to 399: the first gets 1, the 399th gets 399,
    // the 400th gets 0 and the next 1 again. The work thus meets many different values instead of
    // one.
    for (std::uint32_t rating = 0; ChartRecord & record : gamedata::GameData<CMusicRecordGameData>().GetChartRecords())
        record.rating = ++rating % 400;
    for (auto _ : state) {
        UpdateBestKelvance();
        UpdatePlayerStatistics();
        // The result is not used otherwise, so it is handed to DoNotOptimize to keep the search
        // from being removed.
        benchmark::DoNotOptimize(gamedata::FindNewAchievements(gamedata::ConditionSource::ChartRecords));
    }
}
BENCHMARK(RateCountAndTestAchievements)->Unit(benchmark::kMillisecond);

}  // namespace
