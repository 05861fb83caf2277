#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/vem/types.h"
#include "platform/state_machine.h"
#include "platform/stop_watch.h"
#include "qz2d/layers/layer_set.h"

/// What the menu scenes share: a title, a guide to the controls, the countdown, and the headphones' volume keys.
/// There is one at most. A scene gets it at its start, updates it every frame and destroys it when it leaves.
class CmnSysOverlay {
public:
    enum class TimerMode : std::uint32_t { Seconds = 0, PremiumTime = 1 };

    /// Creates it on first use. The look of the countdown stays the one of that call.
    static CmnSysOverlay& Get(std::uint32_t kind, TimerMode timerMode, QZ2D::Priority priority);
    /// Null while there is none.
    static CmnSysOverlay* Find();
    /// Whether there is one and its countdown has run out.
    static bool IsCountdownOver();
    static void Destroy();

    /// Stops every countdown while a payment waits for the player. Afterwards ResumeTimer goes on.
    static void SetCountdownHold(bool hold);
    /// Ends that hold and starts the countdown again, which the hold had stopped.
    static void ReleaseCountdownHold();
    /// At the start of a play, so that the next headphones get their notice.
    static void ResetHeadphoneNotice();

    void Update();
    void SetPriority(QZ2D::Priority base);
    std::uint32_t GetKind() const { return m_kind; }

    /// A title that is shown leaves first.
    void SetTitle(std::string_view symbol);
    void CloseTitle();
    void SetTitleVisible(bool visible);

    /// Shows the guide's first page.
    void SetOperation(std::string_view symbol);
    void SetOperationLabel(std::string_view label);
    void SetOperationVisible(bool visible);
    /// Whether the guide shows, on the page of that label.
    bool IsOperationShown(std::string_view label) const;

    /// Title and guide show and hide with it.
    void SetTimerVisible(bool visible);
    void ShowTimer();
    /// Stops the counting, and hides nothing.
    void HideTimer();
    /// Without `counting` it shows 99 and never runs out.
    void SetupTimer(std::uint32_t seconds, bool counting = true, bool beep = true);
    void SetTime(std::uint32_t seconds, bool start);
    void ResumeTimer();
    bool IsPremiumClock() const { return m_timerMode == TimerMode::PremiumTime; }
    /// When premium time runs out on a menu: the clock becomes a countdown of these seconds, running at once.
    void LeavePremiumClock(std::uint32_t seconds);
    /// At most the time that was set.
    void SetTimeLeft(std::uint32_t seconds);
    std::uint32_t GetTimeLeft() const { return m_timeLeft; }
    /// The seconds of the last SetupTimer, SetTime or LeavePremiumClock.
    std::uint32_t GetSetTime() const { return m_setTime; }
    /// False while it shows a fixed 99.
    bool IsCountingDown() const { return m_counting; }
    /// What SetTimeLeft has added since SetupTimer.
    int GetTimeGiven() const { return m_timeGiven; }
    /// From one second after the count has reached 0.
    bool IsTimeUp() const;
    /// Stops the count where it stands until ResumeTimer or SetTime starts it.
    void HoldTimer() { m_held = true; }
    bool IsTimerHeld() const { return m_held; }
    /// Neither on its way in, counting, nor on its way out.
    bool IsTimerAtRest() const { return m_runner.Is(&CmnSysOverlay::StateIdle); }
    bool IsTimerCounting() const { return m_runner.Is(&CmnSysOverlay::StateCount); }

    void AllowHeadphoneKeys(bool allow) { m_headphoneKeys = allow; }
    bool AreHeadphonesConnected() const { return m_headphonesConnected; }
    void RaiseHeadphoneWindows();

private:
    void Init();
    QZ2D::CLayerBase* GetMainLayer() const;
    QZ2D::CMovieClip* FindTimeClip() const;
    void ShowTitle(std::string symbol);

    void StateIdle() {}
    void StateAppear();
    void StateCount();
    void StateClose();
    void TickCountdown();
    void CountSecond();
    void RewindSecond();
    void RewindTimeClip(bool play);
    void Redraw();
    void DrawTime2(std::uint32_t value);
    void DrawTime4();
    void DrawDigit(std::string_view clipName, long digit);
    void ShowTimeClip();
    void UpdateHeadphone();

    /// Minutes' and seconds' tens and ones.
    static constexpr std::size_t kTimeDigitClips = 4;

    StateFuncRunner<CmnSysOverlay> m_runner;
    CLayerSet m_layers;
    std::uint32_t m_kind = 0;
    TimerMode m_timerMode = TimerMode::Seconds;
    bool m_counting = true;
    bool m_held = true;
    bool m_timerShown = false;
    bool m_beep = true;
    std::uint32_t m_setTime = 0;
    std::uint32_t m_timeLeft = 0;
    int m_timeGiven = 0;
    StopWatch m_secondClock;
    /// The digit that each digit's clip shows, while nothing in the overlay's layer has changed since it was set.
    struct ShownDigit {
        vem::ClipId clip = vem::ClipId::Unbound;
        std::uint32_t treeVersion = 0;
        long digit = 0;

        bool operator==(const ShownDigit&) const = default;
    };
    std::array<ShownDigit, kTimeDigitClips> m_shownDigits{};
    std::size_t m_nextShownDigit = 0;
    bool m_headphonesConnected = false;
    bool m_headphoneKeys = false;
    std::string m_pendingTitle;
    std::string m_currentTitle;
};

/// Limited to 1 to 10.
void SetHeadphoneVolumeStep(int step);
/// 0 while a recorder is plugged in.
int GetHeadphoneVolumeStep();

/// The knobs' select indication of a row (0 for the left knob, 1 for the right) and a column 0 to 6: false where the
/// table has no name. Scenes ask it for both rows with the same column when a selection happens.
bool PickSelectSoundName(int row, int column);
