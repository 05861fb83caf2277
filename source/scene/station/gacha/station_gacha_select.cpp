/*
 * Lets the player pick a card group from a scrolling column, set a number of draws, confirm and
 * buy. `m_entries`, `m_panels` and `m_drawCounts` share one index, with the exit entry last, and
 * `m_selected` points into all three. `Create` builds the lists, `Open` starts the states, and
 * `Update` runs the current state before it moves the column. A decision passes through the steps
 * of `StateDecide`, from the confirmation window to the purchase and its reply. At the end
 * `m_done` is set, and `m_decidedGroup` tells a purchase or the exit entry from a time-up, which
 * leaves it at -1.
 */
#include "scene/station/gacha/station_gacha_select.h"

#include <algorithm>
#include <cmath>

#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/rules/appeal_cards.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "io/input.h"
#include "io/lamps.h"
#include "scene/station/gacha/station_gacha_confirm_window.h"
#include "scene/station/gacha/station_gacha_select_panel.h"
#include "scene/station/station_assets.h"
#include "ui/component/menu_input.h"
#include "ui/windows/please_wait_frame.h"

namespace {

constexpr int kGroups = 5;
constexpr QZ2D::Priority kSelectOffset = 43;
constexpr QZ2D::Priority kNoGeneratorOffset = 41;
constexpr QZ2D::Priority kPleaseWaitPriority = 37;
constexpr int kPanelSpacing = 432;
// The column covers 30% of the remaining distance per frame and snaps to its target once it is
// less than `kColumnRest` entries away. The nudge puts it just above the whole number, because the
// pixel shift is truncated: 1.9995 * 432 would give 863, while 2.00001 * 432 gives 864.
constexpr float kColumnEase = 0.3f;
constexpr float kColumnRest = 0.001f;
constexpr float kColumnNudge = 0.00001f;
constexpr int kDrawDigits = 2;
constexpr int kMostShownDraws = 99;
constexpr const char* kDrawClips[kDrawDigits] = {"apca_sel_01_usr", "apca_sel_10_usr"};
constexpr int kSlowReplyFrames = 60;
constexpr int kFailureFrames = 180;
/// Between the draw count and the guide: panels that scroll past it go out of sight. The column shows the chosen
/// panel and one neighbour on either side whole, and keeps the panels two away, 432 px further, out of its ends,
/// with the chip that the special generator's panel wears 26 px above its top: the lower neighbour ends at 1640, the
/// chip of the panel below it begins at 1654.
constexpr QZ2D::Rect kColumnRect{0, 348, 1080, 1300};

}  // namespace

namespace station {

// The event parameter counts only from 1 to `kMostMaxDraws`. Any other value, 0 included, gives
// the default.
int GetGachaMaxDraws() {
    const int value = GetEventParam(EventSwitchId::APICAGACHADRAW, 0);
    return value >= 1 && value <= CStationGachaSelect::kMostMaxDraws ? value : CStationGachaSelect::kDefaultMaxDraws;
}

}  // namespace station

CStationGachaSelect::CStationGachaSelect() {
    m_runner.Start(this, &CStationGachaSelect::StateEmpty);
}

CStationGachaSelect::~CStationGachaSelect() {
    Release();
}

