#pragma once

#include "qzio/nativedevices/oxio/node_manager.h"
#include "qzio/nativedevices/shared_devices.h"

namespace qzio::native::oxio {

/// Drives the older cabinet's card reader unit. A read powers the card field on, asks for an id until a card
/// answers or the read is stopped, and powers the field off again. The pad is dead meanwhile.
class OxioKrdu final : public OxioNodeManager, private CardReaderCommand {
public:
    OxioKrdu(int port, std::uint8_t selector);

    void Update() override;

    hal::ICardReader* GetCardReader() { return &m_cardReader; }
    hal::INumPad* GetNumPad() { return &m_numPad; }

private:
    enum class ReadState { PowerOff, WaitPowerOff, Idle, Begin, PowerOn, WaitPowerOn, RequestId, WaitId };

    bool BeginInit() override;
    Progress WaitForInit() override;

    void StartRead() override { Request(true); }
    bool IsCardDetected() const override { return m_busy; }
    CardId GetCardId() const override { return m_card; }
    void StopRead() override { Request(false); }
    void Request(bool read);

    void ProcessCommand();
    ReadState StepRead();
    ReadState WaitForId();
    void ReadNumPad(std::uint16_t keys);

    CardReaderImpl m_cardReader;
    NumPadImpl m_numPad;
    NumPadImpl::Scan m_scan{};
    ReadState m_readState = ReadState::PowerOff;
    bool m_readRequested = false;
    bool m_busy = false;
    CardId m_card;
};

}  // namespace qzio::native::oxio
