/*
 * Checks the DDC/CI messages that set monitor values and the controller that spaces them out,
 * against simulated monitors. Settings go into the controller as pending values, Update sends them
 * one at a time, and the destructor sends the rest. The simulated values and the log of writes are
 * global, so the fixture resets the values around each test.
 */
#include <gtest/gtest.h>

#include "host/display/ddc_bus.h"
#include "host/display/monitors.h"
#include "host/zel/thread.h"
#include "scene/developer/engine/monitor_ddc_test.h"

namespace {

using namespace DustmereTest;

constexpr std::uint8_t kBrightness = 0x10;
constexpr std::uint8_t kContrast = 0x12;

class MonitorDdc : public ::testing::Test {
protected:
    MonitorDdc() {
        // The monitors must be installed before the first one's id can be read.
        display::InstallMonitors(display::CabinetMonitors(display::Cabinet::Wlk), false);
        display::ResetVcpValues();
        id = display::GetMonitors().front().mode.displayId;
    }
    ~MonitorDdc() override { display::ResetVcpValues(); }

    display::DisplayId id = display::kNoDisplay;
};

TEST_F(MonitorDdc, SetVcpFeatureSendsTheCodeAndValueWithTheirChecksum) {
    // The bytes are the length 4 with its top bit set, the set command, the code, and the value
    // with its high byte first. The checksum XORs them all with the bus addresses 0x6E and 0x51;
    // those two with 0x84 and 0x03 make 0xB8.
    EXPECT_EQ(MakeSetVcpMessage(kBrightness, 0x0123),
              (std::array<std::uint8_t, 6>{0x84, 0x03, 0x10, 0x01, 0x23, 0x01 ^ 0x23 ^ 0x10 ^ 0xB8}));
    ASSERT_TRUE(SetVcpFeature(id, kContrast, 42));
    EXPECT_EQ(display::GetVcpValue(id, kContrast), 42);
    // A monitor that is not plugged in takes nothing.
    EXPECT_FALSE(SetVcpFeature(0x7777, kContrast, 42));
}

TEST_F(MonitorDdc, AControllerReadsEveryValueAndWritesAtMostOnceIn30Milliseconds) {
    VcpController controller(id);
    const VcpController::Value brightness = controller.Get(kBrightness);
    ASSERT_TRUE(brightness.found);
    EXPECT_EQ(brightness.value, display::GetVcpValue(id, kBrightness));
    EXPECT_EQ(brightness.maximum, 100u);
    EXPECT_FALSE(controller.Get(0x60).found);

    controller.Update();
    controller.SetPending(kBrightness, 61);
    controller.SetPending(kContrast, 62);
    controller.Update();
    controller.Update();
    // A pending value is already returned by Get, whether or not it has reached the monitor.
    EXPECT_EQ(controller.Get(kContrast).value, 62u);
    auto writes = display::TakeVcpWrites();
    // Two updates in quick succession send one of the two settings; the other waits.
    ASSERT_EQ(writes.size(), 1u);

    zel_thread_sleep(31);
    controller.SetPending(kBrightness, 70);  // the last setting wins
    controller.Update();
    const auto later = display::TakeVcpWrites();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_GE(later.front().tickMs - writes.front().tickMs, 30);
    writes.insert(writes.end(), later.begin(), later.end());
    // Which code goes first is left open, but the second write must serve the other one, so that a
    // value set again and again cannot hold the other back.
    EXPECT_NE(writes[0].code, writes[1].code);
}

TEST_F(MonitorDdc, ClosingWritesWhatIsStillPending) {
    {
        VcpController controller(id);
        controller.Update();
        controller.SetPending(kBrightness, 5);
        controller.SetPending(kContrast, 6);
        controller.Update();
        controller.Update();
    }
    EXPECT_EQ(display::GetVcpValue(id, kBrightness), 5);
    EXPECT_EQ(display::GetVcpValue(id, kContrast), 6);
    // At most one setting went out through the updates and the destructor sent the other: neither
    // is lost or sent twice.
    EXPECT_EQ(display::TakeVcpWrites().size(), 2u);
}

}  // namespace
