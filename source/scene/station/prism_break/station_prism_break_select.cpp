/*
 * Runs the screen on which a player picks a prism-break event from a looping carousel, confirms it
 * and has the break saved. A state runner drives it: the opening leads to selection, an event goes
 * on through the yes/no window to the save, and the cancel panel goes straight to the way out. The
 * selected index ties input to display: each update runs the state first, then eases the scroll,
 * places the panels around the selection and rolls the numbers towards that event's amounts. The
 * outcome is left in `resultEntry`, `oldExp` and `newExp`; a negative entry means no break was
 * made, and it also decides how the screen closes.
 */
#include "scene/station/prism_break/station_prism_break_select.h"

#include <algorithm>
#include <cstdlib>

#include "gamedata/events/prism_break_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "io/lamps.h"
#include "network/service/event_requests.h"
#include "network/service/request_core.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "scene/station/prism_break/prism_break_panel.h"
#include "scene/station/station_assets.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/transition/shutter.h"
#include "ui/windows/please_wait_frame.h"

namespace {

constexpr int kDigits = 7;
// One clip per decimal digit, units first; the three tables keep the same order and the length
// `kDigits`.
constexpr const char* kTotalClips[kDigits] = {"total_pw_0000001_usr", "total_pw_0000010_usr", "total_pw_0000100_usr",
                                              "total_pw_0001000_usr", "total_pw_0010000_usr", "total_pw_0100000_usr",
                                              "total_pw_1000000_usr"};
constexpr const char* kAddClips[kDigits] = {"pw_have_0000001_usr", "pw_have_0000010_usr", "pw_have_0000100_usr",
                                            "pw_have_0001000_usr", "pw_have_0010000_usr", "pw_have_0100000_usr",
                                            "pw_have_1000000_usr"};
constexpr const char* kRestClips[kDigits] = {"pw_out_0000001_usr", "pw_out_0000010_usr", "pw_out_0000100_usr",
                                             "pw_out_0001000_usr", "pw_out_0010000_usr", "pw_out_0100000_usr",
                                             "pw_out_1000000_usr"};
// The largest number seven digits can show. RollNumbers caps its targets here.
constexpr std::uint32_t kMostShown = 9999999;
// Energy from which the total panel wears the `PowerMax` art instead of `Power`.
constexpr std::uint32_t kFullPower = 24000;
// Distance in pixels between neighbouring panels, and also the offset at which a scroll starts.
constexpr int kSlot = 380;
// Pulls panels two or more slots away back towards the centre: slot 2 sits at 760 - 120 = 640,
// slot 3 at 1140 - 120 = 1020.
constexpr int kSlotBend = 120;
constexpr int kScrollSpeed = 90;
constexpr int kScrollRest = 10;
// Slots filled on each side of the selected panel, so seven are placed in total.
constexpr int kShownSlots = 3;
// The parking place for panels without a slot lies beyond `kPanelClip`.
constexpr int kParkedX = 2160;
constexpr int kParkedY = 3840;
constexpr int kBarFirstFrame = 30;
constexpr int kBarFrames = 210;
constexpr QZ2D::Rect kPanelClip{0, 0, 1920, 1920};
constexpr QZ2D::Priority kPleaseWaitPriority = 37;
constexpr QZ2D::Priority kQuestionPriority = 42;
constexpr QZ2D::Priority kShutterPriority = 23;
constexpr int kSlowReplyFrames = 60;
constexpr int kFailureFrames = 180;
// The values double as positions for the knob, which StateConfirm clamps to 0 to 1: yes is at the
// low end, no at the high end.
constexpr std::uint32_t kNoChoice = 1;
constexpr std::uint32_t kYesChoice = 0;
constexpr ui::SoundCue kConfirmChoiceSound{Sound::Bank::System, 71};
constexpr const char* kQuestion = "[sz:26][c:ffffff]こちらのイベントでよろしいですか？"_sjis;

// Takes null, so callers can pass the result of GetLayer unchecked.
void PlayFromStart(QZ2D::CLayerBase* layer) {
    if (layer) {
        layer->SetFrame(0, true, true);
        layer->SetPlayRate(1);
        layer->Play(true);
    }
}

}  // namespace

CStationPrismBreakSelect::CStationPrismBreakSelect() {
    m_runner.Start(this, &CStationPrismBreakSelect::StateIdle);
}

