/*
 * Builds folder panels and moves the scroll position one frame closer to its target on the ring of
 * list places.
 */
#include "scene/music_select/model/panel_parameter.h"

#include <cmath>

namespace MusicSelect {

PanelParameter MakeFolderPanel(const FolderDescriptor& folder) {
    PanelParameter panel;
    panel.kind = PanelKind::Folder;
    panel.folder = folder;
    return panel;
}

void ScrollTween::Step() {
    if (target < 0)
        return;
    const auto places = static_cast<float>(count);
    auto goal = static_cast<float>(target);
    // With 10 places, value 9 and target 1, the goal becomes 11, so value moves up to 9.6.
    if (std::fabs(goal - value) > places / 2.0f)
        goal += goal > value ? -places : places;
    const float distance = goal - value;
    if (std::fabs(distance) < 0.01f) {
        value = static_cast<float>(target);
        return;
    }
    value += distance * rate;
    if (value < 0.0f)
        value += places;
    else if (value >= places)
        value -= places;
}

}  // namespace MusicSelect