bool CStationGachaSelect::Create(QZ2D::CLayerBase* topFrame, QZ2D::Priority priority) {
    // Clears what an earlier call built, since the panels are appended below.
    Release();
    m_priority = priority;
    m_topFrame = topFrame;
    m_maxDraws = station::GetGachaMaxDraws();
    const AppealCardCollectionCounts& counts = gamedata::GetAppealCardCollectionCounts();
    m_entries.clear();
    // Groups without released cards get no entry, so an index in the column isn't a group number.
    // With cards in groups 0, 2 and 4 only, index 1 is group 2.
    for (int group = 0; group < kGroups; ++group) {
        if (counts.released[GetStationDrawCatalogId(group)] > 0)
            m_entries.push_back(group);
    }
    // The exit entry is added whatever the groups hold, so the list has at least one entry and its
    // last index is the exit.
    m_entries.push_back(CStationGachaSelectPanel::kExitGroup);
    m_drawCounts.assign(m_entries.size(), 0);
    // Starts on the last group, just above the exit. With three groups and the exit the size is 4
    // and the index 2; with the exit alone, 4 - 2 becomes 1 - 2 and is raised to 0.
    m_selected = std::max(static_cast<int>(m_entries.size()) - 2, 0);

    m_confirmWindow = std::make_unique<CStationMenuGachaConfirmWindow>();
    m_confirmWindow->Initialize(0);
    m_pleaseWait = std::make_unique<PleaseWaitFrame::CPleaseWaitFrame>();
    m_pleaseWait->Initialize(kPleaseWaitPriority);

    const CLayerSet::Row rows[] = {
        {station::kStationPackage, "select_flame_a", kSelectOffset, 0},
        {station::kStationPackage, "no_generator", kNoGeneratorOffset, GraphicUtility::kCreateDefault, false},
    };
    if (!m_layers.Create(rows, 0))
        return false;
    m_layers.SetScaleOneAndHalf();
    m_layers.Stop();
    m_drawNumber.InitStyled(GetLayer(), kDrawDigits, false, kDrawClips, "apca_sel_%02d");
    m_drawNumber.SetStyleB(-1, 1, 1, 1);

    m_panelX = m_panelY = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        auto panel = std::make_unique<CStationGachaSelectPanel>();
        panel->Create(m_entries[i]);
        if (QZ2D::CLayerBase* layer = panel->GetLayer()) {
            // The position of the first panel's layer becomes the origin of the column, and the
            // others are placed from it in steps of 432 px.
            if (m_panelX == 0 && m_panelY == 0) {
                const QZ2D::Point at = layer->GetScreenPosition();
                m_panelX = at.x;
                m_panelY = at.y;
            }
            layer->SetPosition(m_panelX, m_panelY + kPanelSpacing * static_cast<int>(i));
        }
        m_panels.push_back(std::move(panel));
        // `UpdateDrawCount` reaches the panel through `m_panels`, so the panel has to be in the
        // list by now.
        UpdateDrawCount(static_cast<int>(i), true);
    }
    m_drawCount = m_drawCounts[m_selected];
    ShowDrawCount();
    Reset();
    return true;
}

void CStationGachaSelect::Release() {
    m_drawNumber.Release();
    for (auto& panel : m_panels)
        panel->Release();
    m_panels.clear();
    if (m_confirmWindow)
        m_confirmWindow->Release();
    m_confirmWindow.reset();
    if (m_pleaseWait)
        m_pleaseWait->Release();
    m_pleaseWait.reset();
    m_entries.clear();
    m_drawCounts.clear();
    CLayeredComponent::Release();
}

void CStationGachaSelect::Open() {
    for (auto& panel : m_panels)
        panel->Enter();
    m_runner.ChangeState(&CStationGachaSelect::StateIn);
}

// Goes back to the starting selection and waits for `Open`; entries and panels stay. The shown
// position is set along with the selection, so the column doesn't scroll to it. -1 in
// `m_decidedGroup` means that nothing was decided.
void CStationGachaSelect::Reset() {
    m_drawNumber.ResetApplied();
    m_done = false;
    m_decidedGroup = -1;
    m_selected = std::max(static_cast<int>(m_entries.size()) - 2, 0);
    m_shownPos = static_cast<float>(m_selected);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i] == CStationGachaSelectPanel::kExitGroup) {
            m_drawCounts[i] = 0;
            continue;
        }
        UpdateDrawCount(static_cast<int>(i), true);
    }
    m_runner.ChangeState(&CStationGachaSelect::StateEmpty);
}

