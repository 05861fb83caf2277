#pragma once

#include <cstdint>

#include "scene/music_select/model/chart_selection.h"
#include "scene/music_select/model/folder_descriptor.h"

namespace MusicSelect {

enum class PanelKind : std::int32_t { None = -1, Music = 0, Folder = 1 };

/// The group of a folder panel: none.
inline constexpr std::int32_t kNoPanelGroup = static_cast<std::int32_t>(0x80000000);

/// One panel of the music list, in display order.
struct PanelParameter {
    PanelKind kind = PanelKind::None;
    FolderDescriptor folder = EmptyFolderDescriptor();  ///< The empty folder on a music panel.
    ChartSelection chart;                               ///< Empty on a folder panel.
    std::int32_t column = 0;                            ///< One panel per row.
    std::int32_t position = 0;                          ///< Its index in display order.
    std::int32_t group = kNoPanelGroup;                 ///< The fine group key of a music panel's chart.

    bool IsMusic() const { return kind == PanelKind::Music; }
    bool IsFolder() const { return kind == PanelKind::Folder; }
};

PanelParameter MakeFolderPanel(const FolderDescriptor& folder);

/// Follows a target on a ring of `count` places, 30 % of the way each frame, the short way across the wrap.
struct ScrollTween {
    std::int32_t target = -1;
    float value = 0.0f;
    float rate = 0.3f;
    std::uint32_t count = 0;

    void Step();
    void Reset() {
        target = -1;
        value = 0.0f;
    }
    void JumpTo(std::int32_t place) {
        target = place;
        value = static_cast<float>(place < 0 ? 0 : place);
    }
};

}  // namespace MusicSelect
