#pragma once

#include <cstdint>

#include "framework/sub_monitor.h"
#include "scene/card_entry/common/entry_sounds.h"
#include "scene/card_entry/common/service_waits.h"
#include "scene/card_entry/common/yes_no_question.h"
#include "ui/pin/pin_dialog.h"

namespace scene {

/// A PIN window of card entry as the view of a PIN dialog: the backdrop counts each attempt down, and the first
/// opens the window with the ten-key on the sub-monitor.
template <class Window>
class CardEntryPinView final : public ui::IPinDialogView {
public:
    struct Opening {
        std::uint32_t seconds;
        std::uint32_t message;
        EntryVoice voice;
        /// The voice waits for the one that plays rather than cutting it off.
        bool queued;
    };

    CardEntryPinView(Window& window, CardEntryComponent::CCardEntryBG& background, Opening opening)
        : m_window(window), m_background(background), m_opening(opening) {}

    void BeginAttempt(std::uint32_t attempt) override {
        m_background.SetCountdown(m_opening.seconds);
        if (attempt != 0)
            return;
        framework::RequestSubMonitorPage(framework::SubMonitorPage::TenKey);
        SetOperationGuide(m_background, OperationGuide::Keypad);
        m_window.SetMessageState(m_opening.message);
        m_window.Open();
        EntrySound::kWindowOpen.Play();
        if (m_opening.queued)
            QueueEntryVoice(m_opening.voice);
        else
            PlayEntryVoice(m_opening.voice);
    }
    bool IsReady() const override { return m_window.IsShown(); }
    bool IsTimeUp() const override { return m_background.IsCountdownOver(); }

    /// Closes the window and gives the sub-monitor's page and the guide back.
    void Close() {
        RequestPreviousSubMonitorPage();
        SetOperationGuide(m_background, OperationGuide::SignedIn);
        m_window.Close();
    }

private:
    Window& m_window;
    CardEntryComponent::CCardEntryBG& m_background;
    Opening m_opening;
};

}  // namespace scene