CStationPrismBreakSelect::~CStationPrismBreakSelect() {
    Release();
}

bool CStationPrismBreakSelect::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    constexpr int kPackage = station::kPrismBreakPackage;
    GraphicUtility::LoadIfs(kPackage);
    constexpr std::uint32_t kFlags = GraphicUtility::kCreateDefault;
    const CLayerSet::Row rows[] = {
        {kPackage, "pb_bar", 41, kFlags, false},          {kPackage, "pb_total_pw", 45, kFlags, false},
        {kPackage, "select_flame_pb", 46, kFlags, false}, {kPackage, "position_pb", 50, kFlags, false},
        {kPackage, "pb_yes_no", 43, kFlags, false},       {kPackage, "pb_bg", 51, kFlags, false},
        {kPackage, "pb_power", 44, kFlags, false},        {kPackage, "pb_power_max", 44, kFlags, false},
    };
    if (!m_layers.Create(rows, 0))
        return false;
    resultEntry = -1;
    oldExp = newExp = 0;
    m_selected = m_scrollOffset = m_scrollSpeed = 0;
    m_shownEnergy = m_shownAdd = m_shownRest = 0;
    m_confirmChoice = kNoChoice;
    m_done = false;
    BuildPanels();

    // The panel comes before the power art, the digits and the logo because those are bound to the
    // panel's own layer.
    m_totalPanel.Create(GetLayer(TotalPower), "total_pw_usr", kPackage, "x_pb_total_pw", 45);
    m_powerArt.Attach(m_totalPanel.GetLayer(), "pb_power_max_usr", GetLayer(Power));
    // Must agree with the layer attached just above: ShowPower does nothing when the flag already
    // has the wanted value.
    m_powerFull = false;
    QZ2D::CLayerBase* total = m_totalPanel.GetLayer();
    m_totalNumber.InitStyled(total, kDigits, false, kTotalClips, "apca_pc_fp%02d");
    m_addNumber.InitStyled(total, kDigits, false, kAddClips, "shop_blcs_%02d");
    m_restNumber.InitStyled(total, kDigits, false, kRestClips, "shop_blcs_%02d");
    // RollNumbers writes digits only when a shown value changes, so the zeros the shown values
    // start from have to be written here.
    for (CULNumberTexture* number : {&m_totalNumber, &m_addNumber, &m_restNumber})
        number->SetNumber(0);
    m_pleaseWait = std::make_unique<PleaseWaitFrame::CPleaseWaitFrame>();
    m_pleaseWait->Initialize(kPleaseWaitPriority);
    m_logo.Init(total, "pb_logo_usr");
    // The window holds the common pair of answers, whose labels the confirmation plays.
    GraphicUtility::SetClipSymbol(GetLayer(YesNo), "yes_no_usr/confirmation_yn_usr", WidgetPackage::kYesNo, "yes_no");
    m_question.SetupOnClip(GetLayer(YesNo), "text1_usr", kQuestionPriority, gamedata::TranslateText(kQuestion));
    m_question.SetFont(FontEx::GetStaticFontSet());
    m_layers.Stop();
    m_runner.Start(this, &CStationPrismBreakSelect::StateIdle);
    return true;
}

// Each pass adds a cancel panel followed by the events in descending id. The panel with the
// highest `reach` starts selected, and among equal ones, such as the copies made by later passes,
// the first wins.
void CStationPrismBreakSelect::BuildPanels() {
    m_panels.clear();
    const int events = CountPrismBreakEntries();
    // Passes repeat the list until the carousel is full enough; one that adds nothing ends the building.
    while (GetPanelCount() < kLeastPanels) {
        const int before = GetPanelCount();
        auto cancel = std::make_unique<station::PrismBreakPanel>();
        if (GetPanelCount() < kMostPanels && cancel->SetUpCancel())
            m_panels.push_back(std::move(cancel));
        // Sorting starts here so that the cancel panel stays ahead of its events and earlier
        // passes keep their order. Ids 3, 7 and 5 become cancel, 7, 5, 3.
        const auto firstEvent = static_cast<std::ptrdiff_t>(m_panels.size());
        for (int entry = 0; entry < events && GetPanelCount() < kMostPanels; ++entry) {
            auto panel = std::make_unique<station::PrismBreakPanel>();
            if (panel->SetUpEvent(entry))
                m_panels.push_back(std::move(panel));
        }
        std::stable_sort(m_panels.begin() + firstEvent, m_panels.end(),
                         [](const auto& a, const auto& b) { return a->eventId > b->eventId; });
        if (GetPanelCount() == before || GetPanelCount() >= kMostPanels)
            break;
    }
    const auto best = std::ranges::max_element(m_panels, std::less{}, [](const auto& panel) { return panel->reach; });
    // With no panels the index is 0 but points at nothing, so code using the selection has to rule
    // out an empty list first.
    m_selected = best == m_panels.end() ? 0 : static_cast<int>(best - m_panels.begin());
    // max_element keeps the last of equal ones; the first is wanted.
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (m_panels[i]->reach == m_panels[m_selected]->reach) {
            m_selected = i;
            break;
        }
    }
}

