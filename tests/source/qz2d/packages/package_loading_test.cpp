/*
 * Drives the package loader, a thread that reads and releases packages on behalf of owners,
 * through the GraphicUtility functions that scenes call. A package is held once per owner, however
 * often that owner asks, and goes when its last owner lets go. Most tests run on a stepped clock,
 * so that equal times before and after a call prove that it did not wait. Tests that need the
 * releaser and the loader to overlap stop the loader, drop that clock and start the loader again.
 * ReadHold and a blocking keep-alive are the two ways used to keep the loader busy.
 */
#include "qz2d/packages/package_loading.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

#include "host/vem/vem.h"
#include "host/zel/fs.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/thread_loader.h"
#include "qz2d/render/player_callbacks.h"
#include "qz2d/render/texture_registry.h"
#include "tests/support/layer_stage.h"

using namespace GraphicUtility;
using QZ2D::FindFileData;

namespace {

// Two owners to tell apart. SetUp makes kTitle the current scene, so a load that names no owner is
// counted as its own.
constexpr OwnerKey kTitle = 7;
constexpr OwnerKey kSelect = 9;
// Rows of the real catalogue.
constexpr int kScenePackage = 36;
constexpr int kTranslatedPackage = 37;
constexpr int kResidentPackage = 324;
/// Long enough for any release that does not wait; a release that waits for the held loader takes all of it.
constexpr std::chrono::seconds kPatience{2};

/// Holds the loader inside the read of the next package that it reads, where that read makes its first texture.
class ReadHold {
public:
    // The callbacks are installed last, once the events are reset and the table is complete, since
    // the loader may call them from then on.
    ReadHold() {
        s_held.Reset();
        s_release.Reset();
        s_callbacks = VEMUTILS::CTexture::Table();
        s_callbacks.createTexture = &CreateHeld;
        vem_utils_set_texture_callbacks(&s_callbacks);
    }
    // The loader is let go first, so that a test that ends early does not leave it waiting; then
    // the usual callbacks come back.
    ~ReadHold() {
        s_release.Set();
        vem_utils_set_texture_callbacks(&VEMUTILS::CTexture::Table());
    }
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;

    static bool WaitUntilHeld() { return s_held.Wait(kPatience); }
    static void Release() { s_release.Set(); }

private:
    // Runs on the loader's thread: it reports that the read has begun, waits to be let go, and
    // then makes the texture as usual, so the held read still succeeds.
    static int CreateHeld(vem::TextureFormat format, int width, int height) {
        s_held.Set();
        s_release.Wait();
        return VEMUTILS::CTexture::Table().createTexture(format, width, height);
    }

    // Static, since the player calls a plain function; a loader that comes late still finds them.
    static inline vem::TextureCallbacks s_callbacks;
    static inline zel::Event s_held;
    static inline zel::Event s_release;
};

/// Runs the release on a thread of its own while the loader is held, and gives its answer if it came within kPatience.
/// One that waits for the loader is let go of with the hold, so that it ends.
std::optional<bool> ReleaseWhileHeld(const std::function<bool()>& release) {
    // Declared before the thread, which uses both by reference: locals are destroyed in reverse
    // order, so the thread goes first.
    zel::Event done;
    bool answer = false;
    const zel::Thread releaser("releaser", [&] {
        answer = release();
        done.Set();
    });
    if (done.Wait(kPatience))
        return answer;
    // No answer means that the release is waiting for the held loader. Returning without this
    // would leave the thread stuck when it is destroyed.
    ReadHold::Release();
    return std::nullopt;
}

class PackageLoading : public test::LayerStage {
protected:
    PackageLoading() : LayerStage(test::Sandbox::Data::Built) {}

    void SetUp() override {
        LayerStage::SetUp();
        test::TestPackage package;
        package.AddImage("dot", gfx::Image(2, 2, gfx::kWhite));
        for (const char* name : {"a.ifs", "b.ifs", "c.ifs", "d.ifs"})
            m_sandbox.Put(std::string("/data/graphics/") + name, package.Archive());
        qz2d::LoadLanguagePacks(platform::RegionCode::A);
        // Set before any test loads something, since loads without an owner are booked on the
        // current scene.
        SetCurrentSceneOwner(kTitle);
        ASSERT_TRUE(StartPackageLoader());
    }

