/*
 * Keeps one shared overlay with a title, a guide, a countdown and headphone windows. Update runs
 * the timer's state function, then the headphone keys, then a title waiting for the old one to
 * leave. The countdown is a number of seconds plus a stop watch for the second under way, and it
 * advances in StateCount while its clip plays and neither the overlay's own hold nor the global
 * one is set. The global hold and the headphone notice flag lie outside the object, so they
 * outlast Destroy.
 */
#include "ui/overlays/system_overlay.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "assets/sound/sound_control.h"
#include "gamedata/stage/countdown.h"
#include "host/vem/vem.h"
#include "io/input.h"
#include "io/volumes.h"
#include "platform/text/format.h"
#include "ui/component/widget_assets.h"

namespace {

enum Layer { kMainLayer, kHeadphoneNotice, kHeadphoneError };
// The rows follow the order of Layer, whose values index the created layers; SetPriority uses the
// same index for a row's offset.
constexpr CLayerSet::Row kLayers[] = {
    {WidgetPackage::kSystem, "cmn_sys", 3, 0},
    {WidgetPackage::kWindow, "win_headphone_in"},
    {WidgetPackage::kWindow, "win_headphone_error"},
};
constexpr QZ2D::Priority kRaisedHeadphonePriority = 33;

constexpr char kTitleClip[] = "title_usr";
constexpr char kOperationClip[] = "operation_usr";
constexpr char kTimeClip[] = "time_usr";

constexpr double kSecondMs = 1000;
constexpr std::uint32_t kLargestTime = 99;
constexpr std::uint32_t kWarningSeconds = 10;
constexpr std::uint32_t kShortestTimeWithCall = 30;
constexpr ui::SoundCue kWarningBeep{Sound::Bank::System, 85};
constexpr ui::SoundCue kTenSecondsCall{Sound::Bank::VoiceSystem, 2};
constexpr int kEntryLinesWithoutBeep[] = {15, 19};

constexpr int kLouderKey = 7;
constexpr int kSofterKey = 1;

std::unique_ptr<CmnSysOverlay> g_overlay;
bool g_countdownHold = false;
bool g_headphoneNoticeShown = false;

// True while the voice player's current line is one of two from the entry bank; CountSecond then
// leaves the warning beep out.
bool IsBeepUnwelcome() {
    const auto& line = CtrlSound::GetInstance().GetVoicePlayer().GetCurrentLine();
    return line && line->bank == Sound::Bank::VoiceEntry && std::ranges::count(kEntryLinesWithoutBeep, line->index) > 0;
}

}  // namespace

CmnSysOverlay& CmnSysOverlay::Get(std::uint32_t kind, TimerMode timerMode, QZ2D::Priority priority) {
    const bool isNew = !g_overlay;
    if (isNew)
        g_overlay = std::make_unique<CmnSysOverlay>();
    // The mode must be stored before Init, which picks the time clip's symbol from it.
    g_overlay->m_kind = kind;
    g_overlay->m_timerMode = timerMode;
    if (isNew)
        g_overlay->Init();
    g_overlay->UpdateHeadphone();
    g_overlay->SetPriority(priority);
    return *g_overlay;
}

CmnSysOverlay* CmnSysOverlay::Find() {
    return g_overlay.get();
}

void CmnSysOverlay::Destroy() {
    g_overlay.reset();
}

void CmnSysOverlay::SetCountdownHold(bool hold) {
    g_countdownHold = hold;
}

// Clearing the flag alone is not enough: the hold left the clip stopped, and TickCountdown returns
// early for a stopped clip. ResumeTimer also lifts the overlay's own hold when it is counting.
void CmnSysOverlay::ReleaseCountdownHold() {
    g_countdownHold = false;
    if (g_overlay)
        g_overlay->ResumeTimer();
}

void CmnSysOverlay::ResetHeadphoneNotice() {
    g_headphoneNoticeShown = false;
}

void CmnSysOverlay::Init() {
    // The runner starts before the layers are made, so Update has a state to run even if their
    // creation fails.
    m_runner.Start(this, &CmnSysOverlay::StateIdle);
    if (!m_layers.Create(kLayers, 0))
        return;
    m_layers.Stop();
    GetMainLayer()->Play(true);
    GraphicUtility::SetClipSymbol(GetMainLayer(), kTimeClip, WidgetPackage::kSystem,
                                  m_timerMode == TimerMode::PremiumTime ? "p_time" : "time");
    SetTimeLeft(0);
    SetTimerVisible(false);
}

QZ2D::CLayerBase* CmnSysOverlay::GetMainLayer() const {
    return m_layers.GetLayer(kMainLayer);
}

QZ2D::CMovieClip* CmnSysOverlay::FindTimeClip() const {
    return GetMainLayer() ? GetMainLayer()->GetMovieClip(kTimeClip) : nullptr;
}