// Takes things down from the inside out: digits, logo and power art go before the total panel
// whose layer carries them, and the base class releases its layers last.
void CStationPrismBreakSelect::Release() {
    m_panels.clear();
    for (CULNumberTexture* number : {&m_totalNumber, &m_addNumber, &m_restNumber})
        number->Release();
    m_logo.Detach();
    m_powerArt.Release();
    m_totalPanel.Release();
    // The destructor also comes through here, possibly with Initialize never run or after an
    // earlier release, when there is no window.
    if (m_pleaseWait)
        m_pleaseWait->Release();
    m_pleaseWait.reset();
    m_question = {};
    CLayeredComponent::Release();
}

// Hides the total panel and the power art; StateIn makes them visible again.
void CStationPrismBreakSelect::Reset() {
    for (auto& panel : m_panels)
        panel->Stop();
    for (CULNumberTexture* number : {&m_totalNumber, &m_addNumber, &m_restNumber})
        number->ResetApplied();
    m_logo.ResetApplied();
    m_totalPanel.visible = m_powerArt.visible = false;
}

// The state runs before the scroll and the layout, so a turn of the knob shows in the same update.
// `m_pleaseWait` is used unchecked, which relies on Initialize creating it once the layers exist.
void CStationPrismBreakSelect::Update() {
    if (m_layers.GetCount() == 0)
        return;
    m_runner.Update();
    // Read once so that the panels share one time. The cast keeps the low 32 bits, which wrap
    // after about 49.7 days of milliseconds.
    const auto now = static_cast<std::uint32_t>(zel_time_now_msec(ZelClock::Own));
    for (auto& panel : m_panels)
        panel->Update(now);
    for (CULNumberTexture* number : {&m_totalNumber, &m_addNumber, &m_restNumber})
        number->Update();
    m_totalPanel.Update();
    m_powerArt.Update();
    m_pleaseWait->Update();
    m_question.UpdateFromClip();

    m_scrollOffset += m_scrollSpeed;
    // Eases out by taking a third of the remaining offset per update. A scroll from 380 at speed
    // -90 goes to 290, 194, 130, 87, 58, 39, 26, 18 and 12, then 8 snaps to rest. At a full slot
    // the test fails, so StateSelect must supply the first speed itself.
    if (std::abs(m_scrollOffset) < kSlot)
        m_scrollSpeed = m_scrollOffset / -3;
    if (std::abs(m_scrollSpeed) < 1 || std::abs(m_scrollOffset) < kScrollRest)
        m_scrollSpeed = m_scrollOffset = 0;
    LayOutPanels();
    // Sets the targets that RollNumbers reads next, so the digits start towards a new selection
    // without a frame's delay.
    UpdateSelectedEvent();
    RollNumbers();
}

