/*
 * Keeps a row of touch buttons with one selected and reports a new choice through an optional
 * callback. UpdateTouches updates the buttons and hands the first one released inside to Select,
 * which marks them and then calls out. MakeOptionTabs builds two tabs without a callback, so their
 * choice has to be read with GetValue.
 */
#include "scene/sub_monitor/setting/button_group.h"

#include <utility>

CSingleSelectMCTouchButtonGroup::CSingleSelectMCTouchButtonGroup(
    std::vector<std::unique_ptr<CSelectableMCTouchButton>> buttons, ChangeFunction onChange)
    : m_buttons(std::move(buttons)), m_onChange(std::move(onChange)) {
    Select(0);
    ApplyLabels();
}

void CSingleSelectMCTouchButtonGroup::Select(int index) {
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i)
        m_buttons[i]->SetSelected(i == index);
    // The marks are set even when the choice stays the same; only the callback is skipped. m_value
    // starts at 0, so the constructor's Select(0) ends here.
    if (m_value == index)
        return;
    m_value = index;
    if (m_onChange)
        m_onChange(*this, index);
}

void CSingleSelectMCTouchButtonGroup::ApplyLabels() {
    for (const auto& button : m_buttons)
        button->ApplySelectionLook();
}

void CSingleSelectMCTouchButtonGroup::SetEnabled(bool enabled) {
    for (const auto& button : m_buttons)
        button->SetEnabled(enabled);
}

void CSingleSelectMCTouchButtonGroup::UpdateTouches() {
    for (const auto& button : m_buttons)
        button->Update();
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        if (m_buttons[i]->GetState() == CTouchManager::State::ReleasedInside) {
            Select(i);
            return;
        }
    }
}

namespace scene {

std::unique_ptr<CSingleSelectMCTouchButtonGroup> MakeOptionTabs(const QZ2D::CLayerBase* layer) {
    std::vector<std::unique_ptr<CSelectableMCTouchButton>> tabs;
    for (const char* clip : {"option_usr", "option_lighting_usr"})
        tabs.push_back(std::make_unique<CSelectableMCTouchButtonCallLabel>(layer, clip, "press", "release"));
    return std::make_unique<CSingleSelectMCTouchButtonGroup>(std::move(tabs));
}

}  // namespace scene
