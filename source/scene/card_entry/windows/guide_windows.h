#pragma once

#include <cstdint>
#include <string_view>

#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/windows/card_entry_window.h"

namespace CardEntryComponent {

/// Tells a new member what to do next, with the card's number, whose middle FX-L hides and shows.
class CCardEntryNewRegistGuide final : public CCardEntryWindow<CCardEntryNewRegistGuide> {
public:
    static constexpr std::string_view kName = "CCardEntryNewRegistGuide";

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Open() { m_runner.ChangeState(&CCardEntryNewRegistGuide::StateFuncGuideOpen); }
    bool IsShown() const { return m_runner.Is(&CCardEntryNewRegistGuide::StateFuncGuideLoop); }

private:
    void StateFuncGuideOpen();
    void StateFuncGuideLoop() {}

    CULKazariFontMcOff m_numberFont;
    bool m_masked = true;
};

/// A card that the service has not tied to an account: a new registration, or the way to transfer it to one that
/// exists, with the member site and the card number.
class CCardEntryNotTiedOrbPassGuide final : public CCardEntryWindow<CCardEntryNotTiedOrbPassGuide> {
public:
    enum class Choice : std::uint32_t { None = 0, New = 1, Transfer = 2 };
    static constexpr std::string_view kName = "CCardEntryNotTiedOrbPassGuide";

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    void OpenChoice() { m_runner.ChangeState(&CCardEntryNotTiedOrbPassGuide::StateFuncChoiceOpen); }
    void OpenGuide() { m_runner.ChangeState(&CCardEntryNotTiedOrbPassGuide::StateFuncGuideOpen); }
    bool IsChoiceShown() const { return m_runner.Is(&CCardEntryNotTiedOrbPassGuide::StateFuncChoiceLoop); }
    bool IsGuideShown() const { return m_runner.Is(&CCardEntryNotTiedOrbPassGuide::StateFuncGuideLoop); }
    bool IsDeciding() const { return m_runner.Is(&CCardEntryNotTiedOrbPassGuide::StateFuncDecide); }
    /// The choice page has left after a decision.
    bool IsChoicePageOut() const;
    void Close() { m_runner.ChangeState(&CCardEntryNotTiedOrbPassGuide::StateFuncPageClose); }

    void SetChoice(Choice choice);
    void Decide();
    Choice GetChoice() const { return m_choice; }

private:
    enum Row { kGuidePage = 0, kChoicePage = 1 };

    QZ2D::CMovieClip* FindCursor() const;
    void StateFuncChoiceOpen();
    void StateFuncChoiceLoop() {}
    void StateFuncGuideOpen();
    void StateFuncGuideLoop() {}
    void StateFuncDecide();
    void StateFuncPageClose();

    Choice m_choice = Choice::None;
    CULKazariFontMcOff m_siteText;
    CULKazariFontMcOff m_numberText;
};

}  // namespace CardEntryComponent
