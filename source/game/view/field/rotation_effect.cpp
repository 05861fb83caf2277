/*
 * Works out how the field is turned at a given time by a rotation effect. RotationEffectDuration
 * gives an effect's length in seconds from type, tempo and chart length; RotationEffect::At turns
 * a time into progress from 0 to 1 and picks the curves for the type's motion.
 */
#include "game/view/field/rotation_effect.h"

#include <algorithm>
#include <cmath>

namespace Game::Field {
namespace {

constexpr float kSecondsPerMinute = 60;
constexpr float kFullTurn = 360;

enum class Motion { Turn, Spin, Swing };

struct EffectType {
    Motion motion = Motion::Turn;
    float beats = 0;
    bool lengthInTenths = false;
};

EffectType Describe(std::int32_t type) {
    switch (type) {
        case 1: return {Motion::Turn, 7};
        case 2: return {Motion::Turn, 3};
        case 3: return {Motion::Turn, 2};
        case 4: return {Motion::Spin, 12};
        case 5: return {Motion::Swing, 3};
        case 6: return {Motion::Turn, 7, true};
        case 7: return {Motion::Swing, 3, true};
        // An unknown type has 0 beats, so without a length of its own it lasts 0 seconds and At
        // gives nothing.
        default: return {};
    }
}

/// Whole turns at a steady speed, and then a swing that dies away.
struct Revolution {
    float degrees;  ///< that the speed would give over the whole effect
    float settlesFrom;
    float frequency;
    float amplitude;

    float At(float progress) const {
        const float settled = progress - settlesFrom;
        // The jump to the swing does not show, as the steady part ends on whole turns: 1440 * 0.75
        // is 1080 degrees, and 840 * 0.42857143 is 360. The last factor brings the swing to rest
        // at progress 1.
        return settled < 0 ? degrees * progress : std::sin(frequency * settled) * amplitude * (1 - progress);
    }
};
constexpr Revolution kThreeTurns{1440, 0.75f, 17.592918f, 120};
constexpr Revolution kOneTurn{840, 0.42857143f, 7.696902f, 52.499996f};

float Wobble(float p) {
    // Fades in over the first twentieth and is 0 at both ends.
    return std::cos(9.424778f * p * p) * 30 * std::min(20 * p, 1.0f) * (1 - p);
}

RotationEffectDetail Swing(float p) {
    return {.angle = std::sin(6.5973444f * p) * 80 * (1 - p),
            .wobble = Wobble(p),
            .spin = kFullTurn * std::min(2 * (1 - 1 / (p + 1)), 3.0f)};
}

RotationEffectDetail Revolve(const Revolution& revolution, float p) {
    // Is 0 at both ends and peaks near 0.99 at a third of the way, where scaleA is almost 3 and
    // scaleB about 1.1.
    const float swell = (p - 1) * (p - 1) * p * 6.6999998f;
    return {.angle = revolution.At(p),
            .wobble = Wobble(p),
            .spin = kFullTurn * std::min(4 - 4 / (p + 1), 3.0f),
            .scaleA = 2 * swell + 1,
            .scaleB = 0.1f * swell + 1};
}

}  // namespace

float RotationEffectDuration(std::int32_t type, float tempo, std::int32_t length) {
    // A chart may stop the tempo at 0.
    if (!(tempo > 0))
        return 0;
    const EffectType described = Describe(type);
    if (length == 0)
        return kSecondsPerMinute * described.beats / tempo;
    // At tempo 120 a length of 4 lasts 2 seconds; for the types counted in tenths it takes 40.
    return (described.lengthInTenths ? kSecondsPerMinute / 10 : kSecondsPerMinute) / tempo * static_cast<float>(length);
}

std::optional<RotationEffectDetail> RotationEffect::At(float time) const {
    const float elapsed = time - start;
    if (elapsed < 0 || elapsed > duration || !(duration > 0))
        return std::nullopt;
    const float progress = elapsed / duration;
    const Motion motion = Describe(type).motion;
    RotationEffectDetail detail =
        motion == Motion::Swing ? Swing(progress) : Revolve(motion == Motion::Spin ? kThreeTurns : kOneTurn, progress);
    // The direction applies to the angles only; the scales stay as they are.
    detail.angle *= direction;
    detail.wobble *= direction;
    detail.spin *= direction;
    return detail;
}

}  // namespace Game::Field