// Sets the entry to the most draws that `GetAffordableDraws` allows for its price, which
// overwrites a count the player chose. The exit entry stays at 0. An index out of range is
// ignored.
void CStationGachaSelect::UpdateDrawCount(int index, bool immediate) {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    CStationGachaSelectPanel& panel = *m_panels[index];
    m_drawCounts[index] = m_entries[index] == CStationGachaSelectPanel::kExitGroup
                              ? 0
                              : station::GetAffordableDraws(m_maxDraws, panel.GetPrice());
    panel.SetDrawCount(m_drawCounts[index], immediate);
}

void CStationGachaSelect::ShowDrawCount() {
    // Only the shown number is limited to what two digits can hold; `m_drawCount` keeps its value.
    m_drawNumber.SetNumber(std::clamp(m_drawCount, 0, kMostShownDraws));
}

int CStationGachaSelect::GetSelectedGroup() const {
    return m_entries[std::clamp(m_selected, 0, static_cast<int>(m_entries.size()) - 1)];
}

void CStationGachaSelect::Update() {
    m_runner.Update();
    for (auto& panel : m_panels)
        panel->Update();
    m_drawNumber.Update();
    if (m_confirmWindow)
        m_confirmWindow->Update();
    if (m_pleaseWait)
        m_pleaseWait->Update();
    MoveColumn();
}

// Eases `m_shownPos` towards the selection and places each panel relative to it, so the selected
// one comes to rest at `m_panelY`. On the first frame from entry 2 to 3 the position becomes about
// 2.3 and the shift 993 px, which puts panel 3 at 1296 - 993 = 303 px below the resting place.
void CStationGachaSelect::MoveColumn() {
    const float target = static_cast<float>(m_selected);
    m_shownPos += (target - m_shownPos) * kColumnEase;
    if (std::abs(target - m_shownPos) < kColumnRest)
        m_shownPos = target + kColumnNudge;
    const int shift = static_cast<int>(m_shownPos * kPanelSpacing);
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        if (QZ2D::CLayerBase* layer = m_panels[i]->GetLayer())
            layer->SetPosition(m_panelX, kPanelSpacing * static_cast<int>(i) - shift + m_panelY);
        m_panels[i]->SetClipRect(kColumnRect);
    }
}

void CStationGachaSelect::Draw() {
    for (auto& panel : m_panels)
        panel->Draw();
    m_drawNumber.Draw();
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetClipVisible("position_usr", false);
    if (m_confirmWindow)
        m_confirmWindow->Draw();
    if (m_pleaseWait)
        m_pleaseWait->Draw();
}

void CStationGachaSelect::StateIn() {
    if (m_runner.IsFirstFrameOfState()) {
        IOUtility::ClearButtonLamps();
        ui::ShowLayerFrom(GetLayer(), "in");
    }
    if (ui::HasLayerReached(GetLayer(), "loop"))
        m_runner.ChangeState(&CStationGachaSelect::StateSelect);
}

