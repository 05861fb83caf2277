/*
 * Writes a number onto five clips, one for each decimal place, from the highest down.
 */
#include "ui/labels/place_digits.h"

#include <algorithm>
#include <array>
#include <string>

#include "qz2d/layers/layer_utility.h"
#include "ui/component/menu_component.h"

namespace ui {

namespace {

constexpr int kLargest = 99999;
constexpr int kFirstPlace = 10000;
constexpr std::array<std::string_view, 5> kPlaces = {"10000", "01000", "00100", "00010", "00001"};

}  // namespace

void ShowFivePlaces(QZ2D::CLayerBase* layer, std::string_view prefix, std::string_view digitPrefix, int value,
                    std::string_view instead) {
    const int shown = std::clamp(value, 0, kLargest);
    // Must match the order of `kPlaces`: the divisor falls from 10000 to 1 as the names do.
    int divisor = kFirstPlace;
    for (const std::string_view place : kPlaces) {
        const std::string path = std::string(prefix) + std::string(place) + "_usr";
        // For 1234 the digits are 0, 1, 2, 3, 4: at the third place 1234 / 100 is 12, and % 10
        // leaves 2.
        const std::string digit = std::string(digitPrefix) + std::to_string(shown / divisor % 10);
        SetLayerClipTexture(layer, path, instead.empty() ? std::string_view(digit) : instead);
        GraphicUtility::SetClipVisible(layer, path, true);
        divisor /= 10;
    }
}

}  // namespace ui
