#pragma once

#include "qzio/nativedevices/shared_devices.h"
#include "qzio/nativedevices/wex/wex_bus.h"

namespace qzio::native::wex::ndb_krdu {

/// Drives the card reader beside the newer board. Its commands can be reached only through the command event.
class WexNdbKrduNodeImpl final : public WexNodeControl, private CardReaderCommand {
public:
    explicit WexNdbKrduNodeImpl(WEX_NODE_MGR& manager);

    const WEX_NODE_CTL* GetHandle() const override { return m_node.get(); }
    void UpdateOutputs() override {}
    void UpdateInputs() override;

    hal::ICardReader* GetCardReader() { return &m_cardReader; }
    hal::INumPad* GetNumPad() { return &m_numPad; }

private:
    void StartRead() override { m_node->BeginGetCardId(); }
    bool IsCardDetected() const override { return m_status.readerState == WEX_NDB_KRDU::kStateCardPresent; }
    CardId GetCardId() const override;
    void StopRead() override { m_node->EndGetCardId(); }

    WexHandle<WEX_NDB_KRDU> m_node;
    CardReaderImpl m_cardReader;
    NumPadImpl m_numPad;
    WEX_NDB_KRDU::DeviceStatus m_status{};
};

}  // namespace qzio::native::wex::ndb_krdu
