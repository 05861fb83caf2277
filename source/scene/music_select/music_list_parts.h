#pragma once

#include <array>
#include <functional>
#include <memory>

#include "scene/music_select/model/chart_selection.h"

// The parts that the music list places and drives but does not draw itself: the music panels and the information
// panel. The scene makes them, so that the list knows only these calls.

namespace MusicSelectComponent {

/// One of the 13 music panels.
class IMusicListPanel {
public:
    virtual ~IMusicListPanel() = default;
    /// An empty selection hides the panel.
    virtual void SetChart(const MusicSelect::ChartSelection& chart, bool redraw) = 0;
    virtual const MusicSelect::ChartSelection& GetChart() const = 0;
    virtual void SetMarked(bool marked) = 0;
    /// The generated-track folder's entry for typing in a mix id.
    virtual void SetPlaceholder(bool placeholder) = 0;
    virtual void SetRestricted(bool restricted) = 0;
    /// Hides its "f_select_usr" frames while the list does not take input.
    virtual void SetSelectHidden(bool /*hidden*/) {}
    /// Redraws its own data, as after new records.
    virtual void Redraw() = 0;
    virtual void SetPosition(int x, int y) = 0;
    /// 0 to 1: slots that pass under the information panel fade out (see SlotAlphaAt).
    virtual void SetSlotAlpha(float /*alpha*/) {}
    virtual void StartIn() = 0;
    virtual void StartOut() = 0;
    virtual bool IsMain() const = 0;
    virtual bool IsIdle() const = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
};

/// The information panel of the chart under the cursor.
class IMusicListInfo {
public:
    virtual ~IMusicListInfo() = default;
    virtual void SetChart(const MusicSelect::ChartSelection& chart, bool notify) = 0;
    virtual void SetRestricted(bool restricted) = 0;
    /// Hides its "f_select_usr" frames while the list does not take input.
    virtual void SetSelectHidden(bool /*hidden*/) {}
    virtual void SetShown(bool shown) = 0;
    virtual bool IsMain() const = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
};

inline constexpr int kVisiblePanelCount = 13;

struct MusicListParts {
    std::array<std::unique_ptr<IMusicListPanel>, kVisiblePanelCount> panels;
    std::unique_ptr<IMusicListInfo> info;
};

/// Called by every Create; a part left null is skipped.
using MusicListPartsFactory = std::function<MusicListParts()>;

}  // namespace MusicSelectComponent
