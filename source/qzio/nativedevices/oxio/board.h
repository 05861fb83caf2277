/*
 * Declares the driver that stands between the older board's library and the hardware interfaces.
 * Callers get the device objects as plain interface pointers, while the output interfaces are
 * inherited privately, so that only the driver itself can hand them to FireOutput.
 */
#pragma once

#include <span>

#include "qzio/nativedevices/oxio/node_manager.h"
#include "qzio/nativedevices/shared_devices.h"

struct OxIoZn4pEntry;

namespace qzio::native::oxio {

/// Drives the older I/O board, once per frame on the main thread.
class OxioZn4p final : public OxioNodeManager,
                       private ArcadeCommonOutput,
                       private GameInputOutput,
                       private LedQXROutput,
                       private PopLedQXROutput {
public:
    OxioZn4p(int port, bool watchdogEnabled);

    void Update() override;

    // These pointers lead to members of the board, so they must not outlive it.
    hal::IArcadeCommon* GetArcadeCommon() { return &m_arcadeCommon; }
    hal::ISoundJack* GetSoundJack() { return &m_soundJack; }
    hal::IQuillmarrowInput* GetQuillmarrowInput() { return &m_gameInput; }
    hal::IQuillmarrowLedQXR* GetLedQXR() { return &m_leds; }
    hal::IQuillmarrowPopLedQXR* GetPopLedQXR() { return &m_popLeds; }

private:
    using Entries = std::span<const OxIoZn4pEntry>;

    // The using declaration makes FireOutput callable for the board on its own member, whatever
    // access the interface gives it.
    struct QuillmarrowLedQXRImpl final : hal::IQuillmarrowLedQXR {
        using IQuillmarrowLedQXR::FireOutput;
    };
    struct QuillmarrowPopLedQXRImpl final : hal::IQuillmarrowPopLedQXR {
        using IQuillmarrowPopLedQXR::FireOutput;
    };

    // Called through the base class's BootWait: BeginInit once, then WaitForInit until it gives
    // something other than WaitingForInit.
    bool BeginInit() override;
    Progress WaitForInit() override;

    // This board's watchdog is set when it starts, and it has neither a reset nor a reader LED.
    void SetWatchdogTime(std::uint64_t) override {}
    void ResetIo() override {}
    void SetCardReaderLed(Rgb) override {}

    void SetCoinBlocker(std::uint32_t slot, bool open) override;
    void SetCoinCounter(std::uint32_t slot, bool enabled) override;
    void SetButtonLamp(std::uint32_t index, bool on) override;
    void SetLed(std::uint32_t index, Rgb color) override;
    void SetPopLed(std::uint32_t index, bool on) override;

    void ReadArcadeCommon(Entries entries);
    void ReadGameInput(Entries entries);

    bool m_watchdogEnabled;
    ArcadeCommonImpl m_arcadeCommon;
    SoundJackImpl m_soundJack;
    QuillmarrowInputImpl m_gameInput;
    QuillmarrowLedQXRImpl m_leds;
    QuillmarrowPopLedQXRImpl m_popLeds;
    // Lives on between polls because coinCount adds up, and because the blocker and counter flags
    // are written by the output side.
    ArcadeCommonRecord m_common;
};

}  // namespace qzio::native::oxio
