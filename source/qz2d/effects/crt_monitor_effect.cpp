/*
 * Draws a picture as a curved, striped monitor whose interference comes in random bursts. Update
 * replaces the current Glitch once its period is over, works out the frame's shifts and noise from
 * its age, and then ages it; ApplyShader copies these and the monitor's settings into the first
 * six constant registers. The shader also gets the clock, so its noise and scan lines move on even
 * at speed 0.
 */
#include "qz2d/effects/crt_monitor_effect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/zel/time.h"
#include "platform/math/random.h"

namespace Graphics {
namespace {

constexpr gfx::Vec4 kRollBarWidthAndSpeed = {20, 100};
constexpr gfx::Vec4 kScreenSize = {1080, 1920};

// Bends the coordinates first and paints black what falls outside the picture: at distortion 0.2,
// the middle of the right edge moves to 0.5 / 0.9 = 0.556 from the centre, beyond 0.5. The wave,
// drift and line jitter come after that test, and fract wraps them round instead of leaving gaps.
// Noise replaces whole lines of 500, as the choice hashes only the line and the time. Scan lines
// dim to 0.75 at the lowest.
constexpr std::string_view kShader = R"(
float Random(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float Random(float s) { return Random(vec2(s)); }
void main() {
    float time = pc[3].y;
    float fromCentre = length(vTexCoord - 0.5);
    vec2 bent = (vTexCoord - 0.5) / (1.0 - fromCentre * pc[5].x);
    if (max(abs(bent.x), abs(bent.y)) > 0.5) {
        oColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    vec2 q = bent + 0.5;
    q.x += sin(q.y * pc[1].x + pc[1].z) * pc[1].y;
    q += pc[0].yz;
    q.x += (Random(floor(q.y * 500.0) + time) - 0.5) * pc[0].x;
    q = fract(q);

    vec4 color = vec4(texture(s0, q).r, texture(s0, q - vec2(0.002, 0.0)).g, texture(s0, q - vec2(0.004, 0.0)).b,
                      texture(s0, q - vec2(0.003, 0.0)).a);
    if (Random(Random(floor(q.y * 500.0) + time) - 0.5 + time) < pc[0].w) {
        vec2 seed = bent + vec2(123.0 + time, 0.0);
        color = vec4(Random(seed), Random(seed + vec2(0.0, 1.0)), Random(seed + vec2(0.0, 2.0)), 1.0);
    }

    float stripe = fract(vTexCoord.x * pc[4].x / 3.0);
    color.rgb *= vec3(stripe > 0.3333, stripe < 0.3333 || stripe > 0.6666, stripe < 0.6666);
    float scanLine = 0.5 + clamp(sin(time * 10.0 + bent.y * 500.0) / 2.0 + 1.0, 0.0, 1.0) * 0.5;
    float rollBar = clamp((fract(bent.y + time * pc[2].y) - 1.0 + pc[2].x) / min(pc[2].x, 1.0), 0.0, 1.0);
    color.rgb *= mix(1.0, scanLine, pc[5].z) * mix(1.0, rollBar, pc[5].z) * mix(1.0, 1.0 - fromCentre * 1.3, pc[5].y);
    oColor = color;
})";

// NaN gives 0, since it fails the comparison. Update needs this for a default Glitch, whose first
// decay is 0 / 0.
float Saturate(float value) {
    return value > 0 ? std::min(value, 1.0f) : 0;
}

}  // namespace

// Takes one number for each field named here, in the order written, so reordering them changes
// what a given seed produces. Fields left out start at their defaults, with elapsed at 0. A draw
// of 0.5 gives a period of 0.85 seconds, a base of 0 and a wave frequency capped at 10.
CrtMonitorEffect::Glitch CrtMonitorEffect::Glitch::Random(platform::RandomEngine& random) {
    const auto r = [&random] { return random.Unit(); };
    return {.period = r() * 1.3f + 0.2f,
            .burst = r(),
            .base = Saturate(r() * 0.04f - 0.02f),
            .decayPart = r() * 0.5f,
            .driftX = r() * 2 - 1,
            .driftY = r() * 0.2f - 0.1f,
            .driftOffsetX = (r() - 0.5f) * 0.05f,
            .driftOffsetY = (r() * 0.04f - 0.02f) * 0.05f,
            .waveFrequency = std::min(r() * 30, 10.0f)};
}

// The engine is kept by reference and must outlive the effect.
CrtMonitorEffect::CrtMonitorEffect(gfx::Device& device, int width, int height, platform::RandomEngine& random)
    : SinglePassEffect(device, width, height),
      m_shader(GetSharedPixelShader(device, "CrtMonitorEffect", kShader)),
      m_random(random),
      m_glitch(Glitch::Random(random)) {}

void CrtMonitorEffect::SetParameter(std::string_view name, float value) {
    if (name == "Active") {
        // The value is floored, so 0.9 means off. Only a change from off to on resets the burst;
        // repeating "Active" leaves the current one running.
        const bool wasActive = std::exchange(m_active, !IsNearZero(std::floor(value)));
        if (m_active && !wasActive)
            m_glitch = {};
    } else if (name == "Distortion") {
        m_distortion = value;
    } else if (name == "DarkEdge") {
        m_darkEdge = value;
    } else if (name == "ScanLineStrength") {
        m_scanLineStrength = value;
    } else if (name == "Speed") {
        m_speed = value;
    }
}

void CrtMonitorEffect::Update(float frameSeconds) {
    Glitch& glitch = m_glitch;
    if (glitch.period < glitch.elapsed)
        glitch = Glitch::Random(m_random);
    const float progress = glitch.elapsed / glitch.period;
    // The burst fades linearly over the first decayPart of the period, after which only the base
    // is left. With a burst of 0.8, base 0 and decayPart 0.25, a progress of 0.125 gives (1 - 0.5)
    // * 0.8 = 0.4.
    const float amount = (1 - Saturate(progress / glitch.decayPart)) * glitch.burst + glitch.base;
    glitch.lineJitter = Saturate(amount * 0.5f);
    glitch.noiseThreshold = Saturate(amount * 0.7f);
    glitch.waveAmplitude = Saturate(amount);
    glitch.elapsed += frameSeconds * m_speed;
    glitch.wavePhase += 2 * frameSeconds * m_speed;
    // The base's share grows with progress, so the picture keeps sliding after the burst has
    // faded.
    const float drift = glitch.base * progress * 4 + amount;
    glitch.offsetX = drift * glitch.driftX + glitch.driftOffsetX;
    glitch.offsetY = drift * glitch.driftY + glitch.driftOffsetY;
}

void CrtMonitorEffect::ApplyShader() {
    const Glitch& glitch = m_glitch;
    // The position in the array is the register's number in the shader, pc[0] to pc[5].
    const gfx::Vec4 constants[] = {{glitch.lineJitter, glitch.offsetX, glitch.offsetY, glitch.noiseThreshold},
                                   {glitch.waveFrequency, glitch.waveAmplitude, glitch.wavePhase},
                                   kRollBarWidthAndSpeed,
                                   {0, static_cast<float>(zel_time_tick_msec()) * 0.001f},
                                   kScreenSize,
                                   {m_distortion, m_darkEdge, m_scanLineStrength}};
    m_device.State().pixelShader = m_shader;
    std::ranges::copy(constants, m_device.State().pixelConstants.begin());
}

}  // namespace Graphics
