#pragma once

#include <cstdint>
#include <limits>

#include "qz2d/types.h"

namespace qz2d {

/// The encoding of a font's texts.
enum class Charset : std::uint32_t { Ansi = 0, ShiftJis = 128, Hangul = 129, Gb2312 = 134, Big5 = 136 };

inline constexpr int kFontSlotCount = 16;

/// The box of a text, from the top of its first line to the baseline of its last. A text without glyphs leaves it
/// inside out, as it starts; its size is then 0.
struct TextBounds {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();

    bool IsEmpty() const { return right < left || bottom < top; }
    int Width() const { return right < left ? 0 : right - left; }
    int Height() const { return bottom < top ? 0 : bottom - top; }
    bool operator==(const TextBounds&) const = default;
};

}  // namespace qz2d

/// Alignment bits of text objects and prints: one horizontal and one vertical value, combined with |.
namespace TextAlign {

inline constexpr std::uint32_t kLeft = 0;
inline constexpr std::uint32_t kCenter = 1;
inline constexpr std::uint32_t kRight = 2;
/// Starts at the placeholder's pivot instead of its left edge.
inline constexpr std::uint32_t kFromPivotX = 3;
inline constexpr std::uint32_t kHorizontalMask = 3;

inline constexpr std::uint32_t kTop = 0;
inline constexpr std::uint32_t kMiddle = 4;
inline constexpr std::uint32_t kBottom = 8;
inline constexpr std::uint32_t kFromPivotY = 12;
inline constexpr std::uint32_t kVerticalMask = 12;

inline constexpr std::uint32_t kCentered = kCenter | kMiddle;

constexpr QZ2D::Anchor Horizontal(std::uint32_t bits) {
    const std::uint32_t mode = bits & kHorizontalMask;
    return mode == kCenter ? QZ2D::Anchor::Center : mode == kRight ? QZ2D::Anchor::End : QZ2D::Anchor::Start;
}

constexpr QZ2D::Anchor Vertical(std::uint32_t bits) {
    const std::uint32_t mode = bits & kVerticalMask;
    return mode == kMiddle ? QZ2D::Anchor::Center : mode == kBottom ? QZ2D::Anchor::End : QZ2D::Anchor::Start;
}

}  // namespace TextAlign

/// The face names that font sets are given. content/fonts/faces.xml says what each one looks like.
namespace FontFace {

inline constexpr char kStandard[] = "DFPMaruGothic-SB";
inline constexpr char kBold[] = "DFPMaruGothic-Bd";
inline constexpr char kBoldFixed[] = "DFMaruGothic-Bd";
inline constexpr char kBody[] = "DFPHSMaruGothic-W4";
inline constexpr char kBodyFixed[] = "DFHSMaruGothic-W4";
inline constexpr char kTitle[] = "DFGMincho-UB";
inline constexpr char kTitleFixed[] = "DFMincho-UB";
inline constexpr char kNumbers[] = "Continuum Medium";
inline constexpr char kDigital[] = "Digital";
inline constexpr char kExtended[] = "Commador Extended Normal";
inline constexpr char kWide[] = "Atilla Wide Bold";
inline constexpr char kKorean[] = "WKMRGothic";
/// The face of slot 4, whose name is not ASCII.
extern const char* const kHeavy;

}  // namespace FontFace
