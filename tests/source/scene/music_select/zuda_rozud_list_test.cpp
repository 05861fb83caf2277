/*
 * Drives the ZudaRozud list of music select with its real packages and reads back both its answers
 * and the clips it shows. The list is set up with a folder, then run frame by frame with Update
 * and Advance until it accepts a choice; from there the tests move the cursor, change difficulty
 * or rank, and open the rank window. Input is refused while the list is idle or that window is
 * opening, so tests wait for the right state before they turn a knob.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gamedata/music/music_ids.h"
#include "scene/music_select/zuda_rozud_list.h"
#include "tests/source/scene/music_select/package_stage.h"

namespace MusicSelectComponent {
namespace {

/// The list loads its course's packages itself.
constexpr int kNoPackages[] = {0};
/// The first course's folder: entries 1 to 7, of which 3 needs 1 and 2.
constexpr int kFirstCourseFolder = 127;
constexpr int kNotACourseFolder = 1;
// An upper limit on the wait, so that a list which never opens fails the test instead of hanging
// it.
constexpr int kFramesToOpen = 600;

class ZudaRozudPanel : public test::MusicSelectPackageStage {
protected:
    // An array cannot have zero elements, so kNoPackages holds one and the span passes none of
    // them on.
    ZudaRozudPanel() : MusicSelectPackageStage(std::span(kNoPackages).first(0)) {}

    // The list is created once the stage stands, and TearDown releases it before the stage is
    // taken down.
    void SetUp() override {
        MusicSelectPackageStage::SetUp();
        ASSERT_TRUE(m_list.Create());
    }
    void TearDown() override {
        m_list.Release();
        MusicSelectPackageStage::TearDown();
    }

    /// Runs the list's frames until the player may choose, or the condition holds.
    template <typename Done>
    bool RunUntil(Done done) {
        // The condition is tested before each frame, so one that already holds costs no frame; the
        // test after the loop covers the state left by the last Advance.
        for (int frame = 0; frame < kFramesToOpen; ++frame) {
            if (done())
                return true;
            m_list.Update();
            Advance();
        }
        return done();
    }
    bool OpenFirstCourse() {
        // The last argument is false to play the list in; with true the course is only prepared
        // and an idle list stays idle.
        m_list.Setup(kFirstCourseFolder, gamedata::kChartNovice, false);
        return RunUntil([this] { return m_list.IsChoosing(); });
    }

    /// Where the carousel's cursor clip stands: "rest", "next" or "back", with its frame.
    static std::string Carousel() {
        const QZ2D::CMovieClip cursor = test::FindShownClip("sel_all", "content_usr/cursor_usr");
        if (!cursor.IsBound())
            return "none";
        const auto frame = cursor.GetCurrentFrame();
        // A label counts as reached from its frame onwards. The test for "back" therefore has to
        // come before "next", as frames past "back" would also match "next". A label the clip
        // lacks is never reached.
        const auto reached = [&](const char* label) {
            const auto at = cursor.FindLabelFrame(label);
            return at && frame >= *at;
        };
        return std::string(reached("back") ? "back" : reached("next") ? "next" : "rest") + " " + std::to_string(frame);
    }

    /// Whether the clip of a shown layer has just been sent to the label: "playing" or "stopped" there, else
    /// "elsewhere".
    static std::string At(const char* symbol, const char* path, const char* label) {
        const QZ2D::CMovieClip clip = test::FindShownClip(symbol, path);
        // An unbound clip or an unknown label ends up as "elsewhere" rather than as a failure of
        // its own.
        const auto at = clip.IsBound() ? clip.FindLabelFrame(label) : std::nullopt;
        if (!at || clip.GetCurrentFrame() != *at)
            return "elsewhere";
        return clip.IsPlaying() ? "playing" : "stopped";
    }

    CZudaRozudList m_list;
};

TEST_F(ZudaRozudPanel, TakesNoInputWhileIdleOrWithoutAnEntry) {
    EXPECT_FALSE(m_list.MoveCursor(1));
    EXPECT_FALSE(m_list.ChangeDifficulty(1));
    EXPECT_FALSE(m_list.ChangeRank(-1));

    m_list.Setup(kFirstCourseFolder, gamedata::kChartNovice, true);
    ASSERT_TRUE(m_list.IsIdle());
    EXPECT_FALSE(m_list.MoveCursor(1)) << "a course prepared without playing in";
    EXPECT_FALSE(m_list.ChangeDifficulty(1));
    EXPECT_FALSE(m_list.ChangeRank(-1));
    EXPECT_EQ(m_list.GetDifficulty(), gamedata::kChartNovice);

    ASSERT_TRUE(OpenFirstCourse());
    // The list is already open, so this Setup leaves it choosing but without entries. The refusals
    // below thus come from the empty course and not from the idle state tested above.
    m_list.Setup(kNotACourseFolder, gamedata::kChartNovice, true);
    ASSERT_TRUE(m_list.IsChoosing());
    EXPECT_FALSE(m_list.MoveCursor(1)) << "a folder that is no course";
    EXPECT_FALSE(m_list.ChangeDifficulty(1));
    EXPECT_FALSE(m_list.ChangeRank(-1));
    EXPECT_EQ(m_list.GetDifficulty(), gamedata::kChartNovice);
    EXPECT_EQ(m_list.GetRank(), MusicSelect::kHighestZudaRozudRank);
    EXPECT_EQ(m_list.GetSelection().musicId, gamedata::kNoMusic);
}

// Only a move of the cursor steps the carousel; a change of difficulty and the time-up's return to the last open
// entry redraw it where it stands.
TEST_F(ZudaRozudPanel, TheCarouselStepsOnlyWithTheCursor) {
    ASSERT_TRUE(OpenFirstCourse());
    // The string includes the frame number, so comparing it whole shows even a single frame of
    // movement.
    const std::string atRest = Carousel();
    ASSERT_EQ(atRest.substr(0, 4), "rest");
    ASSERT_TRUE(m_list.ChangeDifficulty(1));
    EXPECT_EQ(Carousel(), atRest);
    ASSERT_TRUE(m_list.ChangeDifficulty(-1));

    ASSERT_TRUE(m_list.MoveCursor(1));
    EXPECT_EQ(Carousel().substr(0, 4), "next");
    ASSERT_TRUE(m_list.MoveCursor(1));
    // Two steps from entry 1 reach entry 3, which is closed because nothing has been won.
    ASSERT_EQ(m_list.GetCurrentEntry(), 3);
    ASSERT_FALSE(m_list.OpenRankWindow(false)) << "a closed entry";
    // One frame passes so that the step is under way; a redraw that started it again would then
    // show up as a different frame.
    m_list.Update();
    Advance();
    const std::string stepped = Carousel();
    // With true, as at the time-up, a closed entry does not refuse the window; the cursor goes
    // back from 3 to 2 instead.
    ASSERT_TRUE(m_list.OpenRankWindow(true));
    EXPECT_EQ(Carousel(), stepped);
    EXPECT_EQ(m_list.GetCurrentEntry(), 2) << "the last open entry";

    m_list.Update();
    EXPECT_FALSE(m_list.MoveCursor(1)) << "while the rank window opens";
    ASSERT_TRUE(RunUntil([this] { return m_list.IsChoosingRank(); }));
    ASSERT_TRUE(m_list.MoveCursor(-1));
    EXPECT_EQ(Carousel().substr(0, 4), "back");
    EXPECT_EQ(m_list.GetCurrentEntry(), 1);
}

TEST_F(ZudaRozudPanel, EachKnobPlaysItsStepAndSaysWhetherItChangedAnything) {
    // These paths lead to nested clips inside the shown symbols; the label of a difficulty step
    // names the slot left and the slot reached.
    constexpr char kDiffCursor[] = "content_usr/music_info_usr/music_status_usr/status_diff_usr/diff_cursor_usr";
    constexpr char kRank[] = "hexa_rank_sel_usr/hexa_rank_usr";
    ASSERT_TRUE(OpenFirstCourse());
    EXPECT_FALSE(m_list.ChangeDifficulty(-1)) << "below NOV";
    EXPECT_TRUE(m_list.ChangeDifficulty(1));
    EXPECT_EQ(At("sel_all", kDiffCursor, "nov_to_adv"), "playing");
    EXPECT_TRUE(m_list.ChangeDifficulty(-1));
    EXPECT_EQ(At("sel_all", kDiffCursor, "adv_to_nov"), "playing");

    ASSERT_TRUE(m_list.OpenRankWindow(false));
    m_list.Update();
    // Even the forced call is refused while the window is still opening.
    EXPECT_FALSE(m_list.OpenRankWindow(true)) << "while it opens";
    ASSERT_TRUE(RunUntil([this] { return m_list.IsChoosingRank(); }));
    EXPECT_FALSE(m_list.ChangeRank(1)) << "above the highest";
    EXPECT_TRUE(m_list.ChangeRank(-1));
    EXPECT_EQ(m_list.GetRank(), MusicSelect::kHighestZudaRozudRank - 1);
    // A rank may be a stopped frame, so being at the label is enough here, whether the clip plays
    // or not.
    EXPECT_NE(At("window_hexa_rank", kRank, "r_4"), "elsewhere") << "each rank is a still of its own";

    // Closing is not immediate: the window plays its "out" label first, and choosing an entry is
    // possible again only after some frames. The lowered rank survives it, which is why one step
    // up below reaches the highest again.
    m_list.CloseRankWindow();
    EXPECT_EQ(At("window_hexa_rank", "/", "out"), "playing");
    ASSERT_TRUE(RunUntil([this] { return m_list.IsChoosing(); }));
    EXPECT_TRUE(m_list.ChangeRank(1)) << "while choosing the entry";
    EXPECT_EQ(m_list.GetRank(), MusicSelect::kHighestZudaRozudRank);
}

}  // namespace
}  // namespace MusicSelectComponent
