/*
 * Drives the showing and hiding of one layer through a stored function that RunTransitions calls
 * once a frame until it reports its end. The fades and the label animations are such functions,
 * installed by SetTransition, so nothing moves until the owner's next update. Callbacks may
 * install a new transition or hide the component while one is running; m_generation is how the
 * running loop notices. IsHidden and IsShown stay false while a transition is pending.
 */
#include "scene/sub_monitor/layer_component.h"

#include <algorithm>
#include <string>
#include <utility>

#include "host/zel/log.h"
#include "platform/frame_pacer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/types.h"
#include "sound/ctrl_sound.h"

namespace {

// Dividing a rate in thousandths of a hertz gives frames: 60000 / 6000 = 10 for the common fade,
// and 60000 / 8000 = 7.5, cut to 7, for the quick one.
constexpr int kFadeDivisor = 6000;
constexpr int kQuickFadeDivisor = 8000;
/// More calls than any transition of a layer that is not there would need.
constexpr int kInertCallLimit = 1000;
constexpr char kLogCategory[] = "submonitor";

// The fades come here only while calls < frames, so frames is at least 1 in the division.
float Fraction(int calls, int frames) {
    return std::clamp(static_cast<float>(calls) / static_cast<float>(frames), 0.0f, 1.0f);
}

void Call(const CSubMonitorProcess::CLayerComponent::Callback& callback) {
    if (callback)
        callback();
}

}  // namespace

namespace scene {

int GetPageFadeFrames() {
    return static_cast<int>(GetDisplayRefreshRate().Rate() / kFadeDivisor);
}

int GetQuickPageFadeFrames() {
    return static_cast<int>(GetDisplayRefreshRate().Rate() / kQuickFadeDivisor);
}

void PlaySubMonitorSound(int bank, int index) {
    if (CtrlSound::IsSoundLoaded(bank, index))
        CtrlSound::Play(bank, index);
}

}  // namespace scene

CSubMonitorProcess::CLayerComponent::CLayerComponent(int package, std::string_view symbol, QZ2D::Priority priority) {
    if (const QZ2D::CFileData* loaded = GraphicUtility::RequirePackage(package))
        m_layer.reset(QZ2D::CreateLayer(loaded, symbol, priority));
    if (!m_layer) {
        zel_log_warning(kLogCategory, "no layer \"%s\" of package %d: that part of the sub screen stays empty",
                        std::string(symbol).c_str(), package);
        return;
    }
    m_layer->SetGroup(QZ2D::kSubScreenGroup);
    StopLayer();
}

// The derived part is already destroyed here, so transitions whose callbacks captured it are
// dropped without being called.
CSubMonitorProcess::CLayerComponent::~CLayerComponent() {
    m_transitions.clear();
    if (m_layer)
        StopLayer();
}

void CSubMonitorProcess::CLayerComponent::HideImmediately() {
    StopLayer();
    // Tells a RunTransitions further up the stack that its list has changed. The end callback of
    // the dropped transition does not run.
    ++m_generation;
    m_transitions.clear();
}

void CSubMonitorProcess::CLayerComponent::SetTransition(Transition transition) {
    ++m_generation;
    m_transitions.clear();
    m_transitions.push_back({std::move(transition)});
}

void CSubMonitorProcess::CLayerComponent::StartLayer() {
    // Stands in for the layer's own shown state, so an inert component still reports IsShown after
    // it was started.
    m_inertShown = true;
    if (!m_layer)
        return;
    m_layer->SetFrame(0, true, true);
    m_layer->Play(true);
}

void CSubMonitorProcess::CLayerComponent::StopLayer() {
    m_inertShown = false;
    if (m_layer)
        m_layer->Stop(false);
}

bool CSubMonitorProcess::CLayerComponent::IsHiddenAtHome() const {
    // The qualified call bypasses the virtual one: a page whose IsHidden override returns
    // IsHiddenAtHome would otherwise recurse without end.
    return CLayerComponent::IsHidden() && (!m_layer || m_layer->GetScreenPositionX() == 0);
}

bool CSubMonitorProcess::CLayerComponent::IsHiddenDisplaced() const {
    return CLayerComponent::IsHidden() && m_layer && m_layer->GetScreenPositionX() != 0;
}

bool CSubMonitorProcess::CLayerComponent::IsLayerShown() const {
    return m_layer ? m_layer->IsShown() : m_inertShown;
}

