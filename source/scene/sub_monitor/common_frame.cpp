/*
 * Shows the frame around the pages, with its tabs, countdowns and ten-key. SetState stores which
 * tabs belong and installs a transition, which Update then runs once a frame: states 0 and 1 open
 * only the ten-key, the others fade the layer in. Five tabs share four clip positions, so each
 * showing binds the buttons anew, with the visible tabs first. A disabled button marks the current
 * tab, and that one flag drives selection, touch and brightness. To open on a certain tab, call
 * SelectTab after SetState and before the next Update.
 */
#include "scene/sub_monitor/common_frame.h"

#include <algorithm>
#include <string>

#include "platform/frame_pacer.h"
#include "scene/sub_monitor/sub_monitor_packages.h"

namespace {

constexpr QZ2D::Priority kFramePriority = 33;
constexpr int kTabPositions = 4;
constexpr float kCurrentTabBrightness = 0.5f;
/// A tab brightens or dims by a half in a quarter of a second.
constexpr std::uint32_t kBrightnessDivisor = 4000;

// Indexed by Tab, like the initial clips below.
constexpr std::array<const char*, CSubMonitorProcess::CCommonFrame::kTabCount> kTabSymbols = {
    "tab_megamix", "tab_home", "tab_option", "tab_search", "tab_result"};
// There are only four clips for five tabs, so Result starts on Home's clip until a showing binds
// it to its own position.
constexpr std::array<const char*, CSubMonitorProcess::CCommonFrame::kTabCount> kInitialTabClips = {
    "tab_01_usr", "tab_02_usr", "tab_03_usr", "tab_04_usr", "tab_02_usr"};

// Positions count from 1, so 3 gives tab_03_usr.
std::string PositionClip(int position) {
    return "tab_0" + std::to_string(position) + "_usr";
}

bool IsTabShown(int tab, std::uint32_t state) {
    using Frame = CSubMonitorProcess::CCommonFrame;
    switch (tab) {
        case Frame::Megamix: return state == Frame::MegamixAndOption;
        case Frame::Home:
        case Frame::Search: return state == Frame::Tabs;
        // Option belongs to every state with tabs but ResultOnly, which is also how OptionOnly and
        // OptionOnlyInCourse come to show it alone.
        case Frame::Option: return state != Frame::ResultOnly;
        default: return state == Frame::OptionAndResult || state == Frame::ResultOnly;
    }
}

}  // namespace

CSubMonitorProcess::CCommonFrame::CCommonFrame()
    : CLayerComponent(scene::SubMonitorPackage::kPages, "common_frame", kFramePriority),
      m_timer(GetLayer()),
      m_premiumTimer(GetLayer()),
      m_miniTenKey(GetLayer(), "tenkey_mini_usr") {
    for (int tab = 0; tab < kTabCount; ++tab)
        m_tabs[tab] = std::make_unique<CMCTouchButton>(GetLayer(), kInitialTabClips[tab]);
}

CSubMonitorProcess::CCommonFrame::~CCommonFrame() = default;

void CSubMonitorProcess::CCommonFrame::SetState(std::uint32_t state) {
    m_state = state;
    // Clears the earlier choice by enabling every tab. A SelectTab made before SetState is
    // therefore lost.
    SelectTab(NoTab);
    if (state <= TenKeyStandard)
        SetTransition([this](CLayerComponent&, int calls) { return TenKeyOnlyTransition(calls); });
    else
        SetTransition([this](CLayerComponent&, int calls) { return ShowTransition(calls); });
}

bool CSubMonitorProcess::CCommonFrame::TenKeyOnlyTransition(int calls) {
    // The ten-key is opened on the first call only; later calls just wait until it is shown. The
    // frame's own layer is not started here.
    if (calls == 0)
        m_tenKey.Open(m_state == TenKeyStandard ? CSubMonitorTenKey::Mode::StandardAlone
                                                : CSubMonitorTenKey::Mode::Shuffled);
    return m_tenKey.IsShown();
}

void CSubMonitorProcess::CCommonFrame::BindTab(int tab, int position) {
    m_tabs[tab] = std::make_unique<CMCTouchButton>(GetLayer(), PositionClip(position));
}

bool CSubMonitorProcess::CCommonFrame::ShowTransition(int calls) {
    QZ2D::CLayerBase* layer = GetLayer();
    const int frames = scene::GetPageFadeFrames();
    if (calls == 0) {
        StartLayer();
        std::array<int, kTabCount> order{};
        for (int tab = 0; tab < kTabCount; ++tab)
            order[tab] = tab;
        // Shown tabs move to the front and both groups keep their order. For Tabs this gives Home,
        // Option, Search, Megamix, Result: the first three are visible, Megamix takes the fourth
        // position hidden, and Result gets none.
        std::ranges::stable_partition(order, [this](int tab) { return IsTabShown(tab, m_state); });
        int current = order[0];
        // A disabled tab was chosen since SetState; otherwise the first shown tab is current. This
        // has to be read before BindTab replaces the buttons and their enabled flags with them.
        if (const auto chosen = std::ranges::find_if(m_tabs, [](const auto& tab) { return !tab->IsEnabled(); });
            chosen != m_tabs.end())
            current = static_cast<int>(chosen - m_tabs.begin());
        for (int position = 1; position <= kTabPositions; ++position) {
            const int tab = order[position - 1];
            BindTab(tab, position);
            QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(PositionClip(position)) : nullptr;
            if (!clip)
                continue;
            // Starts at its final brightness, so that the tabs do not visibly dim or brighten
            // while the frame fades in.
            const float brightness = tab == current ? kCurrentTabBrightness : 1.0f;
            clip->SetSymbol(kTabSymbols[tab]);
            clip->SetColor(1, brightness, brightness, brightness);
            clip->SetVisible(IsTabShown(tab, m_state));
        }
        // Puts the enabled flags onto the newly made buttons.
        SelectTab(current);
        for (CFrameTimer* timer : std::initializer_list<CFrameTimer*>{&m_timer, &m_premiumTimer})
            timer->GetMovieClip().SetFrameLabel("stop_timer", false, false);
    }
    // Opacity follows the calls, for example 15 of 30 gives 0.5. The comparison also keeps a fade
    // of 0 frames from dividing by zero.
    if (layer)
        layer->SetColorMul(calls < frames ? std::clamp(static_cast<float>(calls) / frames, 0.0f, 1.0f) : 1.0f, 1, 1, 1);
    return calls >= frames;
}

