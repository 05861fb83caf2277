/*
 * Turns the chart's events into label jumps, frame tweens and crew calls. A tween is measured once
 * against the layer's labels when it starts; each step then works out its frame from the time and
 * sets it through HoldClipsAt, until the end time drops it. The label jumps and crew actions take
 * effect at once and keep nothing.
 */
#include "game/view/background/layer_motions.h"

#include <algorithm>
#include <cmath>

#include "game/view/background/layer_callbacks.h"
#include "live2d/crew/crew_component_base.h"
#include "qz2d/layers/layer.h"

namespace Game {

void JumpLabelGroup(const QZ2D::CLayer& layer, std::span<const BackgroundLabelGroup> groups, std::uint32_t group,
                    std::uint32_t label) {
    if (group >= groups.size() || label >= groups[group].labels.size())
        return;
    for (const std::string& clip : groups[group].clips)
        PlayClipsFrom(layer, clip, groups[group].labels[label]);
}

bool IsInClearSection(const QZ2D::CMovieClip& clip) {
    // With "clear" at 40 and "normal" at 90 the section is frames 40 to 89; with "normal" at 0 and
    // "clear" at 100 it is everything from 100 on. Equal frames, as when both labels are missing,
    // give false.
    const std::uint32_t clear = clip.GetLabelFrame("clear");
    const std::uint32_t normal = clip.GetLabelFrame("normal");
    const std::uint32_t frame = clip.GetCurrentFrame();
    return (normal < clear && frame >= clear) || (clear < normal && clear <= frame && frame < normal);
}

void FrameTweens::Start(const QZ2D::CLayer& layer, std::span<const BackgroundFrameTween> tweens,
                        const ExmcParamEventInfo& move) {
    if (move.entry >= tweens.size())
        return;
    const BackgroundFrameTween& tween = tweens[move.entry];
    const QZ2D::CMovieClip* clip = layer.GetMovieClip(tween.clip);
    if (!clip)
        return;
    // The frames are unsigned, so they become floats before the subtraction: from 30 to 10 gives
    // -20 and does not wrap.
    const float span =
        static_cast<float>(clip->GetLabelFrame(tween.to)) - static_cast<float>(clip->GetLabelFrame(tween.from));
    // The layer is kept as a bare pointer, so it must outlive the tween or Clear must come first.
    m_running.push_back({&layer, tween.clip, span, move});
}

void FrameTweens::Step(float time) {
    std::erase_if(m_running, [time](const Running& tween) {
        const ExmcParamEventInfo& move = tween.move;
        const bool over = time >= move.end;
        // The end is tested first, so a move whose start equals its end never divides by zero.
        // With a span of 60, times 2 to 4 and values 0 to 1, time 3 gives a share of 0.5 and frame
        // 30.
        const float share = over ? 1 : time <= move.start ? 0 : (time - move.start) / (move.end - move.start);
        // Also runs on the last step, so the clip rests on its end value even if the time jumped
        // past the end.
        HoldClipsAt(*tween.layer, tween.clip, tween.span * std::lerp(move.startValue, move.endValue, share));
        return over;
    });
}

void ApplyCrewAction(CCrewComponentBase& crew, const CrewAction& action) {
    if (action.visible)
        crew.SetVisible(*action.visible);
    if (action.reaction) {
        switch (*action.reaction) {
            case CrewReaction::In: crew.PlayIn(); break;
            case CrewReaction::Idle: crew.PlayIdle(); break;
            case CrewReaction::Ok: crew.PlayOk(); break;
            case CrewReaction::Out: crew.PlayOut(); break;
            case CrewReaction::Good: crew.PlayGood(); break;
            case CrewReaction::Bad: crew.PlayBad(); break;
            case CrewReaction::VeryGood: crew.PlayVeryGood(); break;
        }
    }
    if (action.stopBlinking)
        crew.SetEyeBlink(false);
    if (action.scaleX)
        crew.SetScaleXY(*action.scaleX, 1);
    if (!action.motions.empty())
        crew.PlayMotions(action.motions, action.loop);
    // Applied after scaleX, so with both set the placement's scale is the last one sent.
    if (action.placement) {
        crew.SetScale(action.placement->scale);
        crew.SetPosition(action.placement->x, action.placement->y);
    }
    if (action.drawPriority)
        crew.SetPriority(*action.drawPriority);
}

}  // namespace Game
