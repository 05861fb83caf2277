/*
 * Runs the screen on which a new player types a name, then hands the name to the service. OnUpdate
 * steps the state runner: StateFuncMain feeds knobs and buttons to the panel until it goes idle,
 * StateFuncSaveName stores the name and waits for the reply, and StateFuncEnd or StateFuncError
 * returns 0 or 1. The warning and error windows belong to m_work, which comes in with the scene's
 * parameter, and a state that uses one waits for it to close before going on.
 */
#include "scene/card_entry/name_entry/name_entry_scene.h"

#include <algorithm>

#include "assets/sound/sound_control.h"
#include "gamedata/player/player_info.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/text/localized_text.h"
#include "io/input.h"
#include "io/lamps.h"
#include "network/service/player_requests.h"
#include "platform/diagnostics/crash_report.h"
#include "scene/card_entry/common/card_manager_call.h"
#include "scene/card_entry/common/service_waits.h"
#include "scene/card_entry/work/card_entry_work.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"

namespace {

constexpr std::uint32_t kNameSeconds = 90;
/// In refreshes of the display, as the wait for the service.
constexpr std::uint32_t kWaitWindowRefresh = 60;
constexpr std::uint32_t kEndFrames = 6;
constexpr std::uint32_t kErrorFrames = 240;
constexpr int kEntryVoice = 7;

constexpr ui::SoundCue kOpenSound = WidgetSound::kWindowOpen;
constexpr ui::SoundCue kErrorSound{Sound::Bank::System, 3};
constexpr ui::SoundCue kErrorOpenSound{Sound::Bank::System, 90};
constexpr ui::SoundCue kErrorCloseSound{Sound::Bank::System, 94};

}  // namespace

CNameEntryScene::CNameEntryScene() = default;
CNameEntryScene::~CNameEntryScene() = default;

bool CNameEntryScene::OnAttach(const framework::SceneValue& param) {
    static std::uint32_t attachCount = 0;
    CrashReportPrintf("CNameEntryScene::OnAttach %u", attachCount++);
    CBaseScene::OnAttach();
    m_work = param.As<CCardEntryWork>();
    // No panel has been made at this point, so OnDetach has to allow for a scene without one.
    if (!m_work)
        return false;
    m_work->background.Open();
    m_panel = std::make_unique<NameEntryComponent>();
    m_panel->Create();
    // Its wait for the service is a time.
    m_runner.CountRefreshes();
    m_runner.Start(this, &CNameEntryScene::StateFuncMain);
    StartMainPhase();
    // The first frame runs inside the attach, so the panel has its name and has been told to open
    // before the first draw.
    OnUpdate(false, {});
    OnDraw();
    return true;
}

void CNameEntryScene::OnDetach() {
    if (m_panel)
        m_panel->Release();
    m_panel.reset();
    m_work.reset();
    // The packages belong to the card-entry scene.
    CBaseScene::OnDetach(false);
    CrashReportPrintf("CNameEntryScene::OnDetach");
}

void CNameEntryScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseScene::OnUpdate(childReturned, result);
    if (m_work)
        m_work->Update();
    m_runner.Update();
}

void CNameEntryScene::OnDraw() {
    if (m_work)
        m_work->Draw();
}

