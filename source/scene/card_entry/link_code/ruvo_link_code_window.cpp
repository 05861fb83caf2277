/*
 * Drives the link window from idle through input, request and closing back to idle. The typed
 * digits stay in m_code until StateRequest packs them into one number and sends them; the reply is
 * then shown until the player leaves or time runs out. Input that is cancelled or incomplete skips
 * the request and closes directly. The countdown belongs to the system overlay, which is looked up
 * at each use and may be absent; it is held only while the service is being asked.
 */
#include "scene/card_entry/link_code/ruvo_link_code_window.h"

#include "framework/sub_monitor.h"
#include "gamedata/text/localized_text.h"
#include "io/input.h"
#include "network/service/event_requests.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/card_entry/common/card_manager_call.h"
#include "scene/card_entry/common/service_waits.h"
#include "ui/component/menu_component.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"

namespace {

constexpr QZ2D::Priority kWindowPriority = 30;
constexpr std::uint32_t kLinkedSeconds = 20;
// Takes ten strings in this order: the prompt, one mark for each of the eight digits, and the hint
// for going back. A change of kDigits needs a change here and in StateInput.
constexpr char kInputFormat[] =
    "[ds:2][dsc:44333333][sz:22][c:E0E0E0][br:12][center:]%s[br:12][br:12][f:11][sz:64][[ [tt:22]%s %s %s %s %s %s %s "
    "%s[/tt] [sx:30] [/sx]][sz:22][br:12][br:12][c:ff6]%s[/c]";
// Takes four strings: the heading, the caption, the id from the service and the note on its
// expiry.
constexpr char kLinkedFormat[] =
    "[ds:2][dsc:44333333][sz:22][c:E0E0E0][br:12][center:]%s[br:12][br:12][sz:44]%s : %s[sz:22][br:12][br:12][c:ff6]%s["
    "/c]";

constexpr ui::SoundCue kOpenSound{Sound::Bank::TransitionIn, 2};
constexpr ui::SoundCue kCloseSound{Sound::Bank::TransitionOut, 1};
constexpr ui::SoundCue kKeySound{Sound::Bank::System, 4};
constexpr ui::SoundCue kSendSound{Sound::Bank::Short, 2};
constexpr ui::SoundCue kRequestSound{Sound::Bank::System, 5};
constexpr ui::SoundCue kLinkedSound{Sound::Bank::System, 2};
constexpr ui::SoundCue kErrorSound{Sound::Bank::System, 3};

CmnSysOverlay* Overlay() {
    return CmnSysOverlay::Find();
}

}  // namespace

RuvoLinkCodeWindow::RuvoLinkCodeWindow() {
    m_runner.Start(this, &RuvoLinkCodeWindow::StateIdle);
}

// Puts the window back to its first condition for a new entry: digits, link result and countdown
// flag are all reset. The layer may fail to load, so it is tested before use.
void RuvoLinkCodeWindow::Create() {
    m_layer.reset(GraphicUtility::CreateLayerById(WidgetPackage::kWindow, "win_vorlix_gray", kWindowPriority));
    if (m_layer)
        m_layer->Stop(false);
    m_text.SetupOnClip(m_layer.get(), "text_usr", kWindowPriority - 1);
    m_code.Reset();
    m_linked = false;
    m_resetCountdown = true;
    m_runner.Start(this, &RuvoLinkCodeWindow::StateIdle);
}

// The state runs before the text, so a text it sets is updated in the same frame. The digits are
// not updated here; without UpdateDigits the input can end only by FxR or the countdown.
void RuvoLinkCodeWindow::Update() {
    m_runner.Update();
    m_text.Update();
}

void RuvoLinkCodeWindow::UpdateDigits() {
    m_code.Update();
}

// Used by the two result pages, the linked id and the failure; the typing step has its own test,
// which does not take START.
bool RuvoLinkCodeWindow::IsLeaveRequested() const {
    return CmnSysOverlay::IsCountdownOver() || IOUtility::IsTriggered(IO::Switch::FxR) || IsStartTriggered();
}