void CmnSysOverlay::Update() {
    m_runner.Update();
    UpdateHeadphone();
    // The waiting title goes in once the old one has played past its way out; the exchange empties
    // the name so that it is shown once.
    if (!m_pendingTitle.empty() && GetMainLayer() &&
        GraphicUtility::IsClipPastLabel(GetMainLayer()->GetMovieClip(kTitleClip), "out_end"))
        ShowTitle(std::exchange(m_pendingTitle, {}));
}

// Covers the headphone windows too, so it undoes an earlier RaiseHeadphoneWindows; Get calls it
// each time.
void CmnSysOverlay::SetPriority(QZ2D::Priority base) {
    for (int i = 0; i < m_layers.GetCount(); ++i)
        m_layers.GetLayer(i)->SetPlayerPriority(base + kLayers[i].priorityOffset);
}

void CmnSysOverlay::RaiseHeadphoneWindows() {
    for (const Layer index : {kHeadphoneNotice, kHeadphoneError})
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(index))
            layer->SetPlayerPriority(kRaisedHeadphonePriority);
}

// A second call while the old title is still leaving replaces the waiting symbol, so the latest
// one wins.
void CmnSysOverlay::SetTitle(std::string_view symbol) {
    if (m_currentTitle.empty()) {
        ShowTitle(std::string(symbol));
        return;
    }
    GraphicUtility::SetClipFrameLabel(GetMainLayer(), kTitleClip, "out", true, true);
    m_pendingTitle = symbol;
}

void CmnSysOverlay::ShowTitle(std::string symbol) {
    GraphicUtility::SetClipSymbol(GetMainLayer(), kTitleClip, WidgetPackage::kSystem, symbol);
    m_currentTitle = std::move(symbol);
}

void CmnSysOverlay::CloseTitle() {
    GraphicUtility::SetClipFrameLabel(GetMainLayer(), kTitleClip, "out", true, true);
    m_currentTitle.clear();
}

void CmnSysOverlay::SetTitleVisible(bool visible) {
    GraphicUtility::SetClipVisible(GetMainLayer(), kTitleClip, visible);
}

void CmnSysOverlay::SetOperation(std::string_view symbol) {
    GraphicUtility::SetClipSymbol(GetMainLayer(), kOperationClip, WidgetPackage::kSystem, symbol);
    SetOperationLabel("operation_01");
}

void CmnSysOverlay::SetOperationLabel(std::string_view label) {
    GraphicUtility::SetClipFrameLabel(GetMainLayer(), kOperationClip, label, false, false);
}

void CmnSysOverlay::SetOperationVisible(bool visible) {
    GraphicUtility::SetClipVisible(GetMainLayer(), kOperationClip, visible);
}

bool CmnSysOverlay::IsOperationShown(std::string_view label) const {
    const QZ2D::CLayerBase* layer = GetMainLayer();
    const QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(kOperationClip) : nullptr;
    return clip && clip->IsVisible() && clip->IsAtLabel(label);
}

void CmnSysOverlay::SetTimerVisible(bool visible) {
    m_timerShown = visible;
    if (QZ2D::CLayerBase* layer = GetMainLayer())
        layer->SetVisible(visible);
    ShowTimeClip();
}

// A countdown held at 0 counts nothing: the overlay shows no time at all rather than a time that has run out, or a
// heading over no digits.
void CmnSysOverlay::ShowTimeClip() {
    const bool stopped = m_held && m_timeLeft == 0 && m_timerMode == TimerMode::Seconds;
    if (QZ2D::CLayerBase* layer = GetMainLayer())
        layer->SetClipVisible(kTimeClip, m_timerShown && !stopped);
}

void CmnSysOverlay::ShowTimer() {
    if (!m_runner.Is(&CmnSysOverlay::StateAppear) && !m_runner.Is(&CmnSysOverlay::StateCount))
        m_runner.ChangeState(&CmnSysOverlay::StateAppear);
}

// StateClose passes to StateIdle on its next run; the counting ends at once, because TickCountdown
// is called from StateCount alone.
void CmnSysOverlay::HideTimer() {
    if (!m_runner.Is(&CmnSysOverlay::StateIdle) && !m_runner.Is(&CmnSysOverlay::StateClose))
        m_runner.ChangeState(&CmnSysOverlay::StateClose);
}

// The counting flag must be set before SetTime, which reads it. For a fixed display SetTime just
// notes the seconds, so the 99 is put in here, and the hold keeps IsTimeUp false.
void CmnSysOverlay::SetupTimer(std::uint32_t seconds, bool counting, bool beep) {
    m_timeGiven = 0;
    m_beep = beep;
    m_counting = counting;
    SetTime(seconds, false);
    if (counting)
        return;
    m_timeLeft = kLargestTime;
    m_held = true;
    Redraw();
}

