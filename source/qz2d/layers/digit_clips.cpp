/*
 * Splits a number into decimal digits and gives each named clip the texture of its digit. The
 * public setters share WriteDigits and differ in the style they pass for leading zeros: hidden,
 * kept or faded. GetDigitBitmapInfos stands apart and looks up the bitmaps of the ten digits in a
 * package.
 */
#include "qz2d/layers/digit_clips.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/format.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/file_data.h"

using namespace QZ2D;

namespace GraphicUtility {
namespace {

constexpr int kNumberPackage = 324;

int ClampToDigits(int value, std::size_t digits) {
    // The limit grows only until it passes the value, so many digits cannot overflow it. With
    // three digits, 1234 meets the limit 1000 and becomes 999; a negative value leaves the limit
    // at 1 and becomes 0.
    std::int64_t limit = 1;
    for (std::size_t i = 0; i < digits && limit <= value; ++i)
        limit *= 10;
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, limit - 1));
}

/// Gives each clip its digit, then `style` the clip and whether it is a leading zero. Returns how many were found.
int WriteDigits(int value, const CMovieClip* parent, DigitClipNames clipNames, DigitTextureNames textureNames,
                const auto& style) {
    if (!parent)
        return 0;
    int rest = ClampToDigits(value, clipNames.size());
    int found = 0;
    // Goes from the last digit to the first. A missing clip still uses up its digit, so the others
    // keep their places. For 407 on four clips, the digits are 7, 0, 4 and a leading 0; the inner
    // 0 is not leading, as the rest is then 40. The last place is never leading, so 0 still shows
    // one digit.
    for (auto name = clipNames.rbegin(); name != clipNames.rend(); ++name, rest /= 10) {
        CMovieClip* clip = parent->GetChild(*name);
        if (!clip)
            continue;
        clip->SetTextureByName(textureNames[rest % 10]);
        style(*clip, rest == 0 && name != clipNames.rbegin());
        ++found;
    }
    return found;
}

auto FadeLeading(float alpha) {
    return [alpha](CMovieClip& clip, bool leading) {
        // Sets visibility and full alpha again, since the clip may have been hidden or faded for
        // an earlier value.
        clip.SetVisible(true);
        clip.SetColor(leading ? alpha : 1, 1, 1, 1);
    };
}

}  // namespace

int SetDigitClips(int value, const CMovieClip* parent, DigitClipNames clipNames, DigitTextureNames textureNames,
                  bool keepLeadingZeros) {
    return WriteDigits(value, parent, clipNames, textureNames,
                       [&](CMovieClip& clip, bool leading) { clip.SetVisible(keepLeadingZeros || !leading); });
}

void SetFadedDigitClips(int value, const CMovieClip* parent, DigitClipNames clipNames, DigitTextureNames textureNames,
                        int leadingAlphaPercent) {
    WriteDigits(value, parent, clipNames, textureNames, FadeLeading(static_cast<float>(leadingAlphaPercent) * 0.01f));
}

void SetDigitClipsOfLayer(int value, const CLayerBase* layer, DigitClipNames clipNames, DigitTextureNames textureNames,
                          int leadingAlphaPercent) {
    SetFadedDigitClips(value, layer ? &layer->RootClip() : nullptr, clipNames, textureNames, leadingAlphaPercent);
}

void SetAdventureDigitClips(int value, const CMovieClip* parent, DigitClipNames clipNames) {
    static constexpr const char* kTextures[] = {"num_pawadv_0", "num_pawadv_1", "num_pawadv_2", "num_pawadv_3",
                                                "num_pawadv_4", "num_pawadv_5", "num_pawadv_6", "num_pawadv_7",
                                                "num_pawadv_8", "num_pawadv_9"};
    constexpr float kLeadingAlpha = 0.25f;
    WriteDigits(value, parent, clipNames, kTextures, FadeLeading(kLeadingAlpha));
}

std::array<VEM_BITMAP_INFO, 10> GetDigitBitmapInfos(const char* nameFormat) {
    std::array<VEM_BITMAP_INFO, 10> infos{};
    if (const CFileData* package = RequirePackage(kNumberPackage))
        for (int digit = 0; digit < std::ssize(infos); ++digit)
            infos[digit] = package->GetBitmapInfo(FixedFormatString<>(nameFormat, digit));
    return infos;
}

}  // namespace GraphicUtility
