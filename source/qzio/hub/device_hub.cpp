#include "qzio/hub/device_hub.h"

#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "platform/config.h"
#include "qzio/api/arcade_common.h"
#include "qzio/api/card_reader.h"
#include "qzio/api/leds.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/api/sound_jack.h"
#include "qzio/boot_loader.h"
#include "qzio/hal.h"
#include "qzio/hub/switches.h"
#include "qzio/nativedevices/windows/windows_input.h"
#include "qzio/printer/card_printer_device.h"
#include "qzio/touch/touch_manager.h"

namespace IO {
namespace {

namespace api = qzio::api;
namespace windows = qzio::native::Windows;

constexpr std::uint32_t kCameraWLK = 0x05A39230;
constexpr std::uint32_t kCameraQXR = 0x288C0002;

constexpr std::chrono::milliseconds kBoardPollPeriod{1};
constexpr std::size_t kBoardThreadStack = 1 << 20;
constexpr int kBoardThreadPriority = 1;

std::unique_ptr<CDeviceHub> g_hub;

}  // namespace

/// Polls a board about once a millisecond.
class CDeviceHub::BoardThread {
public:
    explicit BoardThread(const std::shared_ptr<qzio::BoardBootLoader>& board)
        : m_thread(zel_thread_create(
              "board", [this, board] { Poll(*board); }, kBoardThreadStack, kBoardThreadPriority)) {}

    ~BoardThread() { m_stop.Set(); }

    bool IsRunning() const { return m_thread.Joinable(); }

private:
    void Poll(qzio::BoardBootLoader& board) {
        do
            board.Update();
        while (!m_stop.Wait(kBoardPollPeriod));
    }

    zel::Event m_stop;
    zel::Thread m_thread;
};

CDeviceHub::CDeviceHub()
    : m_ledWLK(api::QuillmarrowLedWLK::Create(nullptr)),
      m_ledQXR(api::QuillmarrowLedQXR::Create(nullptr)),
      m_popLedQXR(api::QuillmarrowPopLedQXR::Create(nullptr)),
      m_touchManager(std::make_unique<TouchManager>()),
      m_windowsInput(windows::CreateWindowsInput()) {
    Bind(nullptr);
    DetectMonitorModel(m_monitor);
    m_printer = std::make_shared<CCardPrinterDevice>();
    // The emulated devices are kept alive by their subscriptions to the window input.
    m_keyboard = {api::CreateArcadeCommon(windows::CreateKeyboardQuillmarrowArcadeCommon(*m_windowsInput).get()),
                  api::QuillmarrowInput::Create(windows::CreateKeyboardQuillmarrowInput(*m_windowsInput).get()),
                  api::NumPad::Create(windows::CreateKeyboardQuillmarrowNumPad(*m_windowsInput).get())};
}

CDeviceHub::~CDeviceHub() = default;

void CDeviceHub::Update() {
    m_touchManager->Update();
    UpdateDevices();
    m_keyboard.arcadeCommon->Update();
    m_keyboard.gameInput->Update();
    m_keyboard.numPad->Update();
    UpdateBoard();
}

/// These come before the board, so they see the switches of the previous frame.
void CDeviceHub::UpdateDevices() {
    m_aging.Update();
    m_switchCounters.headphones += IsSwitchTriggered(Switch::Headphones);
    m_switchCounters.recorder += IsSwitchTriggered(Switch::Recorder);
    m_cardUnit.Update();
    m_inputSwitch.Update();
    m_printer->Update();
}

void CDeviceHub::UpdateBoard() {
    m_ledWLK->Commit();
    if (m_polledBoard)
        m_polledBoard->Update();
    m_arcadeCommon->Update();
    m_soundJack->Update();
    m_gameInput->Update();
    m_numPad->Update();
}

void CDeviceHub::AttachWLK(std::shared_ptr<qzio::native::wex::QuillmarrowWLKBootLoader> loader) {
    Bind(loader.get());
    m_ledWLK = api::QuillmarrowLedWLK::Create(loader->GetLedWLK());
    m_boardThread = std::make_unique<BoardThread>(loader);
    if (!m_boardThread->IsRunning()) {
        zel_log_warning("qzio", "no thread for the I/O board; it is polled once a frame");
        m_polledBoard = std::move(loader);
    }
}

void CDeviceHub::AttachQXR(std::shared_ptr<qzio::native::oxio::QuillmarrowQXRBootLoader> loader) {
    Bind(loader.get());
    m_ledQXR = api::QuillmarrowLedQXR::Create(loader->GetLedQXR());
    m_popLedQXR = api::QuillmarrowPopLedQXR::Create(loader->GetPopLedQXR());
    m_polledBoard = std::move(loader);
}

/// Lets go of the board that was attached and makes the objects that both generations have.
void CDeviceHub::Bind(qzio::BoardBootLoader* loader) {
    m_boardThread.reset();
    m_polledBoard.reset();

    auto arcadeCommon = api::CreateArcadeCommon(loader ? loader->GetArcadeCommon() : nullptr);
    if (m_arcadeCommon)
        arcadeCommon->InheritCoinOutputs(*m_arcadeCommon);
    m_arcadeCommon = std::move(arcadeCommon);
    m_soundJack = api::SoundJack::Create(loader ? loader->GetSoundJack() : nullptr);
    m_gameInput = api::QuillmarrowInput::Create(loader ? loader->GetQuillmarrowInput() : nullptr);
    m_cardReader = api::CardReader::Create(loader ? loader->GetCardReader() : nullptr);
    m_numPad = api::NumPad::Create(loader ? loader->GetNumPad() : nullptr);
}

std::uint32_t CDeviceHub::GetCameraUsbId() const {
    return IsAppModeWLK() ? kCameraWLK : kCameraQXR;
}

CDeviceHub& GetDeviceHub() {
    if (!g_hub)
        g_hub = std::make_unique<CDeviceHub>();
    return *g_hub;
}

void ReleaseDeviceHub() {
    g_hub.reset();
}

}  // namespace IO