// Parks the panels first and then places the seven around the selection, so one that has just left
// the shown range does not linger at its old position.
void CStationPrismBreakSelect::LayOutPanels() {
    const QZ2D::CLayerBase* position = GetLayer(Position);
    const QZ2D::CMovieClip* anchor = position ? position->GetMovieClip("pb_menu_usr") : nullptr;
    if (!anchor || m_panels.empty())
        return;
    const QZ2D::PointF at = anchor->GetScreenPositionF();
    const int ax = static_cast<int>(std::lround(at.x));
    const int ay = static_cast<int>(std::lround(at.y));
    const int count = std::max(GetPanelCount(), 1);
    // The double modulo keeps the index in 0 to count - 1 for negative sums too. The offset counts
    // only in whole slots here, so during the easing this is simply the selected panel.
    const int s = ((m_selected + m_scrollOffset / kSlot) % count + count) % count;
    for (auto& panel : m_panels)
        panel->Park(kParkedX, kParkedY);
    for (int k = -kShownSlots; k <= kShownSlots; ++k) {
        const int bend = k <= -2 ? kSlotBend : (k >= 2 ? -kSlotBend : 0);
        // Adding seven times the count keeps the index positive even for slot -3 with a single
        // panel, where C++'s `%` would otherwise give a negative result.
        m_panels[(7 * count + s + k) % count]->PlaceAt(ax, ay + m_scrollOffset + kSlot * k + bend);
    }
    // The frame is computed, not played, hence the rate of 0. With 7 panels and panel 3 at rest it
    // is 30 + 1140 * 210 / 2660 = 120. The offset is part of the sum, so the bar glides along with
    // the scroll.
    if (QZ2D::CLayerBase* bar = GetLayer(Bar)) {
        bar->SetPlayRate(0);
        bar->SetVisible(!m_runner.Is(&CStationPrismBreakSelect::StateIdle));
        bar->SetFrame(static_cast<std::uint32_t>(kBarFirstFrame +
                                                 std::abs(m_scrollOffset - kSlot * s) * kBarFrames / (kSlot * count)),
                      false, false);
    }
}

void CStationPrismBreakSelect::UpdateSelectedEvent() {
    if (m_panels.empty())
        return;
    const station::PrismBreakPanel& panel = GetSelectedPanel();
    const std::optional<gamedata::PrismBreakSummary> summary =
        panel.IsEvent() ? GetPrismBreakEntry(panel.entry) : std::optional<gamedata::PrismBreakSummary>{};
    // The cancel panel, or an entry that cannot be read, hides the logo and lets the numbers roll
    // down to zero.
    if (!summary) {
        m_logo.SetVisible(false);
        m_targetEnergy = m_targetAdd = m_targetRest = 0;
        return;
    }
    // Negative amounts become 0 before the cast; -1 would otherwise turn into 4294967295.
    const station::PrismBreakAmounts amounts =
        station::GetPrismBreakAmounts(static_cast<std::uint32_t>(std::max(summary->experience, 0)),
                                      static_cast<std::uint32_t>(std::max(summary->energy, 0)),
                                      static_cast<std::uint32_t>(std::max(summary->highestPoint, 0)));
    m_logo.SetVisible(true);
    m_logo.SetTextureName(station::GetPrismBreakLogo(summary->targetId));
    m_targetEnergy = amounts.energy;
    m_targetAdd = amounts.add;
    m_targetRest = amounts.rest;
}

// Swaps the art on the total panel. The new layer is played only while the art is visible; before
// that, StateIn starts whichever layer `m_powerFull` names.
void CStationPrismBreakSelect::ShowPower(bool full) {
    if (full == m_powerFull)
        return;
    m_powerFull = full;
    QZ2D::CLayerBase* previous = GetLayer(full ? Power : PowerMax);
    QZ2D::CLayerBase* next = GetLayer(full ? PowerMax : Power);
    if (previous)
        previous->SetVisible(false);
    m_powerArt.Attach(m_totalPanel.GetLayer(), "pb_power_max_usr", next);
    if (m_powerArt.visible)
        PlayFromStart(next);
}

void CStationPrismBreakSelect::RollNumbers() {
    const std::uint32_t frame = m_runner.GetFramesInState();
    // Taken before the loop, which moves `m_shownEnergy`. The art therefore switches as soon as
    // the roll begins, not when the digits arrive.
    const bool energyChanged = m_shownEnergy != std::min(m_targetEnergy, kMostShown);
    struct Rolled {
        std::uint32_t& shown;
        std::uint32_t target;
        CULNumberTexture& number;
    };
    for (const Rolled& rolled :
         {Rolled{m_shownEnergy, m_targetEnergy, m_totalNumber}, Rolled{m_shownAdd, m_targetAdd, m_addNumber},
          Rolled{m_shownRest, m_targetRest, m_restNumber}}) {
        // Comparing against the capped target lets the roll end: for 12,000,000 the digits stop at
        // 9,999,999.
        const std::uint32_t target = std::min(rolled.target, kMostShown);
        if (rolled.shown != target) {
            rolled.shown = station::StepShownValue(rolled.shown, target, frame);
            rolled.number.SetNumber(static_cast<int>(rolled.shown));
        }
    }
    if (energyChanged)
        ShowPower(m_targetEnergy >= kFullPower);
}