void CNameEntryScene::StateFuncMain() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (m_runner.IsFirstFrameOfStep()) {
        m_panel->SetName(gamedata::GetPlayerInfo().name.c_str());
        m_panel->Open();
        if (gamedata::IsNormalOperation() && overlay) {
            overlay->SetTime(kNameSeconds, true);
            overlay->SetTimeLeft(kNameSeconds);
        }
        kOpenSound.Play();
        CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_02_entry, kEntryVoice);
    }
    // Running out of time takes the entry as it stands. Finish is called in each frame from then
    // on, and the state still leaves through the idle test below.
    if (overlay && overlay->IsTimeUp())
        m_panel->Finish();

    IOUtility::ButtonLamps& lamps = IOUtility::GetButtonLamps();
    // The lamps are set anew in each frame, so they go dark as soon as the panel leaves its loop.
    lamps.SetAll(IOUtility::LampMode::Off);
    if (m_panel->IsInLoop()) {
        for (const qzio::Button button : {qzio::Button::Start, qzio::Button::FxL, qzio::Button::FxR})
            lamps[button] = IOUtility::LampMode::On;
    }
    // The two knobs add up: turning both by 3 gives the panel 6, and opposite turns cancel out.
    m_panel->knob = IOUtility::GetKnobDelta(IO::Knob::Right) + IOUtility::GetKnobDelta(IO::Knob::Left);
    m_panel->back = IOUtility::IsAnyFxTriggered();
    m_panel->decide = IsStartTriggered();
    m_panel->Update();
    m_panel->UpdateDisplay();

    // The first frame is left out, since the panel has only just been told to open and an idle
    // report then would end the entry at once.
    if (m_panel->IsIdle() && !m_runner.IsFirstFrameOfStep()) {
        if (gamedata::IsNormalOperation() && overlay) {
            overlay->SetTime(0, false);
            overlay->SetTimeLeft(0);
            overlay->HoldTimer();
        }
        m_runner.ChangeState(&CNameEntryScene::StateFuncSaveName);
    }
}

void CNameEntryScene::StateFuncSaveName() {
    enum class Step { Send, Waiting, Closing };
    auto& warning = m_work->warning;
    switch (m_runner.GetStep<Step>()) {
        case Step::Send: {
            const std::string_view name = m_panel->record.GetName();
            // Cut to the size of the profile's field. The request below sends this stored copy, so
            // the service gets the same name as the profile.
            gamedata::GetPlayerInfo().name.assign(name.substr(0, std::min(name.size(), PlayerInfo::kMaxNameBytes)));
            OrbinetSetRequestGameNew(gamedata::GetPlayerInfo().name);
            m_runner.ChangeStep(Step::Waiting);
            break;
        }
        case Step::Waiting: {
            const auto& request = network::GetServiceRequest<COrbServGameNew>();
            // Success is tested before the time limit, so a reply that arrives in the last refresh
            // still counts. A request that has stopped pending without success is an error at
            // once, without waiting for the limit.
            if (request.HasSucceeded()) {
                m_followUp = &CNameEntryScene::StateFuncEnd;
            } else if (!request.IsPending() || m_runner.GetRefreshesInStep() >= scene::kServiceWaitRefreshes) {
                m_followUp = &CNameEntryScene::StateFuncError;
            } else {
                // The notice appears only when the reply takes 60 refreshes; a quicker one passes
                // without it.
                if (m_runner.IsStepAtRefresh(kWaitWindowRefresh))
                    warning.SetDecoratedText(GetLocalizedText(gamedata::TextId::PleaseWait)), warning.Open();
                break;
            }
            m_runner.ChangeStep(Step::Closing);
            break;
        }
        // Waits while the window reports neither shown nor closed. The follow-up state is entered
        // only after it has closed, so the error window does not open over the warning.
        case Step::Closing:
            if (warning.IsShown())
                warning.Close();
            else if (warning.IsClosed())
                m_runner.ChangeState(m_followUp);
            break;
    }
}

void CNameEntryScene::StateFuncEnd() {
    if (m_runner.GetFramesInState() >= kEndFrames)
        Return(0);
}

void CNameEntryScene::StateFuncError() {
    enum class Step { Opening, Shown };
    auto& error = m_work->error;
    if (m_runner.IsFirstFrameOfStep() && m_runner.GetStep<Step>() == Step::Opening) {
        kErrorSound.Play();
        error.SetDecoratedText(GetLocalizedText(scene::GetCallFailureText()));
        error.Open();
        kErrorOpenSound.Play();
        m_runner.ChangeStep(Step::Shown);
        return;
    }
    // Closes on START or after 240 frames. The frame count in the branch below keeps a window that
    // has not begun to open from being taken for one already closed.
    if (error.IsShown()) {
        if (IsStartTriggered() || m_runner.GetFramesInStep() >= kErrorFrames) {
            error.Close();
            kErrorCloseSound.Play();
        }
    } else if (error.IsClosed() && m_runner.GetFramesInStep() > 1) {
        Return(1);
    }
}