void CmnSysOverlay::SetTime(std::uint32_t seconds, bool start) {
    // Noted even for a fixed display, since SetTimeLeft is capped by it.
    m_setTime = seconds;
    if (!m_counting)
        return;
    m_timeLeft = seconds;
    RewindSecond();
    Redraw();
    if (start)
        ResumeTimer();
}

// Plays the clip again and gives the current second its full length. A fixed display stays held.
void CmnSysOverlay::ResumeTimer() {
    RewindTimeClip(true);
    if (m_counting)
        m_held = false;
    m_secondClock.Restart();
}

void CmnSysOverlay::LeavePremiumClock(std::uint32_t seconds) {
    // The mode changes first, because the redraw inside SetTime chooses two or four digits by it.
    // Counting must be on as well, or SetTime would return before starting.
    m_timerMode = TimerMode::Seconds;
    if (QZ2D::CLayerBase* layer = GetMainLayer()) {
        GraphicUtility::SetClipSymbol(layer, kTimeClip, WidgetPackage::kSystem, "time");
        layer->SetClipVisible(kTimeClip, true);
    }
    m_counting = true;
    SetTime(seconds, true);
}

void CmnSysOverlay::SetTimeLeft(std::uint32_t seconds) {
    // The unsigned difference is cast back to a signed one, so taking time away counts as
    // negative: from 20 to 15 adds -5. With 20 set and 15 left, asking for 30 gives 20 and adds 5.
    const std::uint32_t before = std::exchange(m_timeLeft, std::min(seconds, m_setTime));
    m_timeGiven += static_cast<int>(m_timeLeft - before);
    RewindTimeClip(true);
    RewindSecond();
}

bool CmnSysOverlay::IsCountdownOver() {
    const CmnSysOverlay* overlay = Find();
    return overlay && overlay->IsTimeUp();
}

// The 0 stays up for a second before the time is over, so a countdown started at 3 is over after
// about four seconds, and one started at 0 after one.
bool CmnSysOverlay::IsTimeUp() const {
    return !m_held && !g_countdownHold && m_timeLeft == 0 && m_secondClock.GetElapsed() >= kSecondMs;
}

void CmnSysOverlay::StateAppear() {
    SetTimerVisible(true);
    m_runner.ChangeState(&CmnSysOverlay::StateCount);
}

void CmnSysOverlay::StateCount() {
    TickCountdown();
    Redraw();
}

void CmnSysOverlay::StateClose() {
    m_runner.ChangeState(&CmnSysOverlay::StateIdle);
}

// The clip's playing is part of the state: a hold stops it, and only ResumeTimer or SetTimeLeft start it again.
void CmnSysOverlay::TickCountdown() {
    // Without its clip a countdown never counts: nothing would show it, and it must not run out unseen.
    const QZ2D::CMovieClip* clip = FindTimeClip();
    if (!clip || !clip->IsPlaying())
        return;
    // A hold rewinds the clip without playing it, so the following frames return at the check
    // above until something plays it again.
    if (m_held || g_countdownHold) {
        RewindTimeClip(false);
    } else if (m_secondClock.GetElapsed() > kSecondMs) {
        // At 0 the clip is stopped and the stop watch left alone, so IsTimeUp can still see the
        // last second pass.
        if (m_timeLeft > 0)
            CountSecond();
        else
            QZ2D::CMovieClip::StopAll(clip->Id());
    }
}

void CmnSysOverlay::CountSecond() {
    --m_timeLeft;
    // Tested after the decrement, so a longer countdown beeps on reaching 10 and on each second
    // down to 0, eleven times in all.
    if (m_beep && m_timeLeft <= kWarningSeconds && !IsBeepUnwelcome())
        kWarningBeep.Play();
    // The spoken call needs a countdown set to at least 30 seconds; one of 20 gets the beeps
    // alone.
    if (m_beep && m_timeLeft == kWarningSeconds && m_setTime >= kShortestTimeWithCall)
        kTenSecondsCall.Play();
    m_secondClock.Restart();
}

// Starts the second over without setting a stopped watch going.
void CmnSysOverlay::RewindSecond() {
    if (m_secondClock.IsRunning())
        m_secondClock.Restart();
    else
        m_secondClock.Reset();
}

void CmnSysOverlay::RewindTimeClip(bool play) {
    GraphicUtility::SetClipFrameLabel(GetMainLayer(), kTimeClip, "stop_timer", true, play);
    Redraw();
}

void CmnSysOverlay::Redraw() {
    if (m_timerMode == TimerMode::PremiumTime)
        DrawTime4();
    else
        DrawTime2(m_timeLeft);
}

