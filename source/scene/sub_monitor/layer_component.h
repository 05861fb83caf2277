#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "qz2d/layers/layer.h"
#include "scene/sub_monitor/sub_monitor_process.h"

/// One layer of the sub screen with the transitions that show and hide it. The layer is made paused and hidden in
/// the sub screen's group. A component whose layer cannot be made is inert: it shows nothing, takes no touch, and its
/// transitions end at once, so that the page states never wait for it.
class CSubMonitorProcess::CLayerComponent {
public:
    /// Called with the component that holds it and the number of earlier calls; true when done. It acts on
    /// `component.GetLayer()`, which is null for an inert component.
    using Transition = std::function<bool(CLayerComponent& component, int calls)>;
    using Callback = std::function<void()>;

    CLayerComponent(int package, std::string_view symbol, QZ2D::Priority priority);
    virtual ~CLayerComponent();
    CLayerComponent(const CLayerComponent&) = delete;
    CLayerComponent& operator=(const CLayerComponent&) = delete;

    virtual void Update() { RunTransitions(); }
    virtual void Draw() {}
    virtual void PlayIn() = 0;
    virtual void PlayOut() = 0;
    virtual void HideImmediately();
    virtual bool IsHidden() const { return !HasTransition() && !IsLayerShown(); }
    virtual bool IsShown() const { return !HasTransition() && IsLayerShown(); }
    /// Hidden with its root clip at the left edge of the screen, where a page rests between its showings.
    bool IsHiddenAtHome() const;
    /// Hidden somewhere else: a page that was put aside to come back as it was.
    bool IsHiddenDisplaced() const;

    QZ2D::CLayerBase* GetLayer() const { return m_layer.get(); }
    bool HasTransition() const { return !m_transitions.empty(); }

    /// Replaces whatever transition runs, without its end.
    void SetTransition(Transition transition);
    void FadeIn(int frames, Callback onStart = {}, Callback onEnd = {});
    void FadeOut(int frames, Callback onStart = {}, Callback onEnd = {});
    void PlayInLabels(std::string_view startLabel, std::string_view endLabel, Callback onStart = {},
                      Callback onEnd = {});
    void PlayOutLabels(std::string_view startLabel, std::string_view endLabel, Callback onStart = {},
                       Callback onEnd = {});

    /// Plays from frame 0, shown.
    void StartLayer();
    /// Paused and hidden.
    void StopLayer();
    bool IsLayerShown() const;

protected:
    void RunTransitions();
    /// Hands the layer and its transitions over to another component; the background's two layers change places.
    void SwapLayerWith(CLayerComponent& other);

private:
    struct Pending {
        Transition transition;
        int calls = 0;
    };

    QZ2D::LayerPtr m_layer;
    std::vector<Pending> m_transitions;
    unsigned m_generation = 0;
    bool m_inertShown = false;
};

namespace scene {

/// Where the pages and their texts draw.
inline constexpr QZ2D::Priority kPagePriority = 35;

/// The sub-monitor's common fade: a sixth of a second at the display's rate.
int GetPageFadeFrames();
/// The quicker fade of the pages that a play or a map puts up: an eighth of a second, rounded down.
int GetQuickPageFadeFrames();
/// Plays a sound of a bank from its start, when it is loaded.
void PlaySubMonitorSound(int bank, int index);

}  // namespace scene
