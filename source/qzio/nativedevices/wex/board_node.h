#pragma once

#include <optional>

#include "qzio/nativedevices/shared_devices.h"
#include "qzio/nativedevices/wex/wex_bus.h"

namespace qzio::native::wex::ndb2_zn4q_wlk {

/// Drives the newer I/O board. Its outputs can be reached only through the events of the output pass.
class WexNdb2Zn4qWlkNodeImpl final : public WexNodeControl,
                                     private ArcadeCommonOutput,
                                     private GameInputOutput,
                                     private LedWLKOutput {
public:
    explicit WexNdb2Zn4qWlkNodeImpl(WEX_NODE_MGR& manager);

    const WEX_NODE_CTL* GetHandle() const override { return m_node.get(); }
    void UpdateOutputs() override;
    void UpdateInputs() override;

    hal::IArcadeCommon* GetArcadeCommon() { return &m_arcadeCommon; }
    hal::ISoundJack* GetSoundJack() { return &m_soundJack; }
    hal::IQuillmarrowInput* GetQuillmarrowInput() { return &m_gameInput; }
    hal::IQuillmarrowLedWLK* GetLedWLK() { return &m_leds; }

private:
    using Status = WEX_NDB2_ZN4Q_WLK::DeviceStatus;

    struct QuillmarrowLedWLKImpl final : hal::IQuillmarrowLedWLK {
        using IQuillmarrowLedWLK::FireOutput;
    };

    void SetWatchdogTime(std::uint64_t milliseconds) override;
    void SetCoinBlocker(std::uint32_t slot, bool open) override;
    void SetCoinCounter(std::uint32_t slot, bool enabled) override;
    void ResetIo() override;
    void SetCardReaderLed(Rgb color) override;
    void SetButtonLamp(std::uint32_t index, bool on) override;
    void SetTape(std::uint32_t tape, std::span<const Rgb> colors) override;

    void ReadArcadeCommon(const Status& status);
    void ReadGameInput(const Status& status);

    WexHandle<WEX_NDB2_ZN4Q_WLK> m_node;
    ArcadeCommonImpl m_arcadeCommon;
    SoundJackImpl m_soundJack;
    QuillmarrowInputImpl m_gameInput{WEX_NDB2_ZN4Q_WLK::kSampleStepMs};
    QuillmarrowLedWLKImpl m_leds;

    ArcadeCommonRecord m_common;
    bool m_coinBlockerOpen = true;
    bool m_coinCounterEnabled = false;
    std::optional<std::uint8_t> m_lastCoinCounter;
    std::uint8_t m_lastSampleCounter = 0;
    std::uint8_t m_lastSequence = 0;
};

}  // namespace qzio::native::wex::ndb2_zn4q_wlk
