/*
 * Runs a touch list through four states: closed, opening, opened and closing. Update asks the
 * getter for the choice, refreshes the entries' touch states unless the touch belongs to an
 * earlier list, and then runs the current state, which looks for a tap or turns the base clip's
 * frame into an alpha for the entries. SetState decides what can be seen and touched, and Refresh
 * merges that with the choice and the alpha. A tapped index goes out through the callback and is
 * shown as chosen once the getter reports it.
 */
#include "scene/sub_monitor/setting/pull_down.h"

#include <algorithm>
#include <cmath>

#include "host/vem/vem.h"
#include "qzio/hub/device_hub.h"
#include "scene/sub_monitor/layer_component.h"
#include "scene/sub_monitor/touch_rects.h"
#include "sound/banks/bank_ids.h"

using namespace scene;

namespace {

// Played both when a tap opens the list and when a tap chooses an entry.
constexpr int kOpenSound = 4;
constexpr float kDisabledTint = 0.5f;

/// The share of the way from `start` to `end` that `current` has come, counted as the player counts frames.
float Progress(std::uint32_t current, std::uint32_t start, std::uint32_t end) {
    // The subtraction is unsigned, so a frame before `start` wraps to a huge number and counts as
    // 1. From 10 to 30, frame 15 gives 5 / 20 = 0.25.
    const float p = static_cast<float>(current - start) / static_cast<float>(end - start);
    if (p > 1.0f)
        return 1.0f;
    // With `start` equal to `end`, 0 / 0 is not a number and fails both comparisons, so the result
    // is 0.
    return p >= 0.0f ? p : 0.0f;
}

/// The first label of the clip that lies after the frame, or the frame itself.
std::uint32_t FindNextLabelFrame(const QZ2D::CMovieClip& clip, std::uint32_t after) {
    std::uint32_t count = 0;
    vem_clip_get_property(clip.Id(), vem::CountProperty::LabelCount, &count);
    // Goes by list index, so the result is the nearest label only if the labels are listed in
    // frame order.
    for (std::uint32_t i = 0; i < count; ++i) {
        vem::LabelRecord label;
        if (vem_clip_get_property(clip.Id(), vem::LabelListProperty::NameAndFrame, i, &label) >= 0 &&
            label.frame > after)
            return label.frame;
    }
    return after;
}

}  // namespace

CMCPullDownSetting::CMCPullDownSetting(const QZ2D::CLayerBase* layer, std::string_view basePath,
                                       std::span<const char* const> entries, Getter getSelected, Chooser onChoose)
    : CMCManager(layer, basePath),
      m_panelPath(std::string(basePath) + "/panel_usr"),
      m_getSelected(std::move(getSelected)),
      m_onChoose(std::move(onChoose)) {
    m_entries.reserve(entries.size());
    for (const char* entry : entries)
        m_entries.emplace_back(layer, std::string(basePath) + "/" + entry, "select", "no_select");
    m_runner.Start(this, &CMCPullDownSetting::StateFuncClosed);
    // Matches the initial Hidden state, in which UpdateTouchEnable would not enable an entry
    // either.
    for (auto& entry : m_entries)
        entry.SetEnabled(false);
}

// An index missing from the map counts as Enabled, so callers name just the exceptions: {2,
// Hidden} leaves entries 0 and 1 usable.
Availability CMCPullDownSetting::GetEntryAvailability(int index) const {
    const auto found = m_entryAvailability.find(index);
    return found == m_entryAvailability.end() ? Availability::Enabled : found->second;
}

void CMCPullDownSetting::Update(bool touchBlocked) {
    const Selection selection = m_getSelected();
    // kNoEntry is -1 and equals no index, so an unused half of the selection marks nothing.
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        m_entries[i].SetSelected(std::ranges::find(selection, i) != selection.end());
    // While the list moves, Refresh runs from the state functions and picks up the new choice
    // there; a closed list has to be redrawn here.
    if (selection != m_lastSelection) {
        m_lastSelection = selection;
        if (IsClosed())
            Refresh(0.0f);
    }
    // A tap is acted on only in the frame that saw it: a blocked list keeps its entries' old states.
    m_touchesFresh = !touchBlocked;
    if (m_touchesFresh) {
        for (auto& entry : m_entries)
            entry.Update();
    }
    // Runs after the entries so that FindTap sees this frame's states, and also for a blocked
    // list, so that its animation goes on and a touch elsewhere can close it.
    m_runner.Update();
}

std::optional<int> CMCPullDownSetting::FindTap() const {
    if (!m_touchesFresh)
        return std::nullopt;
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        if (m_entries[i].GetState() == CTouchManager::State::ReleasedInside)
            return i;
    }
    return std::nullopt;
}

bool CMCPullDownSetting::IsTouchInPanel(const qzio::native::Windows::TouchPanel::LockedTouches& touches) const {
    if (touches.empty())
        return false;
    // Without a rectangle the touch counts as outside, which closes an opened list and blocks no
    // other.
    const auto rect = FindClipTouchRect(GetLayer(), m_panelPath);
    return rect && std::ranges::any_of(touches, [&](const auto& touch) {
               return touch->IsInRect(rect->x, rect->y, rect->width, rect->height);
           });
}

