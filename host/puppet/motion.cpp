/*
 * Plays keyed curves on a model's parameters, with cosine fades at both ends. Starting a motion
 * shortens those already playing to their fade-out, so several overlap for a while; Update applies
 * them in starting order, the newest on top. Reserve only guards priorities: Start itself does not
 * check them.
 */
#include "host/puppet/motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "host/puppet/model.h"

namespace puppet {
namespace {

float Ease(float share) {
    return 0.5f - 0.5f * std::cos(std::clamp(share, 0.0f, 1.0f) * std::numbers::pi_v<float>);
}

// Past the fade this stays 1, also for the infinite time that an expression has left. A length of
// 0 means no fade and avoids the division.
float Fade(float seconds, float length) {
    return length > 0 ? Ease(seconds / length) : 1;
}

float Sample(const Motion::Curve& curve, float time) {
    const KeySpan span = FindKeySpan(curve.times, time);
    return std::lerp(curve.values[span.first], curve.values[span.second], curve.smooth ? Ease(span.share) : span.share);
}

void Blend(Model& model, const std::string& id, Motion::Blend blend, float value, float weight) {
    if (blend == Motion::Blend::Add)
        value += model.GetParameter(id);
    else if (blend == Motion::Blend::Multiply)
        value *= model.GetParameter(id);
    model.SetParameter(id, value, weight);
}

}  // namespace

bool MotionManager::Reserve(int priority) {
    if (priority != kForcePriority && priority <= std::max(m_reservePriority, m_currentPriority))
        return false;
    m_reservePriority = priority;
    return true;
}

int MotionManager::Start(std::shared_ptr<const Motion> motion, int priority, EffectIds effects) {
    if (priority == m_reservePriority)
        CancelReservation();
    m_currentPriority = priority;
    // Cut at 4 seconds, a motion with a fadeOut of 0.5 ends at 4.5. The minimum keeps one that is
    // already ending from being prolonged.
    for (Playback& earlier : m_playing)
        earlier.end = std::min(earlier.end, earlier.time + earlier.motion->fadeOut);
    const float end = motion->duration;
    m_playing.push_back({std::move(motion), effects, 0, end});
    return m_nextHandle++;
}

void MotionManager::StopAll() {
    m_playing.clear();
    m_currentPriority = kNoPriority;
}

bool MotionManager::Update(Model& model, float seconds, const std::function<void(const std::string&)>& onEvent) {
    if (m_playing.empty())
        return false;
    for (Playback& playback : m_playing) {
        const float before = std::exchange(playback.time, playback.time + seconds);
        Apply(playback, model);
        const bool ended = playback.time >= playback.end;
        for (const Motion::Event& event : playback.motion->events) {
            // The frame's start counts and its end does not, so an event on the border of two
            // frames fires once. The last frame includes the end, as no later one follows. The
            // callback runs inside the loop over m_playing and must not start or stop motions on
            // this manager.
            if (onEvent && event.time >= before && (ended ? event.time <= playback.end : event.time < playback.time))
                onEvent(event.value);
        }
    }
    std::erase_if(m_playing, [](const Playback& playback) { return playback.time >= playback.end; });
    if (m_playing.empty())
        m_currentPriority = kNoPriority;
    return true;
}

void MotionManager::Apply(const Playback& playback, Model& model) {
    const Motion& motion = *playback.motion;
    const float weight = Fade(playback.time, motion.fadeIn) * Fade(playback.end - playback.time, motion.fadeOut);
    for (const Motion::Curve& curve : motion.curves) {
        const auto ids = curve.id == "EyeBlink"  ? playback.effects.eyeBlink
                         : curve.id == "LipSync" ? playback.effects.lipSync
                                                 : std::span(&curve.id, 1);
        for (const std::string& id : ids)
            Blend(model, id, curve.blend, Sample(curve, playback.time), weight);
    }
}

}  // namespace puppet
