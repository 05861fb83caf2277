/*
 * Boots a simulated board, hands its loader to the device hub and runs frames that sleep one
 * period and then update the hub. The hub and the cabinet are reached through global functions, so
 * the rig resets both when it is built and again when it goes. Attach boots by itself if Boot has
 * not run yet.
 */
#include "tests/support/cabinet_rig.h"

#include "host/cabinet/cabinet.h"
#include "qzio/boot_loader.h"
#include "qzio/hub/device_hub.h"

namespace test {

using qzio::native::oxio::QuillmarrowQXRBootLoader;
using qzio::native::wex::QuillmarrowWLKBootLoader;

CabinetRig::CabinetRig(Board board) : m_board(board) {
    // A second clock would wait for the first one's owner, which never blocks.
    if (!zel::IsClockStepped())
        m_clock.emplace();
    IO::ReleaseDeviceHub();
    cabinet::Reset();
}

CabinetRig::~CabinetRig() {
    // Attach shared the loader with the hub, so the hub is released first, then the rig's own
    // reference, and the cabinet is reset last.
    IO::ReleaseDeviceHub();
    m_loader.reset();
    cabinet::Reset();
}

qzio::BoardBootLoader& CabinetRig::Boot() {
    constexpr auto kFlags = qzio::kBootFirmware | qzio::kBootBoard | qzio::kBootCardReader | qzio::kBootWatchdog;
    constexpr int kReaderPort = 2;
    if (m_board == Board::Qxr)
        m_loader = QuillmarrowQXRBootLoader::Create(kFlags);
    else
        m_loader = QuillmarrowWLKBootLoader::Create(kFlags, kReaderPort);
    m_loader->Start();
    // Step returns true once the boot is done; the sleep between two steps moves the clock on by a
    // frame.
    while (!m_loader->Step())
        zel::SleepFor(FramePeriod());
    return *m_loader;
}

void CabinetRig::Attach() {
    if (!m_loader)
        Boot();
    // The cast is not checked at run time. It holds because Boot picks the loader's type by
    // m_board, which is set only in the constructor.
    if (m_board == Board::Qxr)
        IO::GetDeviceHub().AttachQXR(std::static_pointer_cast<QuillmarrowQXRBootLoader>(m_loader));
    else
        IO::GetDeviceHub().AttachWLK(std::static_pointer_cast<QuillmarrowWLKBootLoader>(m_loader));
    RunFrames(4);
}

void CabinetRig::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        zel::SleepFor(FramePeriod());
        OnFrame();
    }
}

zel::Duration CabinetRig::FramePeriod() const {
    if (m_framePeriod != zel::Duration::zero())
        return m_framePeriod;
    // Without a period set by the test, a frame lasts about 16.7 ms on Qxr and 8.3 ms on Wlk.
    return zel::Duration(std::chrono::seconds(1)) / (m_board == Board::Qxr ? 60 : 120);
}

void CabinetRig::OnFrame() {
    IO::GetDeviceHub().Update();
}

}  // namespace test
