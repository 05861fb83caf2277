#pragma once

#include <array>
#include <span>
#include <string_view>

#include "qz2d/types.h"

/// Numbers shown as a row of clips, one for each digit. The clip names start with the most significant digit and
/// their count is the number of digits; a value that does not fit is clamped.
namespace GraphicUtility {

using DigitClipNames = std::span<const char* const>;
using DigitTextureNames = std::span<const char* const, 10>;

/// Returns how many of the clips were found. Leading zeros are hidden unless they are kept.
int SetDigitClips(int value, const QZ2D::CMovieClip* parent, DigitClipNames clipNames, DigitTextureNames textureNames,
                  bool keepLeadingZeros);
/// Leading zeros are faded.
void SetFadedDigitClips(int value, const QZ2D::CMovieClip* parent, DigitClipNames clipNames,
                        DigitTextureNames textureNames, int leadingAlphaPercent);
void SetDigitClipsOfLayer(int value, const QZ2D::CLayerBase* layer, DigitClipNames clipNames,
                          DigitTextureNames textureNames, int leadingAlphaPercent);
void SetAdventureDigitClips(int value, const QZ2D::CMovieClip* parent, DigitClipNames clipNames);

/// The digits 0 to 9 of the resident number package, by a format such as "num_score_%d". All zero while the
/// package is not loaded.
std::array<VEM_BITMAP_INFO, 10> GetDigitBitmapInfos(const char* nameFormat);

}  // namespace GraphicUtility
