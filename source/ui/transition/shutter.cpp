/*
 * Moves the shutter through Open, Closing, Closed, Opening and back to Open by playing labels of
 * one layer. The requests only start a movement, and Update finishes it when the layer has passed
 * the label that ends it. The states move on without a layer too, so callers can wait on them
 * either way. PlayIn, PlayOut, ShowClosed and Abort do nothing before Initialize.
 */
#include "ui/transition/shutter.h"

#include "host/zel/log.h"
#include "platform/diagnostics/shutter_log.h"
#include "qz2d/layers/layer_utility.h"
#include "sound/ctrl_sound.h"
#include "ui/transition/stage_loading.h"
#include "ui/transition/transition_log.h"

namespace {

constexpr int kShutterPackage = 101;
constexpr int kCloseSound = 3;
constexpr int kOpenSound = 2;

}  // namespace

bool CShutter::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    m_layer.reset(GraphicUtility::CreateLayerById(kShutterPackage, "shutter_default", priority));
    if (m_layer)
        m_layer->SetEffectFilter(QZ2D::kSmoothFilter);
    else
        zel_log_warning("CShutter", "no layout: scenes change without it");
    // Also sets the state to Open, from which on requests are accepted.
    Hide();
    return true;
}

void CShutter::Release() {
    m_layer.reset();
    m_state = State::Uninitialized;
    m_pendingIn = false;
    ShutterLog::CloseShutterLog();
}

void CShutter::SetPriority(QZ2D::Priority priority) {
    m_priority = priority;
    if (m_layer)
        m_layer->SetPlayerPriority(priority);
}

void CShutter::SetScreen(unsigned group) {
    if (m_layer)
        m_layer->SetGroup(group);
}

void CShutter::PlayIn(bool withSound, bool force) {
    if (m_state == State::Uninitialized)
        return;
    // Stored before any return, because a closing that is put off takes its sound setting from
    // here.
    m_withSound = withSound;
    // While it opens, an unforced call only leaves this note and returns below; Update then closes
    // the shutter. While closing or closed, nothing is left to do.
    m_pendingIn = !force && m_state == State::Opening;
    if (!force && !IsOpen())
        return;
    if (withSound) {
        CtrlSound::Play(Sound::Bank::TransitionIn, kCloseSound);
        CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, /*loop=*/true);
        // A scene that stops all sounds on leaving would otherwise silence the hum under the
        // closed shutter.
        CtrlSound::KeepThroughStopAll(Sound::Bank::Loop, Sound::kWaitingHum, true);
    }
    PlayFrom("in", State::Closing);
    ui::OpenTransitionLog();
}

void CShutter::ShowClosed() {
    if (m_state == State::Uninitialized)
        return;
    m_pendingIn = m_withSound = false;
    PlayFrom("loop", State::Closed);
    ui::OpenTransitionLog();
}

void CShutter::PlayOut(bool withSound, bool force) {
    if (m_state == State::Uninitialized)
        return;
    // A closing put off during the opening is cancelled by a second PlayOut, so the shutter ends
    // open.
    if (force || !IsClosed())
        m_pendingIn = false;
    m_withSound = withSound;
    PlayFrom("out", State::Opening);
    if (withSound)
        CtrlSound::Play(Sound::Bank::TransitionOut, kOpenSound);
    ShutterLog::CloseShutterLog();
}

// Ends in Open and not Uninitialized, so later requests still work.
void CShutter::Abort() {
    if (m_state == State::Uninitialized)
        return;
    m_pendingIn = false;
    StopClosedLoop();
    Hide();
    ShutterLog::CloseShutterLog();
}

void CShutter::Update() {
    if (m_state == State::Closing && HasReached("loop")) {
        m_state = State::Closed;
    } else if (m_state == State::Opening && HasReached("out_end")) {
        // The hum lasts through the whole opening and ends only here.
        StopClosedLoop();
        // Has to be forced: the state is still Opening, and an unforced call would be put off
        // again.
        if (m_pendingIn)
            PlayIn(m_withSound, /*force=*/true);
        else
            Hide();
    }
}

void CShutter::StopClosedLoop() {
    CtrlSound::KeepThroughStopAll(Sound::Bank::Loop, Sound::kWaitingHum, false);
    CtrlSound::Stop(Sound::Bank::Loop, Sound::kWaitingHum);
}

// The state is set before the test for the layer, so it changes without a layout as well.
void CShutter::PlayFrom(std::string_view label, State state) {
    m_state = state;
    if (!m_layer)
        return;
    m_layer->SetFrameLabel(label, /*withChildren=*/true, /*play=*/true);
    m_layer->Play(/*show=*/true);
}

void CShutter::Hide() {
    m_state = State::Open;
    if (m_layer)
        m_layer->Stop(/*show=*/false);
}

/// Without its layout the shutter moves in no time, so that no scene waits for it for ever.
bool CShutter::HasReached(std::string_view label) const {
    return !m_layer || m_layer->IsPastLabel(label);
}

namespace ui {

CShutter& GetShutter() {
    static CShutter shutter;
    return shutter;
}

}  // namespace ui

// Reset also drops a stage preload, and Abort leaves the shutter ready for use, which Release
// would not.
void ResetSceneTransitions() {
    ui::GetStageLoading().Reset();
    ui::GetShutter().Abort();
}
