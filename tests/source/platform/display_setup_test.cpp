/*
 * Runs the display setup on simulated monitors and checks the modes, the log and the time spent
 * waiting. A test installs its monitors, then Start sets the app mode in the shared config and
 * calls SetupDisplays, and GetMonitors shows the outcome. Config and monitors are global, so
 * TearDown puts both back.
 */
#include "platform/display_setup.h"

#include <gtest/gtest.h>

#include "host/zel/time.h"
#include "platform/config.h"
#include "tests/support/sandbox.h"

namespace {

using namespace display;
using namespace std::chrono_literals;

class DisplaySetup : public ::testing::Test {
protected:
    void TearDown() override {
        GetApplicationConfig() = {};
        InstallMonitors(CabinetMonitors(Cabinet::Qxr));
    }

    /// A landscape display at 60 Hz, as it comes out of the box.
    static Monitor Fresh(DisplayId id, Connector connector, std::uint32_t maxRate = 120000) {
        // Rates are in thousandths of a hertz: 60000 is 60 Hz, and the default limit of 120000 is
        // 120 Hz.
        return {.connector = connector, .mode = {id, 1920, 1080, 0, 60000}, .maxRefreshRate1K = maxRate};
    }

    // Gives the time SetupDisplays took. On the stepped clock this is the exact sum of its waits,
    // which is why the tests can compare it with whole seconds.
    static zel::Duration Start(const char* mode) {
        GetApplicationConfig().SetString("AppMode", mode);
        const zel::Duration start = zel::Now();
        NvDisplayConfig::SetupDisplays();
        return zel::Now() - start;
    }

    zel::SteppedClock m_clock;
    test::LogCapture m_log;
};

TEST_F(DisplaySetup, TheLastDviDisplayBecomesTheOlderCabinetsPortraitScreen) {
    InstallMonitors({Fresh(1, Connector::Dvi), Fresh(2, Connector::Dvi), Fresh(3, Connector::Hdmi)});
    EXPECT_EQ(Start("QXR"), 2s);
    // The mode keeps 1920 by 1080 and adds a rotation of 270, while the adapter reports the turned
    // size, 1080 by 1920.
    EXPECT_EQ(NvDisplayConfig::ListDisplayModes(GetMonitors()).front(), (DisplayMode{2, 1920, 1080, 270, 60000}));
    EXPECT_EQ(NvDisplayConfig::GetDisplayMode(1).rotation, 0u);
    EXPECT_EQ(AdapterModes(0).front(), (ScreenMode{1080, 1920, 60}));
    EXPECT_TRUE(m_log.Contains("MainDisplay= 60.000hz"));
}

TEST_F(DisplaySetup, TheOverrideSavesATimingOnlyOnAFastEnoughDisplay) {
    GetApplicationConfig().SetInt("env/OVERRIDE_DISPLAY_MODE", 1);
    InstallMonitors({Fresh(1, Connector::Hdmi), Fresh(2, Connector::DisplayPort)});
    EXPECT_EQ(Start("WLK"), 9s);
    // In WLK mode the DisplayPort monitor is the main display. Index 1 is its place in the
    // installed list, not its id.
    EXPECT_TRUE(GetMonitors()[1].customTiming);
    EXPECT_TRUE(m_log.Contains("MainDisplay=120.000hz / SubDisplay= 60.000hz"));
    EXPECT_EQ(GetMainDisplayRefreshRate(), 120.0);
    EXPECT_EQ(AdapterModes(1).front(), (ScreenMode{1920, 1080, 60}));

    InstallMonitors({Fresh(1, Connector::Hdmi), Fresh(2, Connector::DisplayPort, 119900)});
    // 119900 is 119.9 Hz, just too slow for the 120 Hz timing, and without saving one the setup
    // takes 4 s instead of 9.
    EXPECT_EQ(Start("WLK"), 4s);
    EXPECT_FALSE(GetMonitors()[1].customTiming);
}

TEST_F(DisplaySetup, AMissingMainDisplayIsDroppedAndTheNextBecomesPrimary) {
    Monitor unplugged = Fresh(2, Connector::DisplayPort);
    unplugged.active = false;
    InstallMonitors({Fresh(3, Connector::Dvi), unplugged, Fresh(1, Connector::Hdmi)});
    Start("WLK");
    // The HDMI monitor takes over, although the DVI one stands before it in the list.
    EXPECT_TRUE(GetMonitors()[2].primary);
    EXPECT_TRUE(m_log.Contains("MainDisplay=  0.000hz / SubDisplay= 60.000hz"));
}

TEST_F(DisplaySetup, NothingIsSetWithoutTheLibraryOrWithAScreenMode) {
    InstallMonitors(CabinetMonitors(Cabinet::Wlk), false);
    EXPECT_EQ(Start("WLK"), 0s);
    EXPECT_TRUE(m_log.Contains("FAILED TO INITIALIZE NVAPI."));
    EXPECT_EQ(GetMainDisplayRefreshRate(), 60.0);
    EXPECT_TRUE(m_log.Contains("GetMainDisplayRefreshRate =  60.000hz (DUMMY)"));

    InstallMonitors(CabinetMonitors(Cabinet::Wlk));
    GetApplicationConfig().SetInt("debug_env/SCREEN_MODE", 1);
    EXPECT_EQ(Start("WLK"), 0s);
    // SCREEN_MODE stops the setup but not the query, which reads the real 120 Hz instead of the
    // dummy 60.
    EXPECT_EQ(GetMainDisplayRefreshRate(), 120.0);
}

TEST_F(DisplaySetup, ScalingGoesToTheLowestStepUnlessTheRangeIsTooWide) {
    std::vector monitors = {Fresh(1, Connector::Dvi), Fresh(2, Connector::Hdmi)};
    // The numbers are the lowest, current and highest step. From -2 to 10 is too wide and stays at
    // 1; from -2 to 9 is accepted, and its 20 goes down to -2.
    monitors[0].dpi = {-2, 1, 10};
    monitors[1].dpi = {-2, 20, 9};
    InstallMonitors(monitors);
    // One display left alone makes the result false, though the other is still reset.
    EXPECT_FALSE(ResetDisplayDpiScaling());
    EXPECT_EQ(GetMonitors()[0].dpi.current, 1);
    EXPECT_EQ(GetMonitors()[1].dpi.current, -2);

    InstallMonitors({monitors[1]});
    EXPECT_TRUE(ResetDisplayDpiScaling());
}

}  // namespace