void CMCPullDownSetting::SetState(Availability state, EntryAvailability entries) {
    m_state = state;
    // Replaces the whole map; exceptions from an earlier call do not survive.
    m_entryAvailability = std::move(entries);
    if (QZ2D::CMovieClip base = GetMovieClip(); base.IsBound()) {
        base.SetVisible(state != Availability::Hidden);
        const float tint = state == Availability::Enabled ? 1.0f : kDisabledTint;
        base.SetColor(1, tint, tint, tint);
    }
    Refresh(0.0f);
    UpdateTouchEnable(true);
}

void CMCPullDownSetting::Refresh(float alpha) {
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        QZ2D::CMovieClip clip = m_entries[i].GetMovieClip();
        if (!clip.IsBound())
            continue;
        const Availability availability = GetEntryAvailability(i);
        // The choice keeps full alpha at any stage of the animation. Hidden is tested first below
        // and wins even over the choice: at alpha 0.25, a plain entry gets 0.25, the chosen one 1
        // and a hidden one 0.
        const float shown = m_entries[i].IsSelected() ? 1.0f : alpha;
        if (availability == Availability::Hidden)
            clip.SetColor(0, 1, 1, 1);
        else if (availability == Availability::Disabled)
            clip.SetColor(shown, kDisabledTint, kDisabledTint, kDisabledTint);
        else
            clip.SetColor(shown, 1, 1, 1);
    }
}

// `allow` can only withhold touch: true still leaves out a list or an entry that is not Enabled.
void CMCPullDownSetting::UpdateTouchEnable(bool allow) {
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        m_entries[i].SetEnabled(allow && m_state == Availability::Enabled &&
                                GetEntryAvailability(i) == Availability::Enabled);
}

void CMCPullDownSetting::Reset() {
    for (auto& entry : m_entries)
        entry.ApplySelectionLook();
    if (QZ2D::CMovieClip base = GetMovieClip(); base.IsBound())
        base.SetFrameLabel("hide_loop", false, true);
    m_runner.Start(this, &CMCPullDownSetting::StateFuncClosed);
}

// Does not check the clip; both callers have made sure that it is bound.
void CMCPullDownSetting::PlayBaseLabel(std::string_view label) const {
    GetMovieClip().SetFrameLabel(label, false, true);
}

void CMCPullDownSetting::StateFuncClosed() {
    if (m_runner.IsFirstFrameOfState())
        Refresh(0.0f);
    if (FindTap()) {
        PlaySubMonitorSound(Sound::Bank::Short, kOpenSound);
        m_runner.ChangeState(&CMCPullDownSetting::StateFuncOpening);
    }
}

void CMCPullDownSetting::StateFuncOpening() {
    const QZ2D::CMovieClip base = GetMovieClip();
    // With no clip there is no frame to wait for, so the state is passed straight through.
    if (!base.IsBound()) {
        m_runner.ChangeState(&CMCPullDownSetting::StateFuncOpened);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        PlayBaseLabel("hide_to_disp");
        return;
    }
    const std::uint32_t start = base.GetLabelFrame("hide_to_disp");
    const std::uint32_t end = base.GetLabelFrame("disp_loop");
    const std::uint32_t current = base.GetCurrentFrame();
    // Reaches 1 in the frame that ends the animation, so the opened state has no need to refresh.
    Refresh(Progress(current, start, end));
    if (current >= end)
        m_runner.ChangeState(&CMCPullDownSetting::StateFuncOpened);
}

void CMCPullDownSetting::StateFuncOpened() {
    if (const std::optional<int> tap = FindTap()) {
        PlaySubMonitorSound(Sound::Bank::Short, kOpenSound);
        if (m_onChoose)
            m_onChoose(*tap);
        m_runner.ChangeState(&CMCPullDownSetting::StateFuncClosing);
        return;
    }
    bool touchedElsewhere = false;
    {
        // The block ends the lock on the touches before the state changes. One touch inside the
        // panel is enough to keep the list open, and so is no touch at all.
        const auto touches = IO::GetDeviceHub().GetTouchManager().LockTouches();
        touchedElsewhere = !touches.empty() && !IsTouchInPanel(touches);
    }
    if (touchedElsewhere)
        m_runner.ChangeState(&CMCPullDownSetting::StateFuncClosing);
}

void CMCPullDownSetting::StateFuncClosing() {
    const QZ2D::CMovieClip base = GetMovieClip();
    if (!base.IsBound()) {
        m_runner.ChangeState(&CMCPullDownSetting::StateFuncClosed);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        PlayBaseLabel("disp_to_hide");
        return;
    }
    const std::uint32_t start = base.GetLabelFrame("disp_to_hide");
    // The end is found by position, not by name: whatever label follows "disp_to_hide" ends the
    // closing.
    const std::uint32_t end = FindNextLabelFrame(base, start);
    std::uint32_t current = base.GetCurrentFrame();
    // A frame before the label means that the clip has already moved on to an earlier part, so the
    // closing counts as finished.
    if (current < start)
        current = end;
    // Runs the fade backwards: with labels at 40 and 60, frame 45 gives 1 - 0.25 = 0.75.
    Refresh(1.0f - Progress(current, start, end));
    if (current >= end)
        m_runner.ChangeState(&CMCPullDownSetting::StateFuncClosed);
}
