#pragma once

namespace IOUtility {

/// Runs the card reader's LED round the colour circle while the reader is waiting for a card.
class CCardReaderLedUpdaterImpl {
public:
    void Enable() { m_enabled = true; }
    /// The LED keeps its colour, for an operator's page to take over.
    void Disable() { m_enabled = false; }
    void TurnOff();
    void Update();

private:
    bool m_enabled = true;
    float m_hue = 0;
};

CCardReaderLedUpdaterImpl& GetCardReaderLedUpdater();

}  // namespace IOUtility