void CStationPrismBreakSelect::Draw() {
    if (m_layers.GetCount() == 0)
        return;
    for (auto& panel : m_panels)
        panel->Draw(kPanelClip);
    for (CULNumberTexture* number : {&m_totalNumber, &m_addNumber, &m_restNumber})
        number->Draw();
    m_logo.Update();
    m_totalPanel.UpdateParts();
    m_powerArt.UpdateParts();
    m_pleaseWait->Draw();
    m_question.Draw();
}

// The clip to which Initialize gave the common yes/no symbol. It can be null, and the confirmation
// states then carry on without its animation.
QZ2D::CMovieClip* CStationPrismBreakSelect::GetChoiceClip() const {
    const QZ2D::CLayerBase* yesNo = GetLayer(YesNo);
    return yesNo ? yesNo->GetMovieClip("yes_no_usr/confirmation_yn_usr") : nullptr;
}

void CStationPrismBreakSelect::StateIn() {
    if (m_runner.IsFirstFrameOfState()) {
        m_done = false;
        station::kConfirmOpenSound.Play();
        for (QZ2D::CLayerBase* layer : {GetLayer(Bar), GetLayer(TotalPower), GetLayer(Frame), GetLayer(Background),
                                        m_totalPanel.GetLayer(), GetLayer(m_powerFull ? PowerMax : Power)})
            PlayFromStart(layer);
        m_totalPanel.visible = m_powerArt.visible = true;
        IOUtility::ClearButtonLamps();
        for (auto& panel : m_panels)
            panel->Start();
    }
    // The panels were started in the same frame, so the first one stands for the rest. An empty
    // list passes at once and StateSelect then leaves.
    if (m_panels.empty() || ui::HasLayerReached(m_panels.front()->layer.get(), "loop"))
        m_runner.ChangeState(&CStationPrismBreakSelect::StateSelect);
}

void CStationPrismBreakSelect::StateSelect() {
    // The knobs are added together, so turning them in opposite directions by the same amount
    // moves nothing.
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Right, IOUtility::KnobResolution::Fine, true) +
                      IOUtility::GetKnobDelta(IO::Knob::Left, IOUtility::KnobResolution::Fine, true);
    const bool back = IOUtility::IsBothFxTriggered();
    const bool start = IsStartTriggered();
    if (m_runner.IsFirstFrameOfState())
        SetStationLamps(true, false, 1, 1);
    const bool timeUp = countdown.IsTimeUp();
    if (m_panels.empty()) {
        m_runner.ChangeState(&CStationPrismBreakSelect::StateOut);
        return;
    }
    if (start || timeUp) {
        // BuildPanels puts the cancel panel first when it can be set up, so running out of time
        // leads through StateCheck to the way out, without a break.
        if (timeUp)
            m_selected = 0;
        if (!GetSelectedPanel().CanBreak()) {
            station::kRefuseSound.Play();
            return;
        }
        (timeUp ? station::kNoSound : station::kYesSound).Play();
        m_runner.ChangeState(&CStationPrismBreakSelect::StateCheck);
    } else if (back) {
        station::kNoSound.Play();
        m_runner.ChangeState(&CStationPrismBreakSelect::StateOut);
    } else if (delta != 0) {
        const int count = GetPanelCount();
        // Wraps at both ends: with 5 panels, one step back from 0 gives 4. A turn of exactly 5
        // lands on the same panel and is ignored.
        const int next = ((m_selected + delta) % count + count) % count;
        if (next != m_selected) {
            m_selected = next;
            // The new panel is selected at once but drawn one slot away, and the speed runs
            // against the offset to bring it to the centre. The slide covers one slot however far
            // the knob turned.
            m_scrollSpeed = delta < 0 ? kScrollSpeed : -kScrollSpeed;
            m_scrollOffset = delta < 0 ? -kSlot : kSlot;
            station::kMoveSound.Play();
        }
    }
}

