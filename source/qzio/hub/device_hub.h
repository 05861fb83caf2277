#pragma once

#include <cstdint>
#include <memory>

#include "qzio/card/card_unit.h"
#include "qzio/hal_fwd.h"
#include "qzio/hub/aging_simulation.h"
#include "qzio/hub/devices.h"
#include "qzio/hub/hardware.h"

namespace qzio {
class BoardBootLoader;

namespace api {
class ArcadeCommon;
class CardReader;
class NumPad;
class QuillmarrowInput;
class QuillmarrowLedQXR;
class QuillmarrowLedWLK;
class QuillmarrowPopLedQXR;
class SoundJack;
}  // namespace api

namespace native::wex {
class QuillmarrowWLKBootLoader;
}
namespace native::oxio {
class QuillmarrowQXRBootLoader;
}
namespace native::Windows::TouchPanel {
class CWindowsTouchManager;
}
}  // namespace qzio

namespace IO {

/// How often something was plugged into the jack.
struct SwitchCounters {
    std::uint32_t headphones = 0;
    std::uint32_t recorder = 0;
};

/// The owner of every cabinet device. Until a board is attached its objects report everything released; attaching
/// replaces them, so keep no reference to one beyond the frame. Main thread only.
class CDeviceHub {
public:
    using TouchManager = qzio::native::Windows::TouchPanel::CWindowsTouchManager;

    /// The objects behind the keyboard emulation, which only the developers' input page reads.
    struct Keyboard {
        std::shared_ptr<qzio::api::ArcadeCommon> arcadeCommon;
        std::shared_ptr<qzio::api::QuillmarrowInput> gameInput;
        std::shared_ptr<qzio::api::NumPad> numPad;
    };

    CDeviceHub();
    ~CDeviceHub();

    /// Once per frame, before anything reads a device.
    void Update();

    /// Hands over a loader that has finished, or whose card reader alone has failed.
    /// The newer board is polled by a thread of its own from then on, the older one by Update.
    void AttachWLK(std::shared_ptr<qzio::native::wex::QuillmarrowWLKBootLoader> loader);
    void AttachQXR(std::shared_ptr<qzio::native::oxio::QuillmarrowQXRBootLoader> loader);

    qzio::api::ArcadeCommon& GetArcadeCommon() const { return *m_arcadeCommon; }
    qzio::api::CardReader& GetCardReader() const { return *m_cardReader; }
    qzio::api::NumPad& GetNumPad() const { return *m_numPad; }
    qzio::api::SoundJack& GetSoundJack() const { return *m_soundJack; }
    qzio::api::QuillmarrowInput& GetGameInput() const { return *m_gameInput; }
    qzio::api::QuillmarrowLedWLK& GetLedWLK() const { return *m_ledWLK; }
    qzio::api::QuillmarrowLedQXR& GetLedQXR() const { return *m_ledQXR; }
    qzio::api::QuillmarrowPopLedQXR& GetPopLedQXR() const { return *m_popLedQXR; }

    const MonitorInfo& GetMonitorInfo() const { return m_monitor; }
    TouchManager& GetTouchManager() const { return *m_touchManager; }
    const SwitchCounters& GetSwitchCounters() const { return m_switchCounters; }
    CCardUnitDevice& GetCardUnit() { return m_cardUnit; }
    CInputSwitchDevice& GetInputSwitchDevice() { return m_inputSwitch; }
    AgingSimulation& GetAging() { return m_aging; }
    /// Both window procedures pass every message to this first.
    qzio::hal::IWindowsInput& GetWindowsInput() const { return *m_windowsInput; }
    const Keyboard& GetKeyboard() const { return m_keyboard; }

    /// The camera that this cabinet is built with: its vendor in the high 16 bits, its product in the low.
    std::uint32_t GetCameraUsbId() const;

    // Registered from above; null until then. The ten-key's owner takes it out again before it goes.
    ICamera* GetCamera() const { return m_camera.get(); }
    ICardPrinter* GetPrinter() const { return m_printer.get(); }
    const IScreenTenKey* GetScreenTenKey() const { return m_screenTenKey; }
    void SetCamera(std::shared_ptr<ICamera> camera) { m_camera = std::move(camera); }
    void SetScreenTenKey(const IScreenTenKey* tenKey) { m_screenTenKey = tenKey; }

private:
    class BoardThread;

    void Bind(qzio::BoardBootLoader* loader);
    void UpdateDevices();
    void UpdateBoard();

    std::shared_ptr<qzio::api::ArcadeCommon> m_arcadeCommon;
    std::shared_ptr<qzio::api::CardReader> m_cardReader;
    std::shared_ptr<qzio::api::NumPad> m_numPad;
    std::shared_ptr<qzio::api::SoundJack> m_soundJack;
    std::shared_ptr<qzio::api::QuillmarrowInput> m_gameInput;
    std::shared_ptr<qzio::api::QuillmarrowLedWLK> m_ledWLK;
    std::shared_ptr<qzio::api::QuillmarrowLedQXR> m_ledQXR;
    std::shared_ptr<qzio::api::QuillmarrowPopLedQXR> m_popLedQXR;

    MonitorInfo m_monitor;
    std::shared_ptr<ICamera> m_camera;
    std::shared_ptr<ICardPrinter> m_printer;
    std::unique_ptr<TouchManager> m_touchManager;
    SwitchCounters m_switchCounters;
    CCardUnitDevice m_cardUnit;
    CInputSwitchDevice m_inputSwitch;
    AgingSimulation m_aging;
    const IScreenTenKey* m_screenTenKey = nullptr;
    std::unique_ptr<qzio::hal::IWindowsInput> m_windowsInput;
    Keyboard m_keyboard;

    /// The attached board, when Update polls it.
    std::shared_ptr<qzio::BoardBootLoader> m_polledBoard;
    std::unique_ptr<BoardThread> m_boardThread;
};

/// The hub of the process, built on first use.
CDeviceHub& GetDeviceHub();

/// Joins the board's thread and closes every device; for the end of the program. A later use builds a new hub.
void ReleaseDeviceHub();

}  // namespace IO
