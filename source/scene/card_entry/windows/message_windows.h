#pragma once

#include <string_view>

#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/windows/card_entry_window.h"

namespace CardEntryComponent {

/// Asks for the card. It reports itself shown after a fixed time, whatever its layout does.
class CCardEntryWaitCard final : public CCardEntryWindow<CCardEntryWaitCard> {
public:
    static constexpr std::string_view kName = "CCardEntryWaitCard";

    bool Initialize(QZ2D::Priority priority) override;
    void Open() { m_runner.ChangeState(&CCardEntryWaitCard::StateFuncOpenTimed); }
    bool IsShown() const { return m_runner.Is(&CCardEntryWaitCard::StateFuncLoop); }

private:
    friend class CCardEntryWindow<CCardEntryWaitCard>;
    void StateFuncOpenTimed();
};

/// A one-line message over the common window; the scene writes its text.
template <class Window>
class CCardEntryMessageWindow : public CCardEntryWindow<Window> {
public:
    void Release() override;
    void Update() override;
    void Draw() override;

    /// Given without decoration: it is shown in the window's own.
    void SetText(std::string_view text);
    /// A text as the localized table gives it, with its decoration.
    void SetDecoratedText(std::string_view text) { m_text.SetText(text); }
    void Open() { CCardEntryWindow<Window>::Open(); }
    void Open(std::string_view text) {
        SetText(text);
        Open();
    }

protected:
    bool CreateMessageWindow(std::string_view symbol, QZ2D::Priority offset, QZ2D::Priority priority,
                             QZ2D::Priority textPriority);

    CULKazariFontMcOff m_text;
};

/// "Checking the card", while the card manager is asked.
class CCardEntryCardInquire final : public CCardEntryMessageWindow<CCardEntryCardInquire> {
public:
    static constexpr std::string_view kName = "CCardEntryCardInquire";
    bool Initialize(QZ2D::Priority priority) override;
};

/// A short notice while the cabinet waits.
class CCardEntryWarning final : public CCardEntryMessageWindow<CCardEntryWarning> {
public:
    static constexpr std::string_view kName = "CCardEntryWarning";
    bool Initialize(QZ2D::Priority priority) override;
};

class CCardEntryError final : public CCardEntryMessageWindow<CCardEntryError> {
public:
    static constexpr std::string_view kName = "CCardEntryError";
    bool Initialize(QZ2D::Priority priority) override;
    void Draw() override;
};

}  // namespace CardEntryComponent
