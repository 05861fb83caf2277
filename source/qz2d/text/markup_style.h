#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "qz2d/text/markup_parser.h"

namespace FontRenderScriptParser {

/// Keeps the last sixteen values that were pushed.
template <class T>
class LightweightStack {
public:
    void Push(const T& value) {
        m_values[m_top++ % kCapacity] = value;
        m_count = std::min(m_count + 1, kCapacity);
    }

    /// False, with `value` untouched, when it is empty.
    bool Pop(T& value) {
        if (m_count == 0)
            return false;
        --m_count;
        value = m_values[--m_top % kCapacity];
        return true;
    }

private:
    static constexpr std::size_t kCapacity = 16;

    std::array<T, kCapacity> m_values;
    std::size_t m_top = 0;
    std::size_t m_count = 0;
};

struct Alignment {
    QZ2D::Anchor mode;
    int offset;
};

struct Offset {
    int x, y;
};

struct Cursor {
    float x, y;
    float homeX;  ///< Where a line starts.
};

/// What the tags set, as each pass begins with it.
struct Style {
    int font = 0;
    int size = 16;
    int bold = 0;
    int lineGap = 2;
    int spacing = 0;
    int outline = 0;
    int fixedAdvance = 0;
    int digitCell = 0;
    int scaleXPercent = 100;
    int scaleYPercent = 100;
    int rotation = 0;
    Colors colors{0xFFFFFFFF, 0xFFFFFFFF, 0, 0};
    Colors outlineColors{};
    Colors shadowColors{};
    Offset shadow{};
    Alignment alignment{};
    Cursor pen{};
    int breakGap = 0;
    bool escaped = false;
};

/// The tags that set one number or one set of colours, and whose closers restore it.
template <class T>
struct SettingTag {
    std::string_view name;
    T Style::*member;
};

inline constexpr SettingTag<int> kNumberTags[] = {
    {"f", &Style::font},           {"sz", &Style::size},          {"ol", &Style::outline},  {"b", &Style::bold},
    {"lfh", &Style::lineGap},      {"tt", &Style::fixedAdvance},  {"p", &Style::spacing},   {"ttr", &Style::digitCell},
    {"sx", &Style::scaleXPercent}, {"sy", &Style::scaleYPercent}, {"rz", &Style::rotation},
};

inline constexpr SettingTag<Colors> kColorTags[] = {
    {"c", &Style::colors}, {"olc", &Style::outlineColors}, {"dsc", &Style::shadowColors}};

/// The values that open tags have replaced.
struct SavedStyle {
    std::array<LightweightStack<int>, std::size(kNumberTags)> numbers;
    std::array<LightweightStack<Colors>, std::size(kColorTags)> colors;
    LightweightStack<Cursor> pens;
    LightweightStack<Alignment> alignments;
    LightweightStack<Offset> shadows;
};

}  // namespace FontRenderScriptParser
