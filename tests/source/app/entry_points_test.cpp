/*
 * Starts the game under prepared conditions and checks how the start ends. The fixture's tests set
 * up m_game through state files, settings or an afterBoot mount, and this has to come before the
 * run that reads them. Two further tests need no game: one steps a clock past the watchdog's
 * limit, the other lists the library's exported symbols.
 */
#include <gmock/gmock.h>

#include "framework/software_watchdog.h"
#include "host/audio/sound_card.h"
#include "host/zel/fs.h"
#include "host/zel/machine.h"
#include "host/zel/thread.h"
#include "qzio/hub/device_hub.h"
#include "tests/support/game_run.h"
#include "tests/support/shell.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class EntryPoints : public testing::Test {
protected:
    // Clears m_ran first, so a second call in one test can't pass on the flag left by the first.
    launcher::RunResult Run() {
        m_ran = false;
        return m_game.Run([this](CApp&) { m_ran = true; });
    }

    test::LogCapture m_log;
    test::GameRun m_game;
    bool m_ran = false;
};

}  // namespace

TEST_F(EntryPoints, AnotherDestinationsStateIsWipedAndTheNextStartRuns) {
    const fs::path state = m_game.options.state;
    fs::create_directories(state / "dev/nvram");
    fs::create_directories(state / "dev/raw");
    std::ofstream(state / "dev/raw/j.dest");
    std::ofstream(state / "dev/nvram/rb_book.xml") << "old";

    const launcher::RunResult first = Run();
    // The wipe ends this start without reaching the game, yet with exit code 0, so it doesn't
    // count as a failure.
    EXPECT_EQ(std::tuple(first.initialised, first.exitCode, m_ran), std::tuple(false, 0, false));
    EXPECT_TRUE(fs::is_empty(state / "dev/nvram"));
    EXPECT_FALSE(fs::exists(state / "dev/raw/j.dest"));
    EXPECT_EQ(fs::file_size(state / "dev/raw/a.dest"), 0u);

    const launcher::RunResult second = Run();
    EXPECT_EQ(std::tuple(second.initialised, second.exitCode, m_ran), std::tuple(true, 0, true));
    EXPECT_TRUE(zel::GetMachinePreparations().processorIdleDisabled);
    EXPECT_EQ(zel::LiveThreadCount(), 0);
}

TEST_F(EntryPoints, ADestinationRecordThatCannotBeWrittenFails) {
    const test::TemporaryFolder empty;
    // An empty read-only folder takes the place of /dev/raw, so the record is absent and can't be
    // created.
    m_game.afterBoot = [&] { zel::MountHostFolders("/dev/raw", {empty.Path()}, zel::Access::ReadOnly); };
    EXPECT_EQ(Run().exitCode, 1);
    EXPECT_TRUE(m_log.Contains("Failed to create /dev/raw/a.dest."));
}

TEST_F(EntryPoints, AMissingServiceConfigurationFails) {
    m_game.afterBoot = [] { zel_fs_mount("/prop", "", "ramfs"); };
    EXPECT_EQ(Run().exitCode, 1);
    EXPECT_FALSE(m_ran);
    EXPECT_TRUE(m_log.Contains("Failed to mount orb3-config: File not found."));
}

TEST_F(EntryPoints, ADeadDeviceEndsTheStartOnlyWhileRebootsAreLeft) {
    const audio::ScopedSoundCard none({.present = false, .drivers = {}});
    // With the application count at 2, an OS count of 2 ends the start with code 0, while 3 lets
    // the game run despite the dead device.
    for (const auto& [count, runs] : {std::pair("2", false), {"3", true}}) {
        m_game.options.settings = {
            {"debug_env/DISABLE_CAMERA", "1"}, {"env/APP_REBOOT_COUNT", "2"}, {"env/OS_REBOOT_COUNT", count}};
        EXPECT_EQ(Run().exitCode, 0);
        EXPECT_EQ(m_ran, runs) << count;
    }
    EXPECT_EQ(m_log.Count("Failed to boot Audio."), 2);
    EXPECT_FALSE(m_log.Contains("Failed to boot Camera."));
}

TEST_F(EntryPoints, ADisabledCameraLeavesTheDeviceHubAlone) {
    for (const auto& [disabled, hasCamera] : {std::pair("1", false), {"0", true}}) {
        m_game.options.settings = {{"debug_env/DISABLE_CAMERA", disabled}};
        // Starts as the opposite of the expected value, so the check fails if the callback is
        // never called.
        bool found = !hasCamera;
        m_game.Run([&](CApp&) { found = IO::GetDeviceHub().GetCamera() != nullptr; });
        EXPECT_EQ(found, hasCamera) << disabled;
    }
}

TEST(SoftwareWatchdogDeathTest, EndsABootThatTakesFiveMinutes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto boot = [](std::chrono::seconds time) {
        const zel::SteppedClock clock;
        StartSoftwareWatchdogThread();
        zel::SleepFor(time);
        framework::StopSoftwareWatchdog();
        // An hour more on the stepped clock shows that a stopped watchdog no longer ends the
        // process.
        zel::SleepFor(1h);
    };
    boot(299s);
    // An exit status keeps only the low byte, so 0xDEAD arrives as 0xAD, which is 173.
    EXPECT_EXIT(boot(301s), testing::ExitedWithCode(0xDEAD & 0xFF), "");
}

TEST(GameLibrary, ExportsOnlyItsEntryPoints) {
    const fs::path library = launcher::Options::ProgramFolder() / "libquillmarrow.so";
    // The C locale sorts by byte value, which puts the capital N before the lowercase names.
    EXPECT_EQ(test::RunShell("LC_ALL=C nm -Dj --defined-only " + test::Quoted(library)).output,
              "NvOptimusEnablementCuda\ndll_entry_init\ndll_entry_main\n");
}
