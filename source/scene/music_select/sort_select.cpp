/*
 * Runs the sort pop-up as a cycle of states: idle, in, select, out and idle again. Create builds
 * the hidden layer and labels one panel per offered sort, Open starts the cycle, and Update has to
 * keep running because the states advance there. A knob turn changes m_sort at once and moves the
 * lamp, so closing confirms nothing and undoes nothing; GetChosenSort gives the result.
 */
#include "scene/music_select/sort_select.h"

#include <algorithm>

#include "framework/sub_monitor.h"
#include "io/input.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"
#include "scene/music_select/model/save_ids.h"
#include "scene/music_select/model/static_tables.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/level_select/level_select.h"

namespace MusicSelectComponent {
namespace {

constexpr CLayerSet::Row kLayer = {36, "sort", 42};
// One below the layer's 42: a lower number stands in front, so the names show over their panels.
constexpr QZ2D::Priority kTextPriority = 41;
constexpr const char* kNameStyle = "[f:12][c:FFFFFF][sz:20]";
constexpr int kOpenSound = 5;
constexpr int kMoveSound = 32;
constexpr int kCloseSound = 4;

// On just while the player can choose: StateFuncIn and StateFuncOut switch it off on their first
// frame, and the end of the opening switches it on.
void SetPageSwitch(bool on) {
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->GetSettingPage().SetSelectionActive(on);
}

// Panels count from 0 but clips from 1: panel 0 with "text_usr" gives "panel_01_usr/text_usr". The
// length is passed along because a string_view need not end in a null character.
std::string PanelClip(int panel, std::string_view child) {
    return FormatString("panel_%02d_usr/%.*s", panel + 1, static_cast<int>(child.size()), child.data());
}

}  // namespace

// Starting the runner here lets IsIdle answer before Create.
CMusicSortSelect::CMusicSortSelect() {
    m_runner.Start(this, &CMusicSortSelect::StateFuncIdle);
}

CMusicSortSelect::~CMusicSortSelect() {
    Release();
}

// Releases first, so it can be called again. If the layer cannot be made, it returns false before
// it touches the sorts or the texts.
bool CMusicSortSelect::Create(std::uint32_t currentSort, const std::shared_ptr<IMusicSelectLanePreview>& lanePreview) {
    Release();
    if (!CreateHiddenLayer(kLayer, 0))
        return false;
    m_sorts = MusicSelect::GetAllowedSorts();
    m_sort = currentSort;
    QZ2D::CLayerBase* layer = GetLayer();
    // Panels beyond the offered sorts get their text bound as well, but it stays empty.
    for (int panel = 0; panel < kPanelCount; ++panel) {
        const bool offered = panel < static_cast<int>(m_sorts.size());
        CULKazariFont& text = m_texts[static_cast<std::size_t>(panel)];
        text.SetupOnClip(layer, PanelClip(panel, "text_usr"), kTextPriority, {}, vem::kWhite, true);
        text.SetAlign(TextAlign::kCentered);
        text.SetOffset(0, -1);
        if (offered)
            text.SetTextF("%s%s", kNameStyle,
                          MusicSelect::GetSortName(m_sorts[static_cast<std::size_t>(panel)]).c_str());
    }
    ShowLamps();
    // Held weakly: the pop-up does not keep the preview alive, and IsPreviewPlaying counts an
    // expired one as not playing.
    m_lanePreview = lanePreview;
    m_runner.Start(this, &CMusicSortSelect::StateFuncIdle);
    return true;
}

// The texts are set up on clips of the layer, so they go before the base class releases it.
void CMusicSortSelect::Release() {
    m_texts = {};
    CLayeredComponent::Release();
}

void CMusicSortSelect::Update() {
    // The state runs first, so the texts follow the clips as this frame's state leaves them.
    m_runner.Update();
    for (CULKazariFont& text : m_texts)
        text.UpdateFromClip();
}

void CMusicSortSelect::Draw() {
    if (IsIdle())
        return;
    for (CULKazariFont& text : m_texts)
        text.Draw();
}

// Takes the sort anew, since the list's order may differ from the one given to Create.
void CMusicSortSelect::Open(std::uint32_t currentSort) {
    m_sort = currentSort;
    ShowLamps();
    m_runner.ChangeState(&CMusicSortSelect::StateFuncIn);
}

void CMusicSortSelect::RequestClose() {
    if (IsChoosing())
        m_runner.ChangeState(&CMusicSortSelect::StateFuncOut);
}

void CMusicSortSelect::ShowLamps() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    // Compares by value, so a current sort that is not offered leaves every lamp dark.
    for (int panel = 0; panel < kPanelCount; ++panel) {
        const bool current =
            panel < static_cast<int>(m_sorts.size()) && m_sorts[static_cast<std::size_t>(panel)] == m_sort;
        layer->SetClipVisible(PanelClip(panel, "lamp_usr"), current);
    }
}