// Only an event asks for confirmation. Otherwise `resultEntry` has not been set to an entry by a
// save, and StateOut closes without a break.
void CStationPrismBreakSelect::StateCheck() {
    IOUtility::ClearButtonLamps();
    if (GetSelectedPanel().IsEvent())
        m_runner.ChangeState(&CStationPrismBreakSelect::StateConfirmIn);
    else
        m_runner.ChangeState(&CStationPrismBreakSelect::StateOut);
}

void CStationPrismBreakSelect::StateConfirmIn() {
    QZ2D::CLayerBase* yesNo = GetLayer(YesNo);
    if (m_runner.IsFirstFrameOfState()) {
        PlayFromStart(yesNo);
        IOUtility::ClearButtonLamps();
    }
    if (ui::HasLayerReached(yesNo, "loop")) {
        // Starts from no at each opening, so a yes from an earlier round is not carried over.
        m_confirmChoice = kNoChoice;
        if (QZ2D::CMovieClip* choice = GetChoiceClip())
            choice->SetFrameLabel("no_loop", true, true);
        m_runner.ChangeState(&CStationPrismBreakSelect::StateConfirm);
    }
}

void CStationPrismBreakSelect::StateConfirm() {
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Right, IOUtility::KnobResolution::Fine, true) +
                      IOUtility::GetKnobDelta(IO::Knob::Left, IOUtility::KnobResolution::Fine, true);
    const std::uint32_t choice =
        static_cast<std::uint32_t>(std::clamp(static_cast<int>(m_confirmChoice) + delta, 0, 1));
    const bool start = IsStartTriggered(GetSelectedPanel().kind < station::PrismBreakPanel::Kind::NoEnergy);
    if (m_runner.IsFirstFrameOfState())
        SetStationLamps(true, false, 1, 1);
    QZ2D::CMovieClip* clip = GetChoiceClip();
    if (choice != m_confirmChoice) {
        m_confirmChoice = choice;
        kConfirmChoiceSound.Play();
        if (clip)
            clip->SetFrameLabel(choice == kNoChoice ? "yes_no" : "no_yes", true, true);
    }
    const bool timeUp = countdown.IsTimeUp();
    if (start || timeUp) {
        // Time running out overrides the cursor, even on yes. The no leads back to StateSelect,
        // which finds the time still up and picks panel 0.
        if (timeUp)
            m_confirmChoice = kNoChoice;
        if (clip)
            clip->SetFrameLabel(m_confirmChoice == kNoChoice ? "decide_no" : "decide_yes", true, true);
        m_runner.ChangeState(&CStationPrismBreakSelect::StateConfirmOut);
    }
}

// Lets the decision animation finish before acting on it; a missing clip does not hold things up.
void CStationPrismBreakSelect::StateConfirmOut() {
    const QZ2D::CMovieClip* clip = GetChoiceClip();
    const bool yes = m_confirmChoice == kYesChoice;
    if (clip && !clip->IsPastLabel(yes ? "end_decide_yes" : "end_decide_no"))
        return;
    ui::PlayLayerFrom(GetLayer(YesNo), "out");
    if (yes) {
        station::kYesSound.Play();
        m_runner.ChangeState(&CStationPrismBreakSelect::StateSave);
    } else {
        station::kNoSound.Play();
        m_runner.ChangeState(&CStationPrismBreakSelect::StateSelect);
    }
}

void CStationPrismBreakSelect::StateSave() {
    switch (m_runner.GetStep<SaveStep>()) {
        case SaveStep::Send: SendSave(); break;
        case SaveStep::Wait: WaitForSave(); break;
        case SaveStep::Failed:
            if (m_runner.IsFirstFrameOfStep()) {
                // Clears the entry SendSave had set, so StateOut plays the screen out instead of
                // closing the shutter for a break.
                resultEntry = -1;
                m_pleaseWait->Open("text_crush");
                station::kRefuseSound.Play();
            } else if (m_runner.GetFramesInStep() >= kFailureFrames) {
                m_pleaseWait->Close();
            }
            // The first frame is excluded because the message has only just been opened. After
            // that, an idle window means it has been closed again.
            if (!m_runner.IsFirstFrameOfStep() && m_pleaseWait->IsIdle())
                m_runner.ChangeState(&CStationPrismBreakSelect::StateOut);
            break;
    }
}