// Handles one kind of input per frame, in this order: time-up, right knob, left knob, both FX
// buttons, start. Each branch that acts returns, so a start pressed in the same frame as a knob
// turn is not acted on.
void CStationGachaSelect::StateSelect() {
    if (m_runner.IsFirstFrameOfState())
        SetStationLamps(true, false, 1, 1);
    if (countdown.IsTimeUp()) {
        m_runner.ChangeState(&CStationGachaSelect::StateTimeOut);
        return;
    }
    const int last = static_cast<int>(m_entries.size()) - 1;
    if (const int scroll = IOUtility::GetKnobDelta(IO::Knob::Right, IOUtility::KnobResolution::Fine, true)) {
        const int next = m_selected + scroll;
        m_selected = std::clamp(next, 0, last);
        // The sound plays only if the clamp changed nothing, so a turn past either end of the
        // column is silent.
        if (next == m_selected)
            station::kScrollSound.Play();
        // A count of 0 is worked out again on arrival, as more draws may be possible by now. Any
        // other count is kept, so the player's choice survives scrolling away and back.
        if (m_drawCounts[m_selected] == 0)
            UpdateDrawCount(m_selected, false);
        m_drawCount = m_drawCounts[m_selected];
        ShowDrawCount();
        return;
    }
    const int group = GetSelectedGroup();
    if (const int step = IOUtility::GetKnobDelta(IO::Knob::Left, IOUtility::KnobResolution::Fine, true)) {
        if (group == CStationGachaSelectPanel::kExitGroup)
            return;
        const int most = station::GetAffordableDraws(m_maxDraws, GetSelectedPanel().GetPrice());
        int& count = m_drawCounts[m_selected];
        // Each turn changes the count by one, however large the step is. The count is a reference
        // into `m_drawCounts`, so a value out of range must be put back before the return. With a
        // maximum of 3, a turn up from 3 gives 4, which goes back to 3 without a sound; a maximum
        // of 0 leaves 0.
        count += step > 0 ? 1 : -1;
        if (most == 0 || count < 1 || count > most) {
            count = most == 0 ? 0 : std::clamp(count, 1, most);
            return;
        }
        m_drawCount = count;
        ShowDrawCount();
        GetSelectedPanel().SetDrawCount(m_drawCount, false);
        station::kCountSound.Play();
        return;
    }
    if (IOUtility::IsBothFxTriggered()) {
        // Both FX buttons together are a shortcut to the exit entry, which still has to be decided
        // with start.
        m_selected = last;
        m_drawCount = m_drawCounts[m_selected];
        ShowDrawCount();
        station::kScrollSound.Play();
        return;
    }
    if (IsStartTriggered()) {
        // The exit entry has 0 draws by design, so it is left out of the test that refuses a group
        // with no possible draw.
        if (group != CStationGachaSelectPanel::kExitGroup && m_drawCount < 1) {
            station::kRefuseSound.Play();
            m_runner.ChangeState(&CStationGachaSelect::StateRefuse);
        } else {
            m_runner.ChangeState(&CStationGachaSelect::StateDecide);
        }
    }
}

void CStationGachaSelect::StateRefuse() {
    QZ2D::CLayerBase* refusal = GetLayer(1);
    if (m_runner.IsFirstFrameOfState())
        ui::ShowLayerFrom(refusal, "in");
    // Selection resumes when the refusal has played out, or at once if its layer is missing. Input
    // is not read in between.
    if (!refusal || refusal->RootClip().IsLastFrame())
        m_runner.ChangeState(&CStationGachaSelect::StateSelect);
}

// Runs one step per frame: Confirm, Choose and Close, then Buy for a group that was accepted, and
// Failed if the purchase didn't go through. "No" and a failure lead back to `StateSelect`, and an
// accepted exit entry to `StateOut`.
void CStationGachaSelect::StateDecide() {
    switch (m_runner.GetStep<DecideStep>()) {
        case DecideStep::Confirm: OpenConfirmation(); break;
        case DecideStep::Choose: Choose(); break;
        case DecideStep::Close:
            if (m_runner.IsFirstFrameOfStep())
                SetStationLamps(false, false, 0, 0);
            // `Open` cleared the window's flag, so a true value here belongs to this decision and
            // not to the one before.
            if (m_confirmWindow->IsDone()) {
                if (m_choice == CStationMenuGachaConfirmWindow::kNo) {
                    m_runner.ChangeState(&CStationGachaSelect::StateSelect);
                } else {
                    m_decidedGroup = GetSelectedGroup();
                    if (m_decidedGroup == CStationGachaSelectPanel::kExitGroup)
                        m_runner.ChangeState(&CStationGachaSelect::StateOut);
                    else
                        m_runner.ChangeStep(DecideStep::Buy);
                }
            }
            break;
        case DecideStep::Buy:
            if (m_runner.IsFirstFrameOfStep())
                StartPurchase();
            else
                WaitForPurchase();
            break;
        case DecideStep::Failed: ShowFailedPurchase(); break;
    }
}