    // Undoes SetUp in reverse: the loader stops before the sandbox and the stage that it reads
    // from are torn down.
    void TearDown() override {
        StopPackageLoader();
        SetCurrentSceneOwner(kCurrentScene);
        LayerStage::TearDown();
    }

    // Returns at once with the request, which can be waited on; its result is null if the load was
    // cancelled.
    static auto Queue(const char* path, int level = qz2d::kIfsGroupScene) {
        return GetGraphicThreadLoader().RequestLoad({InitLoadRequest(path, level, kTitle)});
    }

    // Optional so that a test can return to the real clock by resetting it, which is done while no
    // loader is running.
    std::optional<zel::SteppedClock> m_clock{std::in_place};
};

TEST_F(PackageLoading, APackageStaysUntilItsLastOwnerReleasesIt) {
    const QZ2D::CFileData* package = LoadIfsByPath("a.ifs", qz2d::kIfsGroupScene);
    ASSERT_TRUE(package);
    const auto before = zel::Now();
    EXPECT_EQ(LoadIfsByPath("a.ifs", qz2d::kIfsGroupScene, kSelect), package);
    EXPECT_EQ(LoadIfsByPath("a.ifs", qz2d::kIfsGroupScene), package);
    EXPECT_EQ(zel::Now(), before);
    // Three loads but two owners: kSelect's is logged as shared and counted, while kTitle's second
    // is logged as existing and adds nothing.
    EXPECT_EQ(package->GetLoadCount(), 2);
    EXPECT_TRUE(m_log.Contains("LoadingIFS shared @Thread: a.ifs"));
    EXPECT_TRUE(m_log.Contains("LoadingIFS exists @Thread: a.ifs"));

    EXPECT_TRUE(ReleaseIfsOfOwner(kTitle));
    // The owner had one hold despite its two loads, so a second release finds nothing.
    EXPECT_FALSE(ReleaseIfsOfOwner(kTitle));
    EXPECT_EQ(GetGraphicThreadLoader().FindLoadedAnyOwner("a.ifs"), package);
    EXPECT_TRUE(package->IsLoaded());
    EXPECT_TRUE(ReleaseIfsOfOwner(kSelect));
    EXPECT_FALSE(FindFileData("a.ifs"));
}

TEST_F(PackageLoading, ALoadQueuedTwiceIsHeldOnce) {
    Queue("a.ifs");
    const auto second = Queue("a.ifs");
    second->Wait();
    EXPECT_EQ(second->GetResult()->GetLoadCount(), 1);
    const auto release = GetGraphicThreadLoader().RequestRelease({"a.ifs", kTitle});
    release->Wait();
    EXPECT_TRUE(release->GetResult());
    EXPECT_FALSE(FindFileData("a.ifs"));
}

TEST_F(PackageLoading, WhatCannotBeLoadedAnswersNull) {
    const auto before = zel::Now();
    EXPECT_FALSE(LoadIfsByPath("none.ifs", qz2d::kIfsGroupScene));
    EXPECT_FALSE(AddLoadBuff(InitLoadRequest("none.ifs", qz2d::kIfsGroupScene, kTitle), true));
    EXPECT_FALSE(LoadIfs(qz2d::kIfsResourceCount));
    EXPECT_EQ(zel::Now(), before);

    m_sandbox.Put("/data/graphics/damaged.ifs", "no archive");
    EXPECT_FALSE(LoadIfsByPath("damaged.ifs", qz2d::kIfsGroupScene));
    // The row -1 makes the answer false, but the list is carried on with and the row after it is
    // loaded.
    EXPECT_FALSE(LoadIfsList(std::array{-1, kScenePackage}));
    EXPECT_TRUE(IsIfsLoaded(kScenePackage));
}

TEST_F(PackageLoading, ASynchronousLoadOvertakesAndAReleaseCancels) {
    EXPECT_TRUE(AddLoadBuff(InitLoadRequest("a.ifs", qz2d::kIfsGroupScene, kTitle), true));
    const auto kept = Queue("b.ifs", 2);
    const auto cancelled = Queue("c.ifs");
    EXPECT_TRUE(LoadIfsByPath("d.ifs", 2));
    EXPECT_FALSE(FindFileData("a.ifs"));

    // False, because nothing loaded was released; the queued a.ifs and c.ifs are cancelled all the
    // same. Level 2 falls outside the range, so b.ifs still arrives.
    EXPECT_FALSE(ReleaseIfsFromLevel(qz2d::kIfsGroupScene));
    EXPECT_TRUE(cancelled->IsReady() && !cancelled->GetResult());
    kept->Wait();
    EXPECT_TRUE(kept->GetResult());
    EXPECT_FALSE(FindFileData("a.ifs"));
}

TEST_F(PackageLoading, ALoadThatAThreadWaitsForComesWithoutTheLoadersPause) {
    Queue("a.ifs");
    Queue("b.ifs");
    zel_thread_sleep(1);
    const auto before = zel::Now();
    EXPECT_TRUE(LoadIfsByPath("d.ifs", qz2d::kIfsGroupScene));
    // Two queued loads are ahead of d.ifs, yet the caller may lose less than two milliseconds of
    // stepped time.
    EXPECT_LT(zel::Now() - before, std::chrono::milliseconds(2));
}

TEST_F(PackageLoading, ResidentPackagesOutliveScenesAndWorlds) {
    constexpr std::array kBoth{kScenePackage, kResidentPackage};
    ASSERT_TRUE(LoadIfsList(kBoth));
    ASSERT_TRUE(LoadIfsList(kBoth, false, kWorldOwner));
    // The scene and the world both asked for it, but a start-up package is held once and by
    // neither of them.
    EXPECT_EQ(FindIfsFileData(kResidentPackage)->GetLoadCount(), 1);
    EXPECT_TRUE(ReleaseWorldIfsList(kBoth));
    EXPECT_EQ(FindIfsFileData(kScenePackage)->GetLoadCount(), 1);
    EXPECT_TRUE(ReleaseIfsList(kBoth));
    // The resident package is still loaded here, but it does not count as the title's.
    EXPECT_FALSE(ReleaseIfsOfOwner(kTitle));
    EXPECT_FALSE(IsIfsLoaded(kScenePackage));
    EXPECT_TRUE(IsIfsLoaded(kResidentPackage));

    EXPECT_TRUE(LoadIfsOfLevel(qz2d::kIfsGroupStartUp));
    EXPECT_TRUE(ReleaseIfsOfLevel(qz2d::kIfsGroupStartUp));
    EXPECT_FALSE(IsIfsLoaded(kResidentPackage));
}

TEST_F(PackageLoading, ALanguageChangeKeepsTheOwners) {
    ASSERT_TRUE(LoadIfs(kTranslatedPackage) && LoadIfs(kTranslatedPackage, kCatalogueLevel, false, kSelect));
    // Copied, since the row is about to get another name.
    const std::string english = GetIfsResourceName(kTranslatedPackage);
    m_sandbox.Put("/data/graphics/ver06/ms_sel_ko.ifs", test::TestPackage().Archive());
    LoadLanguagePack(GetIfsResourceNameMap(), kTranslatedPackage, platform::RegionCode::K);

    EXPECT_FALSE(FindFileData(english));
    EXPECT_TRUE(ReleaseIfsOfOwner(kTitle));
    EXPECT_TRUE(FindFileData("ver06/ms_sel_ko.ifs"));
    EXPECT_TRUE(ReleaseIfsOfOwner(kSelect));
    EXPECT_FALSE(IsIfsLoaded(kTranslatedPackage));
}

TEST_F(PackageLoading, LoadsWhatATextNamesInsideTheGraphicsFolder) {
    // The file exists, so the load below is refused for where it lies and not for being absent.
    m_sandbox.Put("/data/outside.ifs", test::TestPackage().Archive());
    // Counts a.ifs and b.ifs, the latter with its spaces trimmed. The tags sz and loader are
    // passed over, none.ifs is missing, and the last bracket is never closed.
    EXPECT_EQ(LoadIfsFromText("x[load:a.ifs][sz:20]y[ load : b.ifs ][loader:c.ifs][load:none.ifs]["), 2);
    // The "[" here is the second byte of a character.
    EXPECT_EQ(LoadIfsFromText("\x81[load:c.ifs] [load:../outside.ifs][load:" + std::string(300, 'a') + "]"), 0);
    EXPECT_TRUE(GetGraphicThreadLoader().FindLoaded("b.ifs", kTitle));
}

TEST_F(PackageLoading, StoppingAnswersEveryRequest) {
    const auto waiting = Queue("a.ifs");
    const auto release = GetGraphicThreadLoader().RequestRelease({"b.ifs", kTitle});
    GetGraphicThreadLoader().Terminate();
    EXPECT_TRUE(waiting->IsReady() && !waiting->GetResult());
    EXPECT_TRUE(release->IsReady() && release->GetResult());
    // Once stopped, the loader answers a release at once and as done, even where the filter
    // matches nothing, so that no caller waits for a thread that has ended.
    const auto afterwards = GetGraphicThreadLoader().RequestReleaseIf({true, [](const auto&) { return false; }});
    EXPECT_TRUE(afterwards->IsReady() && afterwards->GetResult() == 1);
    EXPECT_TRUE(ReleaseIfs("a.ifs"));
}

TEST_F(PackageLoading, AMinuteWithoutAnAnswerIsFatal) {
    ASSERT_TRUE(LoadIfsByPath("a.ifs", qz2d::kIfsGroupScene));
    zel::Event unblock;
    // The loader is held up by letting go of a request's keep-alive.
    const auto holdUp = [&](void*) { unblock.Wait(); };
    // A shared_ptr made with a deleter calls it even for a null pointer, on the thread that drops
    // the last copy. The loader therefore blocks in holdUp when it finishes with this request.
    AddLoadBuff(InitLoadRequest("b.ifs", qz2d::kIfsGroupScene, kTitle, std::shared_ptr<void>(nullptr, holdUp)), true);
    zel_thread_sleep(30);

    // The handler throws in place of ending the process, which lets the test catch the fatal
    // error; it is put back straight after.
    const ZelAbortHandler previous = log_change_abort([] { throw std::runtime_error("fatal"); });
    const auto before = zel::Now();
    EXPECT_THROW(LoadIfsByPath("c.ifs", qz2d::kIfsGroupScene), std::runtime_error);
    log_change_abort(previous);
    // Exact equality holds because the time is stepped and not measured.
    EXPECT_EQ(zel::Now() - before, std::chrono::seconds(60));
    EXPECT_TRUE(m_log.Contains("Timeout AddLoadBuff. c.ifs"));
    unblock.Set();
    // Stopped here and not left to TearDown, because the loader uses the local event, which is
    // gone by then. The event is set first, or the loader could not end.
    StopPackageLoader();
}

TEST_F(PackageLoading, AReleaseOfWhatNobodyHoldsIsAnsweredWhileTheLoaderIsBusy) {
    zel::Event unblock;
    const auto holdUp = [&](void*) { unblock.Wait(); };
    AddLoadBuff(InitLoadRequest("b.ifs", qz2d::kIfsGroupScene, kTitle, std::shared_ptr<void>(nullptr, holdUp)), true);
    zel_thread_sleep(30);

    const auto before = zel::Now();
    EXPECT_FALSE(ReleaseIfsOfOwner(kSelect));
    EXPECT_EQ(zel::Now(), before);
    // This owner does hold something, and its release succeeds although the loader is still
    // blocked.
    EXPECT_TRUE(ReleaseIfsOfOwner(kTitle));
    EXPECT_FALSE(FindFileData("b.ifs"));
    unblock.Set();
    StopPackageLoader();
}

/// On the real clock, where the releaser truly runs while the loader is held.
class ReleaseDuringARead : public PackageLoading {
protected:
    void SetUp() override {
        PackageLoading::SetUp();
        StopPackageLoader();
        // The clock is changed between two loaders, so no running thread sees it switch.
        m_clock.reset();
        StartPackageLoader();
    }
};

TEST_F(ReleaseDuringARead, GivesBackWhatIsHeldWithoutWaitingForTheRead) {
    ASSERT_TRUE(LoadIfsByPath("a.ifs", qz2d::kIfsGroupScene, kSelect));
    // Created after a.ifs has been loaded: with the hold in place, that load would have waited for
    // a loader that nobody lets go.
    ReadHold hold;
    const auto reading = Queue("b.ifs");
    const auto cancelled = Queue("c.ifs");
    ASSERT_TRUE(ReadHold::WaitUntilHeld());

    // An empty optional does not equal false, so this also fails if the release had to wait. The
    // answer is false because c.ifs was queued and not yet loaded.
    EXPECT_EQ(ReleaseWhileHeld([] { return ReleaseIfs("c.ifs"); }), false);
    EXPECT_TRUE(cancelled->IsReady() && !cancelled->GetResult());
    EXPECT_EQ(ReleaseWhileHeld([] { return ReleaseIfs("a.ifs"); }), true);
    EXPECT_FALSE(FindFileData("a.ifs"));
    ReadHold::Release();
    reading->Wait();
    EXPECT_TRUE(reading->GetResult());
}

TEST_F(ReleaseDuringARead, ThePackageBeingReadGoesAsItArrives) {
    ReadHold hold;
    const auto reading = Queue("b.ifs");
    ASSERT_TRUE(ReadHold::WaitUntilHeld());

    // True although the read is unfinished: the release is noted, and the loader carries it out as
    // soon as the package arrives.
    EXPECT_EQ(ReleaseWhileHeld([] { return ReleaseIfsOfOwner(kTitle); }), true);
    ReadHold::Release();
    reading->Wait();
    EXPECT_FALSE(GetGraphicThreadLoader().FindLoaded("b.ifs", kTitle));
    EXPECT_FALSE(FindFileData("b.ifs"));
    EXPECT_TRUE(m_log.Contains("ReleasingIFS start @Thread: b.ifs"));
    EXPECT_FALSE(ReleaseIfsOfOwner(kTitle));
}

/// On the real clock the threads truly overlap, which is what a sanitizer needs to see.
class PackageChurn : public PackageLoading, public ::testing::WithParamInterface<bool> {};

TEST_P(PackageChurn, LeavesNothingBehind) {
    const bool stepped = GetParam();
    if (!stepped) {
        StopPackageLoader();
        m_clock.reset();
        StartPackageLoader();
    }
    // Waits cost real time without the stepped clock, hence far fewer rounds.
    const int rounds = stepped ? 1000 : 20;
    const int mounts = zel::MountCount();
    const auto churn = [rounds](OwnerKey owner, const char* own) {
        for (int round = 0; round < rounds; ++round) {
            // Even rounds have both threads load a.ifs, so they share and release it in
            // competition; odd rounds use a package of each thread's own.
            EXPECT_TRUE(LoadIfsByPath(round % 2 ? own : "a.ifs", qz2d::kIfsGroupScene, owner));
            EXPECT_TRUE(ReleaseIfsOfOwner(owner));
        }
    };
    {
        // The block ends the thread's life before the checks below, which need both churns
        // finished.
        const zel::Thread other("other", [&] { churn(kSelect, "b.ifs"); });
        churn(kTitle, "c.ifs");
    }
    // Package objects may still be listed after their release, so what is checked is that none is
    // loaded.
    EXPECT_TRUE(std::ranges::none_of(QZ2D::ListFileData(), &QZ2D::CFileData::IsLoaded));
    // The loader lets go of the player's memory of what was given back last.
    StopPackageLoader();
    EXPECT_EQ(GetPlayerTextureTable().Count(), 0);
    EXPECT_EQ(zel::MountCount(), mounts);
}

INSTANTIATE_TEST_SUITE_P(OnEitherClock, PackageChurn, ::testing::Bool());

}  // namespace