void RuvoLinkCodeWindow::StateInput() {
    enum class Step { Opening, PlayingIn, Typing, Done };
    switch (m_runner.GetStep<Step>()) {
        case Step::Opening:
            kOpenSound.Play();
            if (m_layer) {
                m_layer->SetFrameLabel("in", true, true);
                m_layer->Play(true);
            }
            m_code.Begin();
            framework::RequestSubMonitorPage(framework::SubMonitorPage::TenKeyAgain);
            m_runner.ChangeStep(Step::PlayingIn);
            break;
        case Step::PlayingIn:
            // The countdown resumes only when the window has finished coming in, so the animation
            // costs the player no time.
            if (ui::HasLayerReached(m_layer.get(), "in_end")) {
                if (CmnSysOverlay* overlay = Overlay())
                    overlay->ResumeTimer();
                m_runner.ChangeStep(Step::Typing);
            }
            break;
        case Step::Typing:
            // A full code, FxR and the end of the countdown all end the typing. Since this is
            // tested first, the frame that finds the eighth digit plays no key sound; the send
            // sound follows in Done.
            if (m_code.IsFull() || IOUtility::IsTriggered(IO::Switch::FxR) || CmnSysOverlay::IsCountdownOver())
                m_runner.ChangeStep(Step::Done);
            else if (IOUtility::GetTriggeredTenKey(true) != IOUtility::kNoTenKey)
                kKeySound.Play();
            break;
        case Step::Done: {
            scene::RequestPreviousSubMonitorPage();
            // Completeness alone decides what follows, so a code that is full when the countdown
            // ends is still sent. It is kept for StateRequest, while a partial one is wiped here.
            const bool complete = m_code.IsFull();
            m_code.SetActive(false);
            m_text.SetText({});
            if (complete) {
                kSendSound.Play();
                m_runner.ChangeState(&RuvoLinkCodeWindow::StateRequest);
            } else {
                m_code.Wipe();
                m_runner.ChangeState(&RuvoLinkCodeWindow::StateClose);
            }
            // Leaves before the masked text is written below, which would bring back the text just
            // cleared.
            return;
        }
    }
    // The digits themselves are never drawn: with three typed, positions 0 to 2 show a star and
    // the other five an underscore.
    const auto mark = [this](std::size_t position) { return m_code.GetDigitCount() > position ? "*" : "_"; };
    m_text.SetTextF(kInputFormat, GetLocalizedText(gamedata::TextId::LinkEnterPin), mark(0), mark(1), mark(2), mark(3),
                    mark(4), mark(5), mark(6), mark(7), GetLocalizedText(gamedata::TextId::LinkBack));
}

void RuvoLinkCodeWindow::StateRequest() {
    enum class Step { Send, Waiting, Linked, Failed };
    const auto& request = network::GetServiceRequest<COrbServGameSaveRuvoLink>();
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<Step>()) {
        case Step::Send: {
            // Builds the number digit by digit, so 0, 1, 2, 3, 4, 5, 6, 7 becomes 1234567 and
            // leading zeros vanish from the value. The largest, 99999999, fits into 32 bits.
            std::int32_t passcode = 0;
            for (const char digit : m_code.GetDigits())
                passcode = passcode * 10 + (digit - '0');
            OrbinetSetRequestGameSaveRuvoLink(passcode);
            passcode = 0;
            // Nothing reads the digits once the request holds them.
            m_code.Wipe();
            m_text.SetText(GetLocalizedText(gamedata::TextId::Communicating));
            kRequestSound.Play();
            if (CmnSysOverlay* overlay = Overlay())
                overlay->HoldTimer();
            m_runner.ChangeStep(Step::Waiting);
            break;
        }
        case Step::Waiting:
            // While the request has neither succeeded nor failed the window stays, and no key or
            // countdown can close it.
            if (request.HasSucceeded())
                m_runner.ChangeStep(Step::Linked);
            else if (request.HasFailed())
                m_runner.ChangeStep(Step::Failed);
            break;
        case Step::Linked:
            if (first) {
                if (CmnSysOverlay* overlay = Overlay()) {
                    // The player gets a fresh 20 seconds to note the id, whatever was left from
                    // typing. A failure only resumes the old countdown.
                    overlay->SetTimeLeft(kLinkedSeconds);
                    overlay->ResumeTimer();
                }
                kLinkedSound.Play();
                m_linked = true;
            }
            // The reply is escaped so that characters in it are shown as text and not read as
            // markup.
            m_text.SetTextF(kLinkedFormat, GetLocalizedText(gamedata::TextId::LinkIdIssued),
                            GetLocalizedText(gamedata::TextId::LinkIdCaption),
                            platform::EscapeMarkup(request.reply).c_str(),
                            GetLocalizedText(gamedata::TextId::LinkIdExpiry));
            // Not tested in the first frame, so a press or countdown from before the page appeared
            // does not close it unseen.
            if (!first && IsLeaveRequested())
                m_runner.ChangeState(&RuvoLinkCodeWindow::StateClose);
            break;
        case Step::Failed:
            if (first) {
                if (CmnSysOverlay* overlay = Overlay())
                    overlay->ResumeTimer();
                kErrorSound.Play();
                m_text.SetText(GetLocalizedText(scene::GetCallFailureText()));
            } else if (IsLeaveRequested()) {
                m_runner.ChangeState(&RuvoLinkCodeWindow::StateClose);
            }
            break;
    }
}

void RuvoLinkCodeWindow::StateClose() {
    if (m_runner.IsFirstFrameOfState()) {
        // Wiped on every way out, including those where the digits are already gone. The text
        // stays until the closing animation ends, and only then does the window count as idle.
        m_code.Wipe();
        ui::PlayLayerFrom(m_layer.get(), "out");
        kCloseSound.Play();
    }
    if (ui::HasLayerReached(m_layer.get(), "out_end")) {
        if (m_layer)
            m_layer->Stop(false);
        m_text.SetText({});
        m_runner.ChangeState(&RuvoLinkCodeWindow::StateIdle);
    }
}
