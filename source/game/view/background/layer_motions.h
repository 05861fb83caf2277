#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chart/model/control_events.h"
#include "chart/model/crew_motions.h"
#include "game/view/background/background_set.h"

class CCrewComponentBase;

namespace QZ2D {
class CLayer;
class CMovieClip;
}  // namespace QZ2D

// What the chart does to the layers and crews of a background, shared by its views. Main thread only.
namespace Game {

/// Every clip of the group goes to its label of that index and plays. Indexes outside the lists do nothing.
void JumpLabelGroup(const QZ2D::CLayer& layer, std::span<const BackgroundLabelGroup> groups, std::uint32_t group,
                    std::uint32_t label);

/// Whether the clip plays between its "clear" label and its "normal" one; a missing label lies on frame 0.
bool IsInClearSection(const QZ2D::CMovieClip& clip);

/// Clips that the chart moves from frame to frame between two of their labels.
class FrameTweens {
public:
    /// The frame is the share of the labels' span, counted from frame 0 and not from the first label: layouts are
    /// made for that. A tween that the layer cannot show is not started.
    void Start(const QZ2D::CLayer& layer, std::span<const BackgroundFrameTween> tweens, const ExmcParamEventInfo& move);
    /// Moves the clips, and drops the tweens that have reached their end.
    void Step(float time);
    void Clear() { m_running.clear(); }
    bool IsEmpty() const { return m_running.empty(); }

private:
    struct Running {
        const QZ2D::CLayer* layer;
        std::string clip;
        float span;  ///< in frames
        ExmcParamEventInfo move;
    };

    std::vector<Running> m_running;
};

/// Carries out a chart's crew motion, field by field.
void ApplyCrewAction(CCrewComponentBase& crew, const CrewAction& action);

}  // namespace Game
