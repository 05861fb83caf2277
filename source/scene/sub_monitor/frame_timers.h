#pragma once

#include <string>
#include <string_view>

#include "ui/component/mc_manager.h"

/// The two countdowns of the common frame, which mirror the main screen's. Each fades in over 60 frames while its
/// countdown runs and out while it does not, keeping its last digits.
class CFrameTimer : public CMCManager {
public:
    /// Unseen until its countdown runs.
    CFrameTimer(const QZ2D::CLayerBase* frame, std::string_view clipPath);

    /// The digits that it shows, most significant first.
    const std::string& GetDigits() const { return m_digits; }
    int GetFade() const { return m_fade; }

protected:
    /// Moves the fade a frame towards shown or hidden.
    void Fade(bool counting);
    /// `position` counts from the most significant digit.
    void ShowDigit(std::string_view clipName, int position, int digit);

private:
    int m_fade = 0;
    std::string m_digits;
};

/// Seconds of the menus' countdown, at most 99.
class CMCTimer final : public CFrameTimer {
public:
    explicit CMCTimer(const QZ2D::CLayerBase* frame) : CFrameTimer(frame, "timer__usr") {}
    void Update();
    /// A finger lies on it while it is shown.
    bool IsTouched() const;
};

/// Minutes and seconds of premium time.
class CMCPremiumTimer final : public CFrameTimer {
public:
    explicit CMCPremiumTimer(const QZ2D::CLayerBase* frame) : CFrameTimer(frame, "timer_premium_usr") {}
    void Update();
};
