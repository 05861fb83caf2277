#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "qzio/touch/touch_manager.h"
#include "ui/touch/touch_button.h"

namespace scene {

/// Whether a control is there and takes touches.
enum class Availability : int { Hidden = 0, Disabled = 1, Enabled = 2 };

}  // namespace scene

/// A list that shows only its choice until a tap opens it into a panel of all its entries. A tap on an entry chooses
/// it and closes the list; a touch outside the panel closes it unchanged. The value lives elsewhere: the list asks
/// for the entries to show as chosen, and hands a choice on. Main thread only.
class CMCPullDownSetting : public CMCManager {
public:
    /// In place of an entry.
    static constexpr int kNoEntry = -1;
    /// The entries shown as chosen: one, or one in each half of a list that holds two choices.
    using Selection = std::array<int, 2>;
    using Getter = std::function<Selection()>;
    using Chooser = std::function<void(int)>;
    using EntryAvailability = std::map<int, scene::Availability>;

    /// No entry takes touch before SetState enables the list.
    CMCPullDownSetting(const QZ2D::CLayerBase* layer, std::string_view basePath, std::span<const char* const> entries,
                       Getter getSelected, Chooser onChoose);

    /// `touchBlocked`: this frame's touch belongs to a list before this one.
    void Update(bool touchBlocked);
    bool IsTouchInPanel(const qzio::native::Windows::TouchPanel::LockedTouches& touches) const;
    void SetState(scene::Availability state, EntryAvailability entries = {});
    /// `alpha` is that of entries neither chosen nor hidden.
    void Refresh(float alpha);
    void UpdateTouchEnable(bool allow);
    /// Closed at once, without its animation.
    void Reset();

    scene::Availability GetState() const { return m_state; }
    bool IsClosed() const { return m_runner.Is(&CMCPullDownSetting::StateFuncClosed); }
    bool IsOpened() const { return m_runner.Is(&CMCPullDownSetting::StateFuncOpened); }

private:
    void StateFuncClosed();
    void StateFuncOpening();
    void StateFuncOpened();
    void StateFuncClosing();

    /// The first entry tapped in this frame; none when the touches were not followed in this frame.
    std::optional<int> FindTap() const;
    scene::Availability GetEntryAvailability(int index) const;
    void PlayBaseLabel(std::string_view label) const;

    std::string m_panelPath;
    std::vector<CSelectableMCTouchButtonCallLabel> m_entries;
    scene::Availability m_state = scene::Availability::Hidden;
    Selection m_lastSelection = {kNoEntry, kNoEntry};
    EntryAvailability m_entryAvailability;
    Getter m_getSelected;
    Chooser m_onChoose;
    StateFuncRunner<CMCPullDownSetting> m_runner;
    bool m_touchesFresh = false;
};
