#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/base_scene.h"
#include "platform/state_machine.h"
#include "scene/card_entry/common/entry_sounds.h"
#include "scene/card_entry/common/service_waits.h"
#include "scene/card_entry/work/card_entry_work.h"

/// What the child scenes of card entry share: the work, a state machine, the states that end the scene, and the
/// error window. A child ends with 0 to go on, or 1 for a failure that it has shown.
template <class Scene>
class CCardEntryChildScene : public CBaseScene {
protected:
    using State = void (Scene::*)();

    /// Keeps the work, the card-entry scene's, and starts the state; false without a work.
    bool AttachWork(const framework::SceneValue& param, State first) {
        CBaseScene::OnAttach();
        m_work = param.As<CCardEntryWork>();
        if (!m_work)
            return false;
        // Its waits for the service and the card manager are times.
        m_runner.CountRefreshes();
        m_runner.Start(static_cast<Scene*>(this), first);
        return true;
    }
    /// The packages belong to the card-entry scene.
    void OnDetach() override { CBaseScene::OnDetach(false); }
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override {
        CBaseScene::OnUpdate(childReturned, result);
        m_runner.Update();
        if (m_work)
            m_work->Update();
    }
    void OnDraw() override {
        if (m_work)
            m_work->Draw();
    }
    /// The first frame is ready when the scene attaches.
    void RunFirstFrame() {
        OnUpdate(false, {});
        OnDraw();
    }

    /// The error window with its text, which follows the window that closes now.
    void SetErrorText(std::string_view decoratedText) { m_work->error.SetDecoratedText(decoratedText); }
    void FollowWithError(std::string_view decoratedText) {
        SetErrorText(decoratedText);
        m_runner.SetFollowUpState(&CCardEntryChildScene::StateFuncError);
    }

    enum class ErrorStep { Opening, Reading, Closing };
    void StateFuncError();
    /// The backdrop leaves, and the scene returns 0 once its countdown is at rest.
    void StateFuncEnd() {
        if (m_runner.IsFirstFrameOfState())
            m_work->background.Close();
        else if (m_work->background.IsCountdownAtRest())
            Return(framework::SceneValue(0));
    }
    void StateFuncReturnError() { Return(framework::SceneValue(1)); }
    void StateFuncReturnOk() { Return(framework::SceneValue(0)); }

    std::shared_ptr<CCardEntryWork> m_work;
    StateFuncRunner<Scene> m_runner;
};

/// START, or three seconds in the step.
bool WaitStartOrTimeout(std::uint32_t framesInStep);

namespace scene {

/// Whether the cabinet counts down: only in game mode.
bool IsCountdownMode();

}  // namespace scene

template <class Scene>
void CCardEntryChildScene<Scene>::StateFuncError() {
    CardEntryComponent::CCardEntryError& error = m_work->error;
    switch (m_runner.template GetStep<ErrorStep>()) {
        case ErrorStep::Opening:
            if (m_runner.IsFirstFrameOfStep()) {
                error.Open();
                scene::EntrySound::kWindowOpen.Play();
            } else if (error.IsShown()) {
                m_runner.ChangeStep(ErrorStep::Reading);
            }
            break;
        case ErrorStep::Reading:
            if (WaitStartOrTimeout(m_runner.GetFramesInStep()))
                m_runner.ChangeStep(ErrorStep::Closing);
            break;
        case ErrorStep::Closing:
            if (m_runner.IsFirstFrameOfStep()) {
                error.Close();
                scene::EntrySound::kWindowClose.Play();
            } else if (error.IsClosed()) {
                m_runner.ChangeState(&CCardEntryChildScene::StateFuncReturnError);
            }
            break;
    }
}

/// START on, the six others off.
void LightStartLampOnly();

namespace scene {

/// All seven off.
void TurnButtonLampsOff();
/// START since the last frame.
bool IsStartPressed();
/// The service took the PIN: the player counts as entered, the card stays in the reader, and the cabinet says so with
/// the guide to go on, the success sound and the voice.
void CelebratePinAccepted(CardEntryComponent::CCardEntryBG& background, EntryVoice voice);

}  // namespace scene
