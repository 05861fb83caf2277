// The touch screen: one frame of all its components while a play shows its options, and a search over a full
// music database.

#include <benchmark/benchmark.h>

#include "framework/process_dispatcher.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "host/zel/time.h"
#include "platform/text/sjis.h"
#include "scene/sub_monitor/search/music_search.h"
#include "scene/sub_monitor/sub_monitor_process.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/game_run.h"

namespace {

using test::Xml;

/// Main-thread CPU time of the process's update and draw, with the options of a play shown on the newer cabinet.
void PagesInPlay(benchmark::State& state) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.options.cabinet = display::Cabinet::Wlk;
    game.Run([&](CApp& app) {
        // Both processes have to exist before the mail and the page request below can reach them.
        while (!framework::FindProcess(framework::SceneId::MainFlow) ||
               !framework::FindProcess(framework::SceneId::SubMonitor))
            app.RunFrame();
        CProcessDispatcher::Current()->GetMail().Send(framework::SceneId::MainFlow, ProcessMailKind::UpdateOff);
        auto* process = framework::FindProcess<CSubMonitorProcess>(framework::SceneId::SubMonitor);
        process->RequestPage(framework::SubMonitorPage::PlaySettings);
        // These frames pass untimed, so that the change of page is behind the process before the
        // first measurement.
        for (int i = 0; i < 120; ++i)
            app.RunFrame();
        for (auto _ : state) {
            // The whole frame runs outside the timed span. The process then gets a further Update
            // and Draw, and their CPU time alone is handed over, in seconds.
            app.RunFrame();
            const zel::Duration start = zel::ThreadCpuTime();
            process->Update();
            process->Draw();
            state.SetIterationTime(std::chrono::duration<double>(zel::ThreadCpuTime() - start).count());
        }
    });
}

std::string MakeMusic(int id) {
    static const char* const kReadings[] = {"ｱｵｲｿﾗ"_sjis,  "ｶｾﾞﾉｳﾀ"_sjis, "ﾐｯﾄﾞﾅｲﾄ"_sjis,
                                            "ﾋｶﾘﾉﾐﾁ"_sjis, "ｺｽﾓｽ"_sjis,   "ﾕﾒﾉｱﾄ"_sjis};
    // Readings repeat every 6 ids and artists every 97, while the id in the title keeps titles
    // apart. The reading at index 1 holds the kana that SearchFullDatabase looks for, so ids 1, 7,
    // 13 and so on carry it.
    const char* reading = kReadings[id % std::size(kReadings)];
    std::string charts;
    for (const char* slot : {"novice", "advanced", "exhaust", "maximum"})
        charts += test::ChartXml(slot, 1 + id % 20);
    return test::MusicXml(id,
                          Xml({{"title_name", "Song of the evening number " + std::to_string(id)},
                               {"title_yomigana", reading},
                               {"artist_name", "The Ensemble " + std::to_string(id % 97)},
                               {"artist_yomigana", reading}}),
                          charts);
}

class FullDatabase {
public:
    FullDatabase() {
        std::string musics;
        for (int id = 0; id < gamedata::kMusicIdCount; ++id)
            musics += MakeMusic(id);
        // Written before the registry is created, so that the songs are there to be loaded.
        m_sandbox.Put("/vudo/others/music_db.xml", Xml({{"mdb", musics}}));
        CreateGameDataRegistry();
        gamedata::GetPlayerInfo().hasCard = true;
        // Clears the lock flags of each chart, so that no lock can keep a song out of the results.
        for (ChartRecord& record : gamedata::GameData<CMusicRecordGameData>().GetChartRecords())
            record.lockFlags = 0;
    }
    // The registry goes while the sandbox and the log still exist, as members are destroyed after
    // this body.
    ~FullDatabase() { gamedata::DestroyGameDataRegistry(); }

private:
    test::Sandbox m_sandbox{test::Sandbox::Data::Built};
    test::LogCapture m_log;
};

/// Two words, one in kana that matches readings and one latin that matches titles.
void SearchFullDatabase(benchmark::State& state) {
    const FullDatabase database;
    const std::string word = std::string("かぜ"_sjis) + " EVENING";
    // Without this check, a database that stayed empty would pass for a very fast search.
    if (SearchMusic("EVENING", {}).empty())
        state.SkipWithError("the database did not load");
    std::size_t hits = 0;
    for (auto _ : state) {
        const std::vector<MusicSearchResult> results = SearchMusic(word, {});
        hits = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}

}  // namespace

// Manual time makes the reported figure the one given to SetIterationTime. A fixed count keeps the
// library from calling the function several times to find one, each time with a new start of the
// game.
BENCHMARK(PagesInPlay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
// The fixed count likewise spares building the full database again for trial runs.
BENCHMARK(SearchFullDatabase)->Unit(benchmark::kMillisecond)->Iterations(50);