void CStationGachaSelect::OpenConfirmation() {
    CStationMenuGachaConfirmWindow& window = *m_confirmWindow;
    if (m_runner.IsFirstFrameOfStep()) {
        m_selected = std::clamp(m_selected, 0, static_cast<int>(m_entries.size()) - 1);
        IOUtility::ClearButtonLamps();
        const int group = GetSelectedGroup();
        const bool exit = group == CStationGachaSelectPanel::kExitGroup;
        if (QZ2D::CLayerBase* layer = window.GetLayer()) {
            layer->SetClipVisible("shop_text_07_usr", !exit);
            layer->SetClipVisible("apca_end_usr", exit);
        }
        window.ShowPrice(!exit);
        if (!exit)
            window.SetPrice(static_cast<int>(GetStationDrawPrice(group)) * m_drawCount);
        window.Open();
        m_choice = CStationMenuGachaConfirmWindow::kYes;
        station::kConfirmOpenSound.Play();
    }
    // The choice starts only when the window has reached its loop, so a start pressed during the
    // opening doesn't decide.
    if (window.IsChoosing()) {
        window.SetChoice(m_choice);
        m_runner.ChangeStep(DecideStep::Choose);
    }
}

void CStationGachaSelect::Choose() {
    CStationMenuGachaConfirmWindow& window = *m_confirmWindow;
    if (m_runner.IsFirstFrameOfStep())
        SetStationLamps(true, false, 1, 1);
    const bool timeUp = countdown.IsTimeUp();
    if (IsStartTriggered() || timeUp) {
        // Time-up wins over a start pressed in the same frame and answers "no", so running out of
        // time buys nothing. `StateSelect` then sees the time-up and ends the selection.
        if (timeUp) {
            m_choice = CStationMenuGachaConfirmWindow::kNo;
            window.SetChoice(m_choice);
            station::kNoSound.Play();
        } else {
            station::kDecideSound.Play();
        }
        window.Decide();
        m_runner.ChangeStep(DecideStep::Close);
        return;
    }
    // Both knobs count together, so opposite turns cancel out. A positive sum moves to "no" and a
    // negative one to "yes"; in aging mode "no" switches back to "yes" without a turn.
    const int turn = IOUtility::GetKnobDelta(IO::Knob::Left) + IOUtility::GetKnobDelta(IO::Knob::Right);
    if (m_choice == CStationMenuGachaConfirmWindow::kYes && turn > 0) {
        m_choice = CStationMenuGachaConfirmWindow::kNo;
        window.SetChoice(m_choice);
        station::kChoiceSound.Play();
    } else if (m_choice == CStationMenuGachaConfirmWindow::kNo && (turn < 0 || IOUtility::IsAgingMode())) {
        m_choice = CStationMenuGachaConfirmWindow::kYes;
        window.SetChoice(m_choice);
        station::kChoiceSound.Play();
    }
}

void CStationGachaSelect::StartPurchase() {
    const int group = m_decidedGroup;
    const int kind = GetStationDrawCatalogId(group);
    gamedata::AppealCardDraw& draw = gamedata::GetAppealCardDraw();
    // A request left as sent is polled first: if it has completed since, its cards are bought and
    // the test below must draw new ones.
    if (m_purchase == network::PurchaseState::Sent)
        m_purchase = PollAppealCardPurchase();
    // A retry after a failed buy offers the same cards, unless the number of draws changed: then the price, the cards
    // and the recorded count would disagree.
    if (m_purchase == network::PurchaseState::Done || draw.GetCurrentGenerator() != kind ||
        m_drawnCount != m_drawCount) {
        draw.DrawAppealCards(kind, m_drawCount, true);
        m_drawnCount = m_drawCount;
    }
    const std::vector<int>& drawn = draw.GetDrawnCards();
    // The span and the count passed to the request both use the limited number, so they agree even
    // if more cards than `m_maxDraws` were drawn.
    const int n = std::clamp(static_cast<int>(drawn.size()), 0, m_maxDraws);
    const std::span<const int> cards(drawn.data(), static_cast<std::size_t>(n));
    m_purchase = RequestAppealCardPurchase(group, cards, n);
    // A request that reports no state counts as failed, so the player gets the failure message.
    if (m_purchase == network::PurchaseState::None)
        m_purchase = network::PurchaseState::Failed;
}

