#pragma once

#include <string>

#include "host/zel/time.h"
#include "qzio/records.h"

/// The game's view of the card reader: reads one card on request and holds it until it is cleared.
class CCardUnitDevice {
public:
    /// With `restart`, each card that is taken starts the next read.
    void StartRead(bool restart = false);
    void StopRead();
    void ClearCard();
    void Update();

    /// While disabled, StartRead only clears the card.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    qzio::CardKind GetCardKind() const { return m_kind; }
    /// 16 upper-case hexadecimal digits; empty without a card.
    const std::string& GetCardId() const { return m_id; }
    /// The 16 characters printed on the card; empty without a card.
    const std::string& GetCardNumber() const { return m_number; }
    /// When reading was last started, on the clock of zel::Now.
    zel::Duration GetReadStartTime() const { return m_readStart; }

private:
    void Take(const qzio::CardId& card);
    void StartReader();

    bool m_enabled = true;
    bool m_restart = false;
    zel::Duration m_readStart = zel::Now();
    qzio::CardKind m_kind = qzio::CardKind::None;
    std::string m_id;
    std::string m_number;
};