void CSubMonitorProcess::CLayerComponent::RunTransitions() {
    for (std::size_t i = 0; i < m_transitions.size();) {
        Pending& pending = m_transitions[i];
        const int calls = pending.calls++;
        const unsigned generation = m_generation;
        // Works on a copy, because a callback that calls SetTransition clears the list and would
        // destroy the function while it runs. State changed inside the function object is
        // therefore lost between frames; the call count carries the progress.
        Transition transition = pending.transition;
        bool done = transition(*this, calls);
        // Without a layer there is nothing to wait for: the transition runs to its end now, however it counts.
        for (int inertCalls = calls + 1; !m_layer && !done && inertCalls <= kInertCallLimit; ++inertCalls)
            done = transition(*this, inertCalls);
        // Ends an inert transition even if it was still unfinished at the call limit.
        done = done || !m_layer;
        // One that installed another has been replaced already; the new one runs from the next frame.
        if (generation != m_generation)
            return;
        if (done)
            m_transitions.erase(m_transitions.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// A swapped transition keeps its call count and acts on its new holder, since it receives the
// component as an argument.
void CSubMonitorProcess::CLayerComponent::SwapLayerWith(CLayerComponent& other) {
    std::swap(m_layer, other.m_layer);
    std::swap(m_transitions, other.m_transitions);
    std::swap(m_inertShown, other.m_inertShown);
}

void CSubMonitorProcess::CLayerComponent::FadeIn(int frames, Callback onStart, Callback onEnd) {
    SetTransition([frames, onStart = std::move(onStart), onEnd = std::move(onEnd)](CLayerComponent& self, int calls) {
        QZ2D::CLayerBase* layer = self.GetLayer();
        if (calls == 0) {
            self.StartLayer();
            Call(onStart);
        }
        // Tested in the same call as the start, so a fade of 0 frames runs both callbacks at once.
        // With 10 frames the factor goes 0, 0.1 and so on to 0.9, and call 10 sets exactly 1.
        if (calls >= frames) {
            if (layer)
                layer->SetColorMul(1, 1, 1, 1);
            Call(onEnd);
            return true;
        }
        if (layer)
            layer->SetColorMul(Fraction(calls, frames), 1, 1, 1);
        return false;
    });
}

void CSubMonitorProcess::CLayerComponent::FadeOut(int frames, Callback onStart, Callback onEnd) {
    SetTransition([frames, onStart = std::move(onStart), onEnd = std::move(onEnd)](CLayerComponent& self, int calls) {
        QZ2D::CLayerBase* layer = self.GetLayer();
        if (calls == 0)
            Call(onStart);
        if (calls < frames) {
            if (layer)
                layer->SetColorMul(1 - Fraction(calls, frames), 1, 1, 1);
            return false;
        }
        // Stops the layer before onEnd, so the callback can move an already hidden layer. The
        // transition still counts as pending during the callback.
        self.StopLayer();
        Call(onEnd);
        return true;
    });
}

void CSubMonitorProcess::CLayerComponent::PlayInLabels(std::string_view startLabel, std::string_view endLabel,
                                                       Callback onStart, Callback onEnd) {
    // Copies the labels, since the views may not outlive this call while the transition runs over
    // later frames.
    SetTransition([start = std::string(startLabel), end = std::string(endLabel), onStart = std::move(onStart),
                   onEnd = std::move(onEnd)](CLayerComponent& self, int calls) {
        QZ2D::CLayerBase* layer = self.GetLayer();
        if (calls == 0) {
            self.StartLayer();
            // Has to follow StartLayer, which would put the layer back to frame 0.
            if (layer)
                layer->SetFrameLabel(start, false, true);
            Call(onStart);
        }
        if (layer && !layer->IsPastLabel(end))
            return false;
        Call(onEnd);
        return true;
    });
}

void CSubMonitorProcess::CLayerComponent::PlayOutLabels(std::string_view startLabel, std::string_view endLabel,
                                                        Callback onStart, Callback onEnd) {
    SetTransition([start = std::string(startLabel), end = std::string(endLabel), onStart = std::move(onStart),
                   onEnd = std::move(onEnd)](CLayerComponent& self, int calls) {
        QZ2D::CLayerBase* layer = self.GetLayer();
        // The layer is not started here: the animation out begins from the layer as it stands, by
        // a jump to its label.
        if (calls == 0) {
            if (layer)
                layer->SetFrameLabel(start, false, true);
            Call(onStart);
        }
        if (layer && !layer->IsPastLabel(end))
            return false;
        self.StopLayer();
        Call(onEnd);
        return true;
    });
}
