#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Game::Field {

/// A tilt below this counts as none.
inline constexpr float kTiltEpsilon = 1.0f / 127;
/// How much further the lane leans outside the normal mode.
inline constexpr float kBiggerTilt = 2.375f;

inline float MoveToward(float value, float goal, float largestStep) {
    return value + std::clamp(goal - value, -largestStep, largestStep);
}

/// Makes the lane's angle of the tilt that the lasers ask for, by the chart's tilt mode.
class TiltController {
public:
    enum Mode : std::int32_t { kNormal = 0, kBigger = 1, kKeep = 2 };

    /// Any other number changes nothing.
    void SetTiltMode(std::int32_t mode) {
        if (mode == kBigger || mode == kKeep || (mode == kNormal && !IsNormal())) {
            m_state = mode == kBigger ? State::Bigger : mode == kKeep ? State::Keep : State::Return;
            m_keptSide = 0;
        }
    }

    /// False until the lane is back from another mode.
    bool IsNormal() const { return m_state == State::Follow; }

    /// Both angles are in degrees.
    float Step(float asked, float elapsedMs) {
        const float step = kDegreesPerMs * elapsedMs;
        switch (m_state) {
            case State::Follow: m_angle = asked; break;
            case State::Bigger: m_angle = MoveToward(m_angle, kBiggerTilt * asked, step); break;
            case State::Return:
                m_angle = MoveToward(m_angle, asked, step);
                if (std::abs(m_angle - asked) < kTiltEpsilon)
                    m_state = State::Follow;
                break;
            case State::Keep:
                if (m_keptSide == 0 && std::abs(asked) > kTiltEpsilon)
                    m_keptSide = std::copysign(1.0f, asked);
                if ((kBiggerTilt * asked - m_angle) * m_keptSide > 0)
                    m_angle = MoveToward(m_angle, kBiggerTilt * asked, step);
                break;
        }
        return m_angle;
    }

private:
    enum class State { Follow, Return, Bigger, Keep };
    static constexpr float kDegreesPerMs = 0.09f;

    State m_state = State::Follow;
    float m_keptSide = 0;  ///< the only way that a kept tilt may still move; 0 until it first leans
    float m_angle = 0;
};

}  // namespace Game::Field
