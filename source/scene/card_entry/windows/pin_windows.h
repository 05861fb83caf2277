#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/windows/card_entry_window.h"

namespace CardEntryComponent {

/// The shape of one of the two PIN windows.
struct PinWindowLook {
    QZ2D::Priority priorityOffset;
    std::string_view padSymbol;
    const char* siteFormat;
    std::span<const std::string_view> messages;
    std::span<const std::string_view> marks;
    QZ2D::Priority numberPriority;
    bool maskOnOpen;
};

/// Shows one mark for each digit typed, a message that the scene picks, the member site and the card number, whose
/// middle FX-L hides and shows. It never sees the digits themselves: the scene writes the counts.
template <class Window>
class CCardEntryPinWindow : public CCardEntryWindow<Window> {
public:
    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    /// The registration's window also starts its layer anew and hides the number's middle again.
    void Open() { this->m_runner.ChangeState(&CCardEntryPinWindow::StateFuncPinOpen); }
    bool IsShown() const { return this->m_runner.Is(&CCardEntryPinWindow::StateFuncLoop); }

    /// The scene keeps the old state in `messageShown`'s place first; the symbol changes at the next draw.
    void SetMessageState(std::uint32_t state) { m_messageState = state; }
    std::uint32_t GetMessageState() const { return m_messageState; }
    bool IsMasked() const { return m_masked; }

protected:
    void SetMarkCount(std::uint32_t count) { m_markCount = count; }

private:
    void StateFuncPinOpen();
    void SwapMessage();
    void ShowMarks();

    std::uint32_t m_messageState = 0;
    std::uint32_t m_messageShown = Window::kInitialMessageShown;
    std::uint32_t m_markCount = 0;
    bool m_masked = true;
    CULKazariFontMcOff m_siteText;
    CULKazariFontMcOff m_numberFont;
};

/// The PIN of a known card.
class CCardEntryAuthPassword final : public CCardEntryPinWindow<CCardEntryAuthPassword> {
public:
    enum Message : std::uint32_t { kNumber = 0, kWait = 1, kCorrect = 2, kIncorrect = 3 };
    static constexpr std::string_view kName = "CCardEntryAuthPassword";
    static constexpr std::uint32_t kInitialMessageShown = kCorrect;
    static const PinWindowLook kLook;

    void SetDigitCount(std::uint32_t count) { SetMarkCount(count); }
};

/// A new card's PIN, typed and typed again.
class CCardEntryRegistPassword final : public CCardEntryPinWindow<CCardEntryRegistPassword> {
public:
    enum Message : std::uint32_t { kNewNumber = 0, kAgain = 1, kWait = 2, kComplete = 3, kRetry = 4, kCannot = 5 };
    static constexpr std::string_view kName = "CCardEntryRegistPassword";
    static constexpr std::uint32_t kInitialMessageShown = kComplete;
    static const PinWindowLook kLook;

    void SetDigitCounts(std::uint32_t typed, std::uint32_t confirmed) { SetMarkCount(typed + confirmed); }
};

}  // namespace CardEntryComponent