// Keeps the experience from before the save, which WaitForSave needs to work out the gain. Without
// a card or a readable event nothing is sent, and the wait then ends in `Failed`.
void CStationPrismBreakSelect::SendSave() {
    resultEntry = GetSelectedPanel().entry;
    const std::optional<gamedata::PrismBreakSummary> summary = GetPrismBreakEntry(resultEntry);
    oldExp = summary ? static_cast<std::uint32_t>(std::max(summary->experience, 0)) : 0;
    m_saveSent = false;
    if (gamedata::GetPlayerInfo().hasCard && summary) {
        m_saveSent = network::GetServiceRequest<COrbServGameSavePrismBreak>().Enqueue({summary->id, summary->energy});
    }
    IOUtility::ClearButtonLamps();
    m_runner.ChangeStep(SaveStep::Wait);
}

// Runs once per frame until the request settles or times out and any waiting window has closed;
// only then is the result applied.
void CStationPrismBreakSelect::WaitForSave() {
    newExp = 0;
    const auto& request = network::GetServiceRequest<COrbServGameSavePrismBreak>();
    bool pending = m_saveSent && request.IsPending();
    if (pending && m_runner.GetMsInStep() > network::kLongestRequestMs) {
        zel_log_warning("PrismBreakSelect", "the save has waited %u ms for the service; the station goes on without it",
                        m_runner.GetMsInStep());
        // Only ends the waiting. Unless the request reports success, the step goes on to `Failed`.
        pending = false;
    }
    const bool succeeded = m_saveSent && request.HasSucceeded() && request.reply.result == 0;
    if (succeeded)
        newExp = static_cast<std::uint32_t>(std::max(request.reply.after, 0));
    if (pending) {
        // Equality opens the window just once, and a reply that comes within 60 frames never shows
        // it.
        if (m_runner.GetFramesInStep() == kSlowReplyFrames) {
            countdown.Hold();
            m_pleaseWait->Open("text_wait");
        }
        return;
    }
    if (m_pleaseWait->IsShown()) {
        countdown.Hold();
        m_pleaseWait->Close();
    }
    if (!m_pleaseWait->IsIdle())
        return;
    // The countdown may have been held while the window was up, so it is armed again, unless it
    // has already run out.
    if (!countdown.IsTimeUp())
        ArmStationCountdown(countdown, station::StationCountdown::kKeepTime);
    // A reply without a gain counts as a failure too: 5000 before and 5000 after goes to `Failed`.
    if (succeeded && oldExp < newExp) {
        const std::optional<gamedata::PrismBreakSummary> summary = GetPrismBreakEntry(resultEntry);
        // Brings the local data in line with the reply, so that code reading it afterwards sees
        // the new experience and the energy left.
        CPrismBreakGameData& data = gamedata::GameData<CPrismBreakGameData>();
        for (PrismBreakTarget& target : data.targets) {
            if (summary && target.id == summary->id)
                target.exp = static_cast<int>(newExp);
        }
        if (gamedata::PrismBreakEnergy* energy = summary ? data.FindTarget(summary->targetId) : nullptr)
            energy->energy = std::max<std::int64_t>(std::int64_t{energy->energy} - (newExp - oldExp), 0);
        m_runner.ChangeState(&CStationPrismBreakSelect::StateOut);
    } else {
        m_runner.ChangeStep(SaveStep::Failed);
    }
}

// Without a break the screen plays its own way out and `Frame` decides when it is over. After a
// break the shutter closes over it instead, with the layers left as they are.
void CStationPrismBreakSelect::StateOut() {
    if (m_runner.IsFirstFrameOfState()) {
        IOUtility::ClearButtonLamps();
        if (resultEntry < 0) {
            for (auto& panel : m_panels)
                panel->PlayFrom("out");
            for (const Layer layer : {Bar, TotalPower, Frame, Background})
                ui::PlayLayerFrom(GetLayer(layer), "out");
        } else {
            ui::GetShutter().SetPriority(kShutterPriority);
            ui::GetShutter().PlayIn();
        }
        // The end is tested from the next frame on, once the animations or the shutter have been
        // started.
        return;
    }
    const QZ2D::CLayerBase* frame = GetLayer(Frame);
    const bool over = resultEntry < 0 ? (!frame || frame->RootClip().IsLastFrame()) : ui::GetShutter().IsClosed();
    if (over) {
        m_done = true;
        m_runner.ChangeState(&CStationPrismBreakSelect::StateIdle);
    }
}
