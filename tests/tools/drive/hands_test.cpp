// The scenarios' hands on every chart of the data set, through the board drivers of both cabinets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "chart/model/fumen_data.h"
#include "game/core/playback/lane_converter.h"
#include "game/world/world_desc.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/registry.h"
#include "tests/support/play_rig.h"
#include "tests/support/sandbox.h"
#include "tools/drive/steps/hand_moves.h"

namespace {

// How far ahead of the game's time a move is handed over; it carries its own time, so being early
// doesn't shift it.
constexpr float kLookAheadSeconds = 0.1f;
constexpr float kAfterTheEndSeconds = 1.0f;

/// The music ids of the data set, from its folders' names.
std::vector<int> ListMusics() {
    std::vector<int> ids;
    for (const auto& folder : std::filesystem::directory_iterator(test::CheckoutFolder() / "content/music")) {
        const std::string name = folder.path().filename().string();
        // Only folders whose names begin with a digit count, and stoi stops at the first character
        // that is no digit: "87_name" gives 87.
        if (folder.is_directory() && !name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
            ids.push_back(std::stoi(name));
    }
    // A directory is listed in no particular order; sorting keeps the order of the tests the same
    // from run to run.
    std::ranges::sort(ids);
    return ids;
}

class Hands : public testing::TestWithParam<std::tuple<test::Board, int>> {
protected:
    Hands() { CreateGameDataRegistry(); }
    ~Hands() override { gamedata::DestroyGameDataRegistry(); }

    /// The score of a play that follows the plan, moving each hand a little ahead of its time as the step does.
    static std::int32_t PlayAlong(test::Board board, const Game::IFumenData& chart) {
        test::PlayRig rig(board);
        const Game::LaneConverter lanes;
        std::vector<drive::HandMove> moves = drive::PlanHandMoves(chart, lanes);
        // With the earliest move at the back, each one made can be taken off by pop_back.
        std::ranges::reverse(moves);
        rig.Start(chart, &lanes);
        // With a judge offset of 0.02 s, a move planned for 5.00 s is made for 4.98 s, and handed
        // over once the game's time passes 4.88 s.
        const float shift = -rig.context->GetOffsetParams()->judgeOffset;
        while (rig.gameTimer->GetTime() < chart.GetEndTime() + kAfterTheEndSeconds) {
            // The moment on the system's clock at which the game's time was zero, worked out anew
            // each round so that moves follow the game's timer.
            const zel::Duration origin = zel::Now() - Game::ToDuration(rig.gameTimer->GetTime());
            const float horizon = rig.gameTimer->GetTime() + kLookAheadSeconds;
            // Hands over every move that is due, before the frames below run.
            for (; !moves.empty() && moves.back().time + shift < horizon; moves.pop_back())
                moves.back().make(origin + Game::ToDuration(moves.back().time + shift));
            rig.RunFrames();
            rig.PlayFrame();
        }
        return rig.scorer->GetLatest().score;
    }

private:
    // As a member it's set up before the constructor's body creates the registry, and goes only
    // after the destructor has destroyed it.
    test::Sandbox m_sandbox{test::Sandbox::Data::Built};
};

TEST_P(Hands, ScoreThePerfectMarkOnEveryChart) {
    const auto [board, musicId] = GetParam();
    std::vector<std::string> paths;
    // The tutorial's chart has a fixed path; other musics give one path for each slot with a valid
    // level. An id that the music list lacks leaves no paths and fails below.
    if (musicId == gamedata::kTutorialMusicId)
        paths.push_back(Game::kTutorialChartPath);
    else if (const MusicInfoEntry* music = gamedata::GameData<CMusicInfoGameData>().FindMusic(musicId)) {
        for (int slot = 0; slot < gamedata::kChartCount; ++slot) {
            if (gamedata::IsChartLevel(music->level[slot]))
                paths.push_back(GetMusicChartPath(*music, slot));
        }
    }
    ASSERT_FALSE(paths.empty()) << musicId;
    for (const std::string& path : paths) {
        const auto chart = Game::LoadFumenData(path);
        ASSERT_TRUE(chart) << path;
        // Each chart is played on a new rig, so no score carries over.
        EXPECT_EQ(PlayAlong(board, *chart), 10'000'000) << path;
    }
}

std::string NameOf(const testing::TestParamInfo<Hands::ParamType>& info) {
    const auto [board, musicId] = info.param;
    return (board == test::Board::Qxr ? "Qxr" : "Wlk") + std::to_string(musicId);
}

// Each music runs once on each board, under names such as Qxr87 and Wlk87.
INSTANTIATE_TEST_SUITE_P(DataSet, Hands,
                         testing::Combine(testing::Values(test::Board::Qxr, test::Board::Wlk),
                                          testing::ValuesIn(ListMusics())),
                         NameOf);

}  // namespace
