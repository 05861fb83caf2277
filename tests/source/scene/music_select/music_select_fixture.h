/*
 * Gives the music select tests a small music database and a listener that stands in for the views.
 * A test joins the strings from Music and passes them to Start, which boots the game data with
 * them; after that Record reaches the chart records for changes. RecordingEvents only notes the
 * model's requests and carries none of them out.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gamedata/events/event_defaults.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "scene/music_select/model/music_list_model.h"
#include "tests/support/game_data_fixture.h"

namespace test {

/// A music database of the test's own, with the game's tables.
class MusicSelectTest : public GameDataTest {
public:
    /// Levels as the player sees them, 0 for no chart; `limited` 3 is open, 2 locked. The reading is code page 932.
    static std::string Music(int id, const std::string& reading, std::vector<int> levels, int limited = 3,
                             std::uint32_t date = 20200101, int maxExScore = 0) {
        // The position is the chart number that the tests use, so `levels` may have five entries
        // at most.
        constexpr const char* kSlots[] = {"novice", "advanced", "exhaust", "orvelle", "maximum"};
        std::string charts;
        for (std::size_t slot = 0; slot < levels.size(); ++slot) {
            // A 0 leaves its slot out without moving the later ones: {0, 3} gives ADVANCED at
            // level 3 and no NOVICE.
            if (levels[slot] > 0)
                charts +=
                    Xml(kSlots[slot],
                        {{"difnum", levels[slot]}, {"limited", limited}, {"price", -1}, {"max_exscore", maxExScore}});
        }
        return MusicXml(id,
                        Xml({{"title_name", "Song " + std::to_string(id)},
                             {"title_yomigana", reading},
                             {"artist_name", "Artist"},
                             {"artist_yomigana", reading},
                             {"distribution_date", date},
                             {"version", 6},
                             {"orv_ver", 2}}),
                        charts);
    }

protected:
    MusicSelectTest() : GameDataTest(Sandbox::Data::Built) {}

    // The event parameters are reset after the boot, so a test that needs its own has to add them
    // after this call.
    void Start(const std::string& musics) const {
        BootWithMusics(musics);
        ResetEventParamsToDefaults();
    }

    // Returns the live record, so that what a test writes is what the code under test reads. Start
    // has to come first, as the records belong to the booted data.
    static ChartRecord& Record(int musicId, int chart) {
        return *gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
    }
};

/// Records what the model asks of its views.
class RecordingEvents : public MusicSelect::IMusicListEvents {
public:
    void ShowChartInfo(const MusicSelect::ChartSelection& chart, bool) override { shown = chart; }
    void SetInfoVisible(bool visible) override { infoVisible = visible; }
    void SetInfoRestricted(bool) override {}
    void RequestPreview(const MusicSelect::ChartSelection& chart) override { previews.push_back(chart); }
    // The state is noted but not entered, which is why the tests call SetListState themselves.
    void RequestState(MusicSelect::ListState state, MusicSelect::ListState after) override {
        states.emplace_back(state, after);
    }
    void PlaySound(int bank, int sound) override { sounds.emplace_back(bank, sound); }
    void RefreshSubMonitorPage() override { ++pageRefreshes; }

    // Keeps only the last chart shown, while the lists below keep every request in order.
    MusicSelect::ChartSelection shown;
    bool infoVisible = false;
    std::vector<MusicSelect::ChartSelection> previews;
    std::vector<std::pair<MusicSelect::ListState, MusicSelect::ListState>> states;
    std::vector<std::pair<int, int>> sounds;
    int pageRefreshes = 0;
};

}  // namespace test
