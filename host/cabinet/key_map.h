#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "host/cabinet/cabinet.h"
#include "host/display/keys.h"

// The keys that stand for the cabinet's switches, here and in the game's own keyboard emulation.
namespace cabinet {

inline constexpr int kCoinKey = 'U';

constexpr std::optional<Button> FindButtonOfKey(int key) {
    constexpr std::array<int, kButtonCount> kKeys = {display::vk::kEnter, 'A', 'S', 'D', 'F', 'Z', 'C', 'T', 'Y'};
    const auto found = std::ranges::find(kKeys, key);
    if (found == kKeys.end())
        return std::nullopt;
    return static_cast<Button>(found - kKeys.begin());
}

constexpr std::optional<int> FindTenKeyOfNumPadKey(int key) {
    constexpr int kDigitCount = 10;
    if (key >= display::vk::kNumPad0 && key < display::vk::kNumPad0 + kDigitCount)
        return key - display::vk::kNumPad0;
    if (key == display::vk::kDecimal)
        return kDigitCount;
    if (key == display::vk::kHome)
        return kDigitCount + 1;
    return std::nullopt;
}

}  // namespace cabinet
