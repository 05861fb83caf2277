/*
 * Mirrors two countdowns on the frame's clips, the menus' seconds and the premium time. Each
 * Update works out whether its countdown runs, writes digits only while it does, and then moves
 * the fade by one step, so the last digits stay visible while fading out. The two conditions
 * exclude each other: while premium time runs, the menus' timer fades out.
 */
#include "scene/sub_monitor/frame_timers.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "gamedata/stage/countdown.h"
#include "qz2d/packages/package_catalogue.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "scene/sub_monitor/touch_rects.h"
#include "ui/overlays/system_overlay.h"

namespace {

constexpr int kFadeFrames = 60;
constexpr int kLargestSeconds = 99;

}  // namespace

CFrameTimer::CFrameTimer(const QZ2D::CLayerBase* frame, std::string_view clipPath) : CMCManager(frame, clipPath) {
    // Colour takes opacity first, so the clip starts unseen, in line with a fade of 0.
    if (QZ2D::CMovieClip clip = GetMovieClip(); clip.IsBound())
        clip.SetColor(0, 1, 1, 1);
}

void CFrameTimer::Fade(bool counting) {
    // Stays within 0 to 60, so a countdown that stops halfway fades back from where it was: 30
    // steps are an opacity of 0.5.
    const int fade = std::clamp(m_fade + (counting ? 1 : -1), 0, kFadeFrames);
    if (fade == m_fade)
        return;
    m_fade = fade;
    GetMovieClip().SetColor(static_cast<float>(m_fade) / kFadeFrames, 1, 1, 1);
}

// Expects a digit from 0 to 9, which both the stored character and the texture's name are made
// from. The digit is stored even when the clip or the package is not there.
void CFrameTimer::ShowDigit(std::string_view clipName, int position, int digit) {
    if (m_digits.size() <= static_cast<std::size_t>(position))
        m_digits.resize(static_cast<std::size_t>(position) + 1, '0');
    m_digits[static_cast<std::size_t>(position)] = static_cast<char>('0' + digit);
    QZ2D::CFileData* digits = FindIfsFileData(scene::SubMonitorPackage::kDigits);
    const QZ2D::CMovieClip clip = GetMovieClip();
    QZ2D::CMovieClip* child = clip.IsBound() ? clip.GetChild(clipName) : nullptr;
    if (digits && child)
        child->SetTextureFromFileData(*digits, "num_time_" + std::to_string(digit));
}

void CMCTimer::Update() {
    const Countdown& premium = GetSharedCountdown();
    const CmnSysOverlay* overlay = CmnSysOverlay::Find();
    // Premium time takes precedence: the menus' countdown shows only once that is stopped or used
    // up.
    const bool counting = (premium.GetState() == Countdown::State::Stopped || !premium.HasTimeLeft()) && overlay &&
                          overlay->IsCountingDown();
    if (counting) {
        // 75 s shows 7 and 5; 140 s is held at 99, as there are only two digits.
        const int seconds = std::min<int>(static_cast<int>(overlay->GetTimeLeft()), kLargestSeconds);
        ShowDigit("timer_10_usr", 0, seconds / 10);
        ShowDigit("timer_01_usr", 1, seconds % 10);
    }
    Fade(counting);
}

bool CMCTimer::IsTouched() const {
    const QZ2D::CLayerBase* frame = GetLayer();
    const QZ2D::CMovieClip clip = GetMovieClip();
    // A finger on the timer's place does not count while the frame is hidden.
    if (!frame || !frame->IsShown() || !clip.IsBound() || !clip.IsVisible())
        return false;
    const auto rect = scene::FindClipTouchRect(frame, GetClipPath());
    return rect && scene::IsAnyTouchInRect(*rect);
}

void CMCPremiumTimer::Update() {
    const Countdown& premium = GetSharedCountdown();
    const bool counting = premium.GetState() != Countdown::State::Stopped && premium.HasTimeLeft();
    if (counting) {
        using std::chrono::duration_cast;
        const auto left = premium.GetRemaining();
        const int minutes = static_cast<int>(duration_cast<std::chrono::minutes>(left).count());
        // Takes the whole minutes off: 754 s is 12 minutes and 34 seconds, shown as 1, 2, 3, 4.
        const int seconds = static_cast<int>(duration_cast<std::chrono::seconds>(left).count()) - 60 * minutes;
        // Only the last two digits of the minutes fit, so 125 minutes would read 25.
        ShowDigit("timer_1000_usr", 0, minutes / 10 % 10);
        ShowDigit("timer_0100_usr", 1, minutes % 10);
        ShowDigit("timer_0010_usr", 2, seconds / 10 % 10);
        ShowDigit("timer_0001_usr", 3, seconds % 10);
    }
    Fade(counting);
}
