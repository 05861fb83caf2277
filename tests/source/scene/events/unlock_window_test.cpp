/*
 * Checks how pages of an announcement window are loaded, queued, shown and closed without input.
 * The two fixtures differ in what stands ready before a test body: UnlockWindow loads four
 * packages and makes a window from them, while UnlockWindowPackages starts from an empty list, so
 * that a test can see packages appear. Tests then follow one of two paths: they push requests and
 * step frames until the window is idle, or they hand it rewards and read the queue without
 * stepping a frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <variant>
#include <vector>

#include "framework/frame_time.h"
#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "host/zel/thread.h"
#include "host/zel/time.h"
#include "qz2d/packages/package_catalogue.h"
#include "scene/events/adventure/unlock_window.h"
#include "tests/support/package_stage.h"
#include "ui/adventure/adventure_character.h"
#include "ui/adventure/mission_window.h"

// The announcement window with its real layouts, stepped a frame at a time.

namespace {

using namespace PawletAdventure;

// Bounds RunToIdle so that a window that stays busy cannot hang the test; at 60 frames a second
// this is over five minutes.
constexpr int kMostFrames = 20000;
constexpr int kMusicSelectPackage = 36;
constexpr double kFrameMs = 1000.0 / 60.0;

class UnlockWindow : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        // A fatal failure inside LoadPackages leaves only that function, so it has to be asked for
        // here; otherwise the window would be made without its packages.
        LoadPackages({390, 179, 397, 398});
        if (!HasFatalFailure())
            window = std::make_unique<PawletAdventureUnlockWindow>(33);
    }

    void TearDown() override {
        // The window has to go before the stage is torn down. As a member it would otherwise live
        // until the fixture is destroyed, which comes after TearDown.
        window.reset();
        PackageStage::TearDown();
    }

    /// Opens it and runs it until it is idle again; gives the frames that each page waited for.
    std::vector<int> RunToIdle() {
        // Requests are pushed before this call, so that the window opens with its queue filled.
        window->Open();
        std::vector<int> waits;
        int frames = 0;
        bool waiting = false;
        // The body runs at least three times, even for a window that is idle at once: the
        // condition sees frames as 0, 1 and then 2. This gives an opened window time to leave its
        // idle state.
        do {
            // The sleep comes before the measurement, so that the delta covers a frame period by
            // the time Update runs.
            zel::SleepFor(framework::GetDisplayFramePeriod());
            framework::MeasureFrameDelta();
            window->Update();
            window->Draw();
            Advance();
            // A new count starts only where waiting turns from false to true. Two pages are thus
            // told apart by at least one frame between them that does not wait.
            if (window->IsWaiting() && !waiting)
                waits.push_back(0);
            // The frame that starts a count is counted too, so an entry is at least 1.
            if (window->IsWaiting())
                ++waits.back();
            waiting = window->IsWaiting();
        } while ((!window->IsIdle() || frames < 2) && ++frames < kMostFrames);
        return waits;
    }

    std::unique_ptr<PawletAdventureUnlockWindow> window;
};

class UnlockWindowPackages : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({});
    }
};

TEST_F(UnlockWindowPackages, LoadedAheadOnALoadThreadTheyAreTheOnesThatTheWindowIsMadeFrom) {
    // Without this check, a package left loaded beforehand would make the later lookups pass for
    // nothing.
    ASSERT_EQ(FindIfsFileData(390), nullptr);
    zel::Thread load("scene load", [] { PawletAdventureUnlockWindow::LoadPackages(); });
    load.Join();
    // The address is kept to be compared after a window has been made: the same address shows that
    // the constructor used the package already held and did not replace it.
    const QZ2D::CFileData* window = FindIfsFileData(390);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(FindIfsFileData(179), nullptr) << "the level panels";
    const PawletAdventureUnlockWindow made(33);
    EXPECT_EQ(FindIfsFileData(390), window) << "not loaded again";
}

TEST_F(UnlockWindowPackages, ACharactersPackagesLoadedAheadOnALoadThreadAreItsOwnAndTheCommonOne) {
    const CharacterPackageIds packages = GetCharacterPackageIds(1);
    ASSERT_EQ(FindIfsFileData(packages.character), nullptr);
    zel::Thread load("scene load", [] { PawletAdventureCharacter::LoadPackages(1); });
    load.Join();
    EXPECT_NE(FindIfsFileData(packages.common), nullptr);
    EXPECT_NE(FindIfsFileData(packages.character), nullptr);
    EXPECT_EQ(FindIfsFileData(GetCharacterPackageIds(2).character), nullptr) << "only the character's own";
}

// Music select loads them so, and the window that it makes as its load ends finds them held.
TEST_F(UnlockWindowPackages, TheMissionWindowsCharacterPackagesLoadedOnALoadThreadAreTheOnesItIsMadeWith) {
    // This LoadPackages takes no character, so the expected ids come from the selected one.
    const CharacterPackageIds packages = GetCharacterPackageIds(GetSelectedCharacter());
    ASSERT_EQ(FindIfsFileData(packages.character), nullptr);
    zel::Thread load("scene load", [] { PawAdvMissionForMusicSelect::LoadPackages(); });
    load.Join();
    const QZ2D::CFileData* common = FindIfsFileData(packages.common);
    const QZ2D::CFileData* character = FindIfsFileData(packages.character);
    ASSERT_NE(common, nullptr);
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(GraphicUtility::LoadIfs(kMusicSelectPackage));
    const PawAdvMissionForMusicSelect window(55);
    EXPECT_EQ(FindIfsFileData(packages.common), common) << "not loaded again";
    EXPECT_EQ(FindIfsFileData(packages.character), character);
}

TEST_F(UnlockWindow, SevenNewMapsArePagesOfThreeThreeAndOneThatCloseByThemselves) {
    window->PushRequest(MapsPage{{2, 3, 4}});
    window->PushRequest(MapsPage{{5, 6, 7}});
    window->PushRequest(MapsPage{{8}});
    const std::vector<int> waits = RunToIdle();
    ASSERT_EQ(waits.size(), 3u);
    for (const int frames : waits) {
        // Waits are counted in frames and compared as time. The limits allow one frame too few and
        // two too many, because a page's start and end are seen only once a frame.
        const double ms = frames * kFrameMs;
        EXPECT_GE(ms, PawletAdventureUnlockWindow::kAutoCloseMs - kFrameMs);
        EXPECT_LE(ms, PawletAdventureUnlockWindow::kAutoCloseMs + 2 * kFrameMs);
    }
}

TEST_F(UnlockWindow, ARewardWithoutAPageIsDroppedAndTheNextOneShows) {
    window->PushRequest(TrackPage{999999, {0}});
    window->PushRequest(std::monostate{});
    window->PushRequest(CharactersPage{{2}});
    // One wait for three requests shows that the first two were passed over without a page; the
    // empty queue below shows that they were also taken off it.
    EXPECT_EQ(RunToIdle().size(), 1u) << "an unknown music and an empty request give no page";
    EXPECT_EQ(window->GetQueuedCount(), 0u);
}

/// The charts of every queued track page, in queue order.
std::vector<std::set<int>> QueuedTrackCharts(const PawletAdventureUnlockWindow& window) {
    std::vector<std::set<int>> pages;
    for (const PawAdvUnlockRequest& request : window.GetQueue()) {
        // Requests of other kinds are passed over, so the result can be shorter than the queue.
        if (const TrackPage* page = std::get_if<TrackPage>(&request))
            pages.push_back(page->charts);
    }
    return pages;
}

TEST_F(UnlockWindow, ChartsAreCutIntoPagesOfFour) {
    // The last value is a mask with a bit for each chart: 0x1f sets bits 0 to 4, which stand for
    // charts 0 to 4.
    window->AddReward({gamedata::ItemType::Music, 1025, 0x1f});
    EXPECT_EQ(window->GetQueuedCount(), 2u) << "five charts: four on a page, then one";
    EXPECT_EQ(QueuedTrackCharts(*window), (std::vector<std::set<int>>{{0, 1, 2, 3}, {4}}));
    window->AddReward({gamedata::ItemType::AppealCard, 4001, 0});
    window->AddReward({gamedata::ItemType::Achievement, 774, 0});
    window->AddReward({gamedata::ItemType::Crew, 3, 0});
    // The queue held two pages before; the card and the achievement add one each.
    EXPECT_EQ(window->GetQueuedCount(), 4u) << "a crew gives no page";
}

// A chart with a title of its own is shown on a page apart, after the ordinary ones, so that the page can bear its
// title; a page never holds more than four charts, nor an empty one.
TEST_F(UnlockWindow, ChartsWithATitleOfTheirOwnGoOnPagesApart) {
    // Chart 3 of music 26 has its own title. So 0x1f gives a page of 0, 1, 2 and 4 and then one of
    // 3 alone, while the same mask on music 1025 is cut after its fourth chart.
    const struct {
        int musicId;
        std::uint32_t charts;
        std::vector<std::set<int>> pages;
    } cases[] = {
        {1025, 0x0f, {{0, 1, 2, 3}}},
        {1025, 0x17, {{0, 1, 2, 4}}},
        {1025, 0x00, {}},
        {26, 0x1f, {{0, 1, 2, 4}, {3}}},
        {26, 0x08, {{3}}},
        {26, 0x07, {{0, 1, 2}}},
        {1025, 0x3f, {{0, 1, 2, 3}, {4}}},  // a bit above the five charts is no chart
    };
    for (const auto& [musicId, charts, pages] : cases) {
        // Each case has a window of its own, so that its queue starts empty.
        PawletAdventureUnlockWindow made(33);
        made.AddReward({gamedata::ItemType::Music, musicId, charts});
        EXPECT_EQ(QueuedTrackCharts(made), pages) << musicId << " " << charts;
        // The list above leaves out pages of other kinds; comparing the whole count shows that
        // there are none.
        EXPECT_EQ(made.GetQueuedCount(), pages.size());
    }
}

}  // namespace