void CSubMonitorProcess::CCommonFrame::PlayOut() {
    SetTransition([this](CLayerComponent&, int calls) { return FadeOutTransition(calls); });
}

bool CSubMonitorProcess::CCommonFrame::FadeOutTransition(int calls) {
    // The ten-key closes alongside the frame's fade and may take longer than it.
    if (m_tenKey.IsShown())
        m_tenKey.PlayOut();
    const int frames = scene::GetPageFadeFrames();
    if (calls < frames) {
        if (QZ2D::CLayerBase* layer = GetLayer())
            layer->SetColorMul(1 - std::clamp(static_cast<float>(calls) / frames, 0.0f, 1.0f), 1, 1, 1);
        return false;
    }
    StopLayer();
    // It lasts until a closing ten-key has finished.
    return m_tenKey.IsHidden();
}

void CSubMonitorProcess::CCommonFrame::HideImmediately() {
    m_tenKey.HideImmediately();
    CLayerComponent::HideImmediately();
}

bool CSubMonitorProcess::CCommonFrame::IsShown() const {
    // An open ten-key is enough, since in states 0 and 1 the frame's layer stays unstarted.
    return !HasTransition() && (IsLayerShown() || m_tenKey.IsShown());
}

// Disables the given tab and enables the others. NoTab equals kTabCount and matches none of them.
void CSubMonitorProcess::CCommonFrame::SelectTab(int tab) {
    for (int other = 0; other < kTabCount; ++other) {
        CMCTouchButton& button = *m_tabs[other];
        if (other == tab) {
            const CTouchManager::State state = button.GetState();
            // A finger still on the tab would otherwise leave it in its pressed look, as a
            // disabled button no longer follows the touch.
            if (state == CTouchManager::State::Touched || state == CTouchManager::State::HeldInside)
                button.PlayLabel("release");
            button.Reset();
        }
        button.SetEnabled(other != tab);
    }
}

bool CSubMonitorProcess::CCommonFrame::IsTabTapped(int tab) const {
    // The range check lets callers pass NoTab, which is never tapped.
    return tab >= 0 && tab < kTabCount && m_tabs[tab]->GetState() == CTouchManager::State::ReleasedInside;
}

void CSubMonitorProcess::CCommonFrame::Update() {
    RunTransitions();
    m_miniTenKey.Update();
    for (const auto& tab : m_tabs)
        tab->Update();
    m_tenKey.Update();
    m_timer.Update();
    m_premiumTimer.Update();
    // Read after the buttons and the ten-key have updated, so the taps are those of this frame.
    // The small button opens and closes the ten-key while the storage key only closes it; taps
    // while it is still moving do nothing, as it is then neither hidden nor shown.
    if (m_state >= Tabs && IsShown()) {
        const bool miniTapped = m_miniTenKey.GetState() == CTouchManager::State::ReleasedInside;
        const bool storageTapped =
            m_tenKey.GetButton(CSubMonitorTenKey::kStorageKey).GetState() == CTouchManager::State::ReleasedInside;
        if (m_tenKey.IsHidden() && miniTapped)
            m_tenKey.Open(CSubMonitorTenKey::Mode::Standard);
        else if (m_tenKey.IsShown() && (miniTapped || storageTapped))
            m_tenKey.PlayOut();
    }
    UpdateTabBrightness();
}

void CSubMonitorProcess::CCommonFrame::UpdateTabBrightness() {
    // A rate of 60000 gives 60000 / 4000 = 15, so each update moves by 0.5 / 15 and 15 updates
    // cover the whole half.
    const float step = 0.5f / static_cast<float>(GetDisplayRefreshRate().Rate() / kBrightnessDivisor);
    for (int tab = 0; tab < kTabCount; ++tab) {
        QZ2D::CMovieClip clip = m_tabs[tab]->GetMovieClip();
        // A tab without a place in this showing still holds the clip of one that has, and leaves it alone.
        if (!IsTabShown(tab, m_state) || !clip.IsBound() || !clip.IsVisible())
            continue;
        // The clip's own colour holds the progress. Red can stand for all three channels because
        // they are always set alike here.
        const float brightness =
            std::clamp(clip.GetColor().r + (m_tabs[tab]->IsEnabled() ? step : -step), kCurrentTabBrightness, 1.0f);
        clip.SetColor(1, brightness, brightness, brightness);
    }
}

float CSubMonitorProcess::CCommonFrame::GetTabBrightness(int tab) const {
    // Expects a tab from 0 to 4; NoTab is not accepted here.
    return m_tabs[tab]->GetMovieClip().GetColor().r;
}

void CSubMonitorProcess::CCommonFrame::Draw() {
    m_tenKey.Draw();
}
