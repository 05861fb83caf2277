#pragma once

#include <cstdint>
#include <optional>

namespace Game {

/// The gauge that a megamix player charges by playing and spends to raise the stakes of a turn.
class MegamixKastroGauge {
public:
    static constexpr float kFull = 40000.0f;
    static constexpr int kLevelCost[] = {0, 10000, 25000, 40000};
    static constexpr int kHighestLevel = 3;

    /// Adds amount × rate, within 0 and full.
    void AddCharge(float amount);
    /// Sets the value within 0 and full.
    void SetValue(float value);
    /// At least one level is ready.
    bool IsCharged() const;
    /// Spends the highest level that the value pays for; with `empty` nothing is left whatever the level.
    std::optional<int> TakeLevel(bool empty);

    float GetValue() const { return m_value; }
    float GetRate() const { return m_rate; }
    void SetRate(float rate) { m_rate = rate; }

private:
    float m_value = 0.0f;
    float m_rate = 1.0f;
};

}  // namespace Game
