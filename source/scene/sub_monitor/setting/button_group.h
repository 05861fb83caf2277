#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/touch/touch_button.h"

/// Buttons of which exactly one is selected: the two tabs of the option pages.
class CSingleSelectMCTouchButtonGroup {
public:
    using ChangeFunction = std::function<void(CSingleSelectMCTouchButtonGroup&, int)>;

    /// Button 0 is selected, without a change.
    explicit CSingleSelectMCTouchButtonGroup(std::vector<std::unique_ptr<CSelectableMCTouchButton>> buttons,
                                             ChangeFunction onChange = {});
    virtual ~CSingleSelectMCTouchButtonGroup() = default;

    void Select(int index);
    /// Plays every button's look once more.
    void ApplyLabels();
    virtual void SetEnabled(bool enabled);
    /// Updates the buttons and selects the first that was tapped.
    void UpdateTouches();

    std::optional<int> GetValue() const { return m_value; }
    CSelectableMCTouchButton& GetButton(int index) { return *m_buttons[index]; }

private:
    std::vector<std::unique_ptr<CSelectableMCTouchButton>> m_buttons;
    std::optional<int> m_value = 0;
    ChangeFunction m_onChange;
};

namespace scene {

/// The two tabs that lead from the play options to the lighting and back.
std::unique_ptr<CSingleSelectMCTouchButtonGroup> MakeOptionTabs(const QZ2D::CLayerBase* layer);

}  // namespace scene