void CmnSysOverlay::DrawTime2(std::uint32_t value) {
    // A time of 120 reads 99 until the count falls below that; the count itself is not limited.
    value = std::min(value, kLargestTime);
    DrawDigit("timer_10_usr", value / 10);
    DrawDigit("timer_01_usr", value % 10);
    ShowTimeClip();
}

void CmnSysOverlay::DrawTime4() {
    // With 754 seconds left, the minutes give 1 and 2 and the remainder 34, so the clips read 12
    // and 34. A negative remainder of time leaves the last digits up.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(GetSharedCountdown().GetRemaining()).count();
    if (seconds < 0)
        return;
    DrawDigit("timer_1000_usr", seconds / 60 / 10);
    DrawDigit("timer_0100_usr", seconds / 60 % 10);
    DrawTime2(static_cast<std::uint32_t>(seconds % 60));
}

// A digit's picture is looked up by its name, in every package where its clip's own lacks it: it is set again only
// where the clip may have lost it, once the layer's clips have changed.
void CmnSysOverlay::DrawDigit(std::string_view clipName, long digit) {
    const QZ2D::CMovieClip* time = FindTimeClip();
    QZ2D::CMovieClip* clip = time ? time->GetChild(clipName) : nullptr;
    if (!clip)
        return;
    // The time's clip was found on it, so the layer is there.
    const std::optional<std::uint32_t> treeVersion = vem_clip_tree_version(GetMainLayer()->RootClip().Id());
    if (!treeVersion)
        return;
    const ShownDigit shown{clip->Id(), *treeVersion, digit};
    const auto known = std::ranges::find(m_shownDigits, shown.clip, &ShownDigit::clip);
    if (known != m_shownDigits.end() && *known == shown)
        return;
    // A picture that could not be set is not noted, so the next redraw tries it again.
    if (!clip->SetTextureByName(FixedFormatString("num_time_%ld", digit)))
        return;
    if (known != m_shownDigits.end()) {
        *known = shown;
    } else {
        // A clip not met before takes the next slot in turn, which drops the entries of clips that
        // were replaced.
        m_shownDigits[m_nextShownDigit] = shown;
        m_nextShownDigit = (m_nextShownDigit + 1) % m_shownDigits.size();
    }
}

void CmnSysOverlay::UpdateHeadphone() {
    using IO::Switch;
    m_headphonesConnected = IOUtility::IsHeld(Switch::Headphones) && !IOUtility::IsHeld(Switch::Recorder);
    if (!m_headphonesConnected || !m_headphoneKeys)
        return;

    const IOUtility::HeadphoneVolumeRamp& ramp = IOUtility::GetHeadphoneVolumeRamp();
    // A key waits until the last volume change has reached its target, and is ignored while START
    // is held.
    if (ramp.currentStep == ramp.targetStep && !IOUtility::IsHeld(Switch::Start)) {
        if (IOUtility::IsTenKeyTriggered(kLouderKey))
            SetHeadphoneVolumeStep(GetHeadphoneVolumeStep() + 1);
        else if (IOUtility::IsTenKeyTriggered(kSofterKey))
            SetHeadphoneVolumeStep(GetHeadphoneVolumeStep() - 1);
    }
    // The state is tested first, so the flag is not used up before the countdown runs. It then
    // keeps the notice away until ResetHeadphoneNotice.
    if (m_runner.Is(&CmnSysOverlay::StateCount) && !std::exchange(g_headphoneNoticeShown, true))
        GraphicUtility::StartLayer(m_layers.GetLayer(kHeadphoneNotice));
}

void SetHeadphoneVolumeStep(int step) {
    IOUtility::SetHeadphoneVolume(step);
}

int GetHeadphoneVolumeStep() {
    if (IOUtility::IsHeld(IO::Switch::Recorder))
        return 0;
    // Uses the target rather than the current step, so during a ramp it gives the volume being
    // moved to.
    return std::clamp(IOUtility::GetHeadphoneVolumeRamp().targetStep, 0, IOUtility::kMaxHeadphoneStep);
}

bool PickSelectSoundName(int row, int column) {
    // Read by row + 2 x column; the right knob has no indication of column 3.
    static constexpr const char* kSelectNames[] = {
        "select_00_i_orb", "select_00_i_orb", "select_08_i_orb", "select_07_i_orb", "select_18_i_orb",
        "select_15_i_orb", "select_13_i_orb", nullptr,           "select_04_i_orb", "select_03_i_orb",
        "select_20_i_orb", "select_21_i_orb", "select_23_i_orb", "select_24_i_orb",
    };
    constexpr int kRows = 2;
    if (row < 0 || row >= kRows || column < 0)
        return false;
    // Row 1 with column 3 gives 7, the empty entry, and column 7 starts at 14, past the end of the
    // table; both return false.
    const auto index = static_cast<std::size_t>(row + kRows * column);
    return index < std::size(kSelectNames) && kSelectNames[index] != nullptr;
}
