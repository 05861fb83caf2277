// The music list of music select with the full music data: 3072 musics of five charts, every chart open.

#include <benchmark/benchmark.h>

#include "gamedata/credit_state.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "platform/config.h"
#include "scene/music_select/load_preparation.h"
#include "scene/music_select/model/music_list_model.h"
#include "scene/music_select/model/sort_orders.h"
#include "scene/music_select/music_list.h"
#include "tests/support/game_data_fixture.h"

namespace {

using MusicSelect::ListState;
using test::Xml;

std::string MakeMusic(int id) {
    // Readings spread over the kana rows and the latin letters, so that the title sort has groups to make.
    const char reading[] = {static_cast<char>(0xB1 + id % 45), static_cast<char>('A' + id % 26), 0};
    std::string charts;
    for (const char* slot : {"novice", "advanced", "exhaust", "orvelle", "maximum"})
        charts += Xml(slot, {{"difnum", 1 + id % 20}, {"limited", 3}, {"price", -1}, {"max_exscore", 4000}});
    return test::MusicXml(id,
                          Xml({{"title_name", "A title of the usual length " + std::to_string(id)},
                               {"title_yomigana", reading},
                               {"artist_name", "An artist"},
                               {"artist_yomigana", reading},
                               {"distribution_date", 20120101 + (id % 13) * 10000 + (id % 12) * 100},
                               {"genre", 1 << (id % 9)},
                               {"version", 1 + id % 6},
                               {"orv_ver", 2}}),
                          charts);
}

class NoViews final : public MusicSelect::IMusicListEvents {
public:
    void ShowChartInfo(const MusicSelect::ChartSelection&, bool) override {}
    void SetInfoVisible(bool) override {}
    void SetInfoRestricted(bool) override {}
    void RequestPreview(const MusicSelect::ChartSelection&) override {}
    void RequestState(ListState, ListState) override {}
    void PlaySound(int, int) override {}
    void RefreshSubMonitorPage() override {}
};

class FullList {
public:
    FullList() {
        std::string musics;
        for (int id = 0; id < gamedata::kMusicIdCount; ++id)
            musics += MakeMusic(id);
        m_sandbox.Put("/vudo/others/music_db.xml", Xml({{"mdb", musics}}));
        CreateGameDataRegistry();
        gamedata::GetPlayerInfo().hasCard = true;
        // A standard start on the larger cabinet offers all eight sorts.
        GetApplicationConfig().SetString("AppMode", "WLK");
        gamedata::GetCreditState().startType = gamedata::StartType::Standard;
        std::uint32_t score = 0;
        for (ChartRecord& record : gamedata::GameData<CMusicRecordGameData>().GetChartRecords()) {
            record.lockFlags = 0;
            record.score1 = (score += 7919) % 10'000'000;
            record.exScore1 = score % 4001;
            record.clear1 = static_cast<gamedata::ClearType>(score % 6);
            record.grade1 = static_cast<gamedata::ScoreGrade>(score % 11);
        }
    }
    ~FullList() {
        gamedata::DestroyGameDataRegistry();
        GetApplicationConfig().SetString("AppMode", "QXR");
        gamedata::GetCreditState() = {};
    }

    /// The list as it stands after its in state: built and taking input.
    void Open(MusicSelect::MusicListModel& model) const {
        model.CreateModel(0, 1, false);
        Show(model);
    }
    /// The same, with the top folder open: 3072 music panels.
    void OpenTopFolder(MusicSelect::MusicListModel& model) const {
        Open(model);
        model.ToggleFolder();
        Show(model);
    }
    static void Show(MusicSelect::MusicListModel& model) {
        model.SetListState(ListState::In);
        model.PrepareRebuild();
        model.BuildPanels();
        model.SetListState(ListState::Main);
    }

private:
    test::Sandbox m_sandbox{test::Sandbox::Data::Built};
    test::LogCapture m_log;
};

/// The first Create of a visit: the start chart, every folder's statistics, the first build; part of the scene's
/// opening, which may take 500 ms.
void CreateList(benchmark::State& state) {
    const FullList list;
    NoViews views;
    for (auto _ : state) {
        MusicSelect::MusicListModel model(views);
        list.Open(model);
    }
}
BENCHMARK(CreateList)->Unit(benchmark::kMillisecond);

/// The load thread's work on the records when the scene opens: the credit's unlocks and every chart's lock flags.
/// With the list's first Create it is what the opening takes besides loading the packages.
void PrepareRecords(benchmark::State& state) {
    const FullList list;
    for (auto _ : state)
        scene::PrepareMusicSelectRecords();
}
BENCHMARK(PrepareRecords)->Unit(benchmark::kMillisecond);

/// The frame in which the top folder opens and shows its 3072 panels.
void OpenTopFolder(benchmark::State& state) {
    const FullList list;
    NoViews views;
    MusicSelect::MusicListModel model(views);
    list.Open(model);
    for (auto _ : state) {
        model.ToggleFolder();
        FullList::Show(model);
        state.PauseTiming();
        model.CloseFolder();
        FullList::Show(model);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenTopFolder)->Unit(benchmark::kMillisecond);

/// The frame in which an open folder of 3072 musics is built anew with one of the sorts.
void SortTopFolder(benchmark::State& state) {
    const FullList list;
    NoViews views;
    MusicSelect::MusicListModel model(views);
    list.OpenTopFolder(model);
    model.SetSortIfAllowed(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        FullList::Show(model);
}
BENCHMARK(SortTopFolder)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

/// A frame of fast scrolling: three panels on, the followers, and the 13 visible slots.
void ScrollFast(benchmark::State& state) {
    const FullList list;
    NoViews views;
    MusicSelect::MusicListModel model(views);
    list.OpenTopFolder(model);
    for (auto _ : state) {
        model.MoveCursor(3, false);
        model.CursorFollower().Step();
        model.PositionFollower().Step();
        benchmark::DoNotOptimize(MusicSelectComponent::BuildViewEntries(model.GetPanels(), model.GetPositionCount(),
                                                                        model.PositionFollower().value));
        model.RunPendingStatistics();
    }
}
BENCHMARK(ScrollFast)->Unit(benchmark::kMicrosecond);

}  // namespace
