/*
 * Turns elapsed time into parameter values and part opacities of a Model. The blink, the eased
 * point and the pendulums keep state between calls and want the seconds since the last one. Breath
 * takes a running time instead, and Pose keeps its progress in the model's own part opacities.
 */
#include "host/puppet/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/puppet/model.h"

namespace puppet {

void EyeBlink::Update(Model& model, std::span<const std::string> ids, float seconds) {
    constexpr float kTimes[] = {0, 0.1f, 0.15f, 0.3f};
    constexpr float kOpenness[] = {1, 0, 0, 1};
    constexpr unsigned kShortestPauseMs = 1500, kPauseSpreadMs = 4000;

    m_time += seconds;
    // While m_time is negative, FindKeySpan gives the first key twice, so the eyes are set to 1
    // throughout the pause too.
    const KeySpan span = FindKeySpan(kTimes, m_time);
    for (const std::string& id : ids)
        model.SetParameter(id, std::lerp(kOpenness[span.first], kOpenness[span.second], span.share));
    // The pause lasts 1.5 to 5.499 seconds. The cast comes before the minus, since negating the
    // unsigned sum would wrap.
    if (m_time >= std::end(kTimes)[-1])
        m_time = -static_cast<float>(kShortestPauseMs + m_random() % kPauseSpreadMs) / 1000;
}

void Breath::Apply(Model& model, double time) const {
    model.AddParameter(id, offset + peak * static_cast<float>(std::sin(2 * std::numbers::pi * time / cycle)), weight);
}

void TargetPoint::Update(float seconds) {
    constexpr float kResponseSeconds = 0.15f;
    // The share follows the elapsed time, so two short frames move the point as far as one of
    // their total length.
    const float share = 1 - std::exp(-seconds / kResponseSeconds);
    x = std::lerp(x, targetX, share);
    y = std::lerp(y, targetY, share);
}

void Physics::Evaluate(Model& model, float seconds) {
    constexpr float kLongestStep = 1.0f / 240;
    seconds = std::clamp(seconds, 0.0f, 1.0f);
    // 0.01 seconds give ceil(2.4) = 3 steps. Zero seconds give none, and the loop that divides by
    // steps is skipped.
    const int steps = static_cast<int>(std::ceil(seconds / kLongestStep));
    for (Pendulum& pendulum : pendulums) {
        float anchor = 0;
        for (const Link& input : pendulum.inputs)
            anchor += model.GetParameter(input.id) * input.weight;
        float position = pendulum.position.value_or(anchor);
        const float rate = 2 * std::numbers::pi_v<float> * pendulum.frequency;
        for (int i = 0; i < steps; ++i) {
            const float step = seconds / static_cast<float>(steps);
            // The position below uses the speed just changed; with the old speed the swing would
            // gain energy.
            pendulum.speed += (rate * (anchor - position) - 2 * pendulum.damping * pendulum.speed) * rate * step;
            // The string has length 1.
            position = std::clamp(position + pendulum.speed * step, anchor - 1, anchor + 1);
        }
        pendulum.position = position;
        for (const Link& output : pendulum.outputs)
            model.SetParameter(output.id, std::asin(std::clamp(position - anchor, -1.0f, 1.0f)) * output.weight);
    }
}

void Pose::Update(Model& model, float seconds) const {
    // With a fadeTime of 0.5, a frame of 0.1 seconds moves each opacity by 0.2.
    const float step = fadeTime > 0 ? seconds / fadeTime : 1;
    for (const std::vector<std::string>& group : groups) {
        auto shown = std::ranges::find_if(group, [&](const std::string& id) { return model.GetParameter(id) > 0.5f; });
        if (shown == group.end())
            shown = group.begin();
        for (auto part = group.begin(); part != group.end(); ++part) {
            const float opacity = model.GetPartOpacity(*part) + (part == shown ? step : -step);
            model.SetPartOpacity(*part, std::clamp(opacity, 0.0f, 1.0f));
        }
    }
}

}  // namespace puppet
