#pragma once

#include <cstdint>
#include <string>

#include "ui/component/menu_component.h"

namespace QCTestSpace {

/// The card reader's block of the QC monitor: it reads cards over and over, shows the number of the last one for a
/// while, and logs the ten-key, the newest key on the left.
class CCardUnit final : public CMenuComponentBase {
public:
    enum class State : std::uint32_t { Idle = 0, Reading = 2, Showing = 3 };
    enum class ReadMode : std::uint32_t { Reading = 0, Off = 1 };

    static constexpr const char* kNoCardText = "****************";
    static constexpr std::size_t kTenKeyLength = 12;

    /// Does not store the priority.
    bool Initialize(QZ2D::Priority priority) override;
    void Update() override;
    /// At the position, in the main screen's pixels.
    void DrawStatus() const;

    void ToggleReadMode() { m_readMode = m_readMode == ReadMode::Reading ? ReadMode::Off : ReadMode::Reading; }
    ReadMode GetReadMode() const { return m_readMode; }
    State GetState() const { return m_state; }
    const std::string& GetCardText() const { return m_cardText; }
    const std::string& GetTenKeyText() const { return m_tenKeyText; }

    /// Puts a key of the pad in front of the log, which keeps its length: a digit, or "00" for the double zero.
    static void LogTenKey(std::string& text, int key);

private:
    void UpdateRead();

    State m_state = State::Idle;
    std::uint32_t m_framesSinceRead = 0;
    std::string m_cardText;
    std::string m_tenKeyText;
    ReadMode m_readMode = ReadMode::Reading;
    bool m_cardPresent = false;
};

}  // namespace QCTestSpace
