#pragma once

#include <span>
#include <string_view>

#include "qz2d/types.h"

namespace qz2d {

inline constexpr int kNameCharacterCount = 8;

}  // namespace qz2d

/// Shows a player's name with one picture on each of eight clips. What is neither a capital letter, a digit nor one
/// of "!#$&*-.?" shows as a blank.
void SetNameCharacters(const QZ2D::CLayerBase* layer, std::span<const char* const, qz2d::kNameCharacterCount> clipNames,
                       std::string_view name, const QZ2D::ColorF& color);