// Polls until the reply is there, then leaves only when the wait message has closed. A purchase
// that is done ends the selection through `StateTimeOut`, with `m_decidedGroup` still set to the
// group; any other result goes to Failed.
void CStationGachaSelect::WaitForPurchase() {
    if (m_purchase == network::PurchaseState::Sent)
        m_purchase = PollAppealCardPurchase();
    if (m_purchase == network::PurchaseState::Sent) {
        // The test for equality opens the message once, at frame 60 of the step; a faster reply
        // shows none. The countdown is held so that the player doesn't lose time to a slow reply.
        if (m_runner.GetFramesInStep() == kSlowReplyFrames && gamedata::IsNormalOperation()) {
            if (!countdown.IsTimeUp())
                countdown.Hold();
            m_pleaseWait->Open("text_wait");
        }
        return;
    }
    if (m_pleaseWait->IsShown())
        m_pleaseWait->Close();
    if (!m_pleaseWait->IsIdle())
        return;
    // Arms the countdown again if it is not armed, but not once the time is up.
    if (gamedata::IsNormalOperation() && !countdown.IsTimeUp() && !countdown.armed) {
        ArmStationCountdown(countdown, station::StationCountdown::kKeepTime);
    }
    if (m_purchase == network::PurchaseState::Done)
        m_runner.ChangeState(&CStationGachaSelect::StateTimeOut);
    else
        m_runner.ChangeStep(DecideStep::Failed);
}

void CStationGachaSelect::ShowFailedPurchase() {
    if (m_runner.IsFirstFrameOfStep()) {
        // Nothing was bought: a later time-up must not end the selection as a purchase.
        m_decidedGroup = -1;
        m_pleaseWait->Open("text_crush");
        station::kRefuseSound.Play();
        // Leaves the test for an idle window to later frames, when the message has had time to
        // open.
        return;
    }
    // The message closes on start or by itself after 180 frames, so it can't block the screen.
    if (m_pleaseWait->IsShown() && (IsStartTriggered() || m_runner.GetFramesInStep() >= kFailureFrames))
        m_pleaseWait->Close();
    if (m_pleaseWait->IsIdle()) {
        m_choice = CStationMenuGachaConfirmWindow::kNo;
        m_confirmWindow->SetChoice(m_choice);
        // `m_drawCount` is left as it is, so deciding again at once asks for the same number of
        // draws.
        m_runner.ChangeState(&CStationGachaSelect::StateSelect);
    }
}

void CStationGachaSelect::LeaveScreen() {
    IOUtility::ClearButtonLamps();
    ui::PlayLayerFrom(m_topFrame, "out");
    ui::PlayLayerFrom(GetLayer(), "out");
    for (auto& panel : m_panels)
        panel->Leave();
}

// Ends the selection in a single frame, for a time-up as well as for a completed purchase.
// `m_done` is set while the "out" sections have only just started, whereas `StateOut` waits for
// them.
void CStationGachaSelect::StateTimeOut() {
    LeaveScreen();
    m_done = true;
    m_runner.ChangeState(&CStationGachaSelect::StateEmpty);
}

void CStationGachaSelect::StateOut() {
    if (m_runner.IsFirstFrameOfState())
        LeaveScreen();
    // The wait follows this screen's own layer, not the top frame or the panels. Without a layer
    // the selection ends at once, so the owner isn't left waiting.
    const QZ2D::CLayerBase* layer = GetLayer();
    if (!layer || layer->RootClip().IsLastFrame()) {
        m_done = true;
        m_runner.ChangeState(&CStationGachaSelect::StateEmpty);
    }
}
