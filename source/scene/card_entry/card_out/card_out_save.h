#pragma once

#include <cstdint>
#include <string_view>

#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/windows/card_entry_window.h"

namespace CardOutComponent {

/// Says that the game talks to the service while the card-out scene saves, then shows the outcome for a while,
/// leaves and closes the shutter behind it.
class CCardOutSave final : public CardEntryComponent::CCardEntryWindow<CCardOutSave> {
public:
    static constexpr std::string_view kName = "CCardOutSave";
    /// The outcome that shows "Ending game."; any other shows that the data was saved.
    static constexpr std::uint32_t kEnding = 1;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override { m_text.Draw(); }

    void Open() { m_runner.ChangeState(&CCardOutSave::StateFuncSaveOpen); }
    bool IsShown() const { return m_runner.Is(&CCardOutSave::StateFuncShown); }
    /// Also when it is shown already: the outcome's time starts again.
    void ShowResult(std::uint32_t result);
    bool IsShowingResult() const { return m_runner.Is(&CCardOutSave::StateFuncResult); }

private:
    friend class CardEntryComponent::CCardEntryWindow<CCardOutSave>;

    void StateFuncSaveOpen();
    void StateFuncShown() {}
    void StateFuncResult();

    std::uint32_t m_result = 0;
    CULKazariFont m_text;
};

}  // namespace CardOutComponent