bool CMusicSortSelect::MoveSort(int delta) {
    if (delta == 0 || m_sorts.empty())
        return false;
    const auto count = static_cast<int>(m_sorts.size());
    const auto found = std::ranges::find(m_sorts, m_sort);
    const auto from = static_cast<int>(found - m_sorts.begin());
    // With 5 sorts, place 4 and a delta of 1 ask for place 5, which comes round to 0. A sort that
    // is not offered starts the walk one past the last place.
    const int to = WrapIndex(from + delta, count);
    // Reached with a single sort, or when the delta makes a full round.
    if (m_sorts[static_cast<std::size_t>(to)] == m_sort)
        return false;
    m_sort = m_sorts[static_cast<std::size_t>(to)];
    ShowLamps();
    return true;
}

bool CMusicSortSelect::IsPreviewPlaying() const {
    const std::shared_ptr<IMusicSelectLanePreview> preview = m_lanePreview.lock();
    return preview && preview->IsPlaying();
}

void CMusicSortSelect::StateFuncIn() {
    QZ2D::CLayerBase* layer = GetLayer();
    // The first frame just starts the clip; the end label is looked for from the next one.
    if (m_runner.IsFirstFrameOfState()) {
        SetPageSwitch(false);
        if (layer) {
            layer->SetFrame(0, false, true);
            layer->SetPlayRate(1);
            layer->Play(true);
        }
        CtrlSound::Play(Sound::Bank::TransitionIn, kOpenSound);
        return;
    }
    if (ui::HasLayerReached(layer, "in_end")) {
        SetPageSwitch(true);
        m_runner.ChangeState(&CMusicSortSelect::StateFuncSelect);
    }
}

void CMusicSortSelect::StateFuncSelect() {
    // The knobs add up, so opposite turns of equal size cancel out.
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Right, IOUtility::KnobResolution::Medium) +
                      IOUtility::GetKnobDelta(IO::Knob::Left, IOUtility::KnobResolution::Medium);
    // While the preview plays, neither turns nor the closing buttons act.
    if (IsPreviewPlaying())
        return;
    if (IO::IsSwitchTriggered(IO::Switch::Start) || IOUtility::IsTriggered(IO::Switch::FxR)) {
        m_runner.ChangeState(&CMusicSortSelect::StateFuncOut);
        return;
    }
    // Closing has returned above, so a turn in the same frame as the button no longer changes the
    // sort. The sound answers the turn itself, even when MoveSort stays where it is.
    if (delta != 0) {
        MoveSort(delta);
        CtrlSound::Play(Sound::Bank::System, kMoveSound);
    }
}

void CMusicSortSelect::StateFuncOut() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (m_runner.IsFirstFrameOfState()) {
        SetPageSwitch(false);
        ui::PlayLayerFrom(layer, "out");
        CtrlSound::Play(Sound::Bank::TransitionOut, kCloseSound);
        return;
    }
    if (ui::HasLayerReached(layer, "out_end")) {
        if (layer)
            layer->SetVisible(false);
        // Idle comes last: Draw keeps drawing the names until the layer has played out and is
        // hidden.
        m_runner.ChangeState(&CMusicSortSelect::StateFuncIdle);
    }
}

}  // namespace MusicSelectComponent
