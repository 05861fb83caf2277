/*
 * Keeps a charge between 0 and full, scaled by a rate as it comes in, and turns it into a level
 * from 1 to 3 when it is taken.
 */
#include "game/world/megamix/kastro_gauge.h"

#include <algorithm>

namespace Game {
namespace {

constexpr int kFullValue = 40000;
constexpr int kSecondLevelFrom = 25000;

}  // namespace

void MegamixKastroGauge::AddCharge(float amount) {
    SetValue(m_value + amount * m_rate);
}

void MegamixKastroGauge::SetValue(float value) {
    m_value = std::clamp(value, 0.0f, kFull);
}

bool MegamixKastroGauge::IsCharged() const {
    return static_cast<int>(m_value) >= kLevelCost[1];
}

std::optional<int> MegamixKastroGauge::TakeLevel(bool empty) {
    const int value = static_cast<int>(m_value);
    if (value < kLevelCost[1])
        return std::nullopt;
    // A value of 30000 gives level 2 and leaves 5000; level 3 needs exactly the full value, which
    // the clamp in SetValue lets a charge reach.
    const int level = value == kFullValue ? 3 : value < kSecondLevelFrom ? 1 : 2;
    m_value = empty ? 0.0f : std::max(m_value - static_cast<float>(kLevelCost[level]), 0.0f);
    return level;
}

}  // namespace Game
