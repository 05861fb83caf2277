/*
 * Reads the rows of two sections, special controls and post effects, into the chart, and drops a
 * row that cannot be read without stopping at it. Control rows depend on their order: curve rows
 * go to the section's lane curves, through which plain numbers are passed, and a bar switch may
 * close the range that an earlier row opened. Post effect rows do not affect one another.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "chart/data/sp_controller_names.h"
#include "chart/reader/lane_curves.h"
#include "chart/reader/row_scanner.h"
#include "chart/reader/sections.h"
#include "platform/text/strings.h"

namespace NYLTYPES {
namespace {

// A control row with any longer word is dropped whole.
constexpr size_t kLongestWord = 127;

/// In the order of PostEffectType.
constexpr std::array<std::string_view, 8> kPostEffectNames = {
    "ChromaticAberration", "ColorConversion", "RadicalBlur",   "SimpleNoise",
    "CrtMonitorEffect",    "LuminousEffect",  "SetFrameLabel", "RandomShake",
};

float FloatOrZero(std::string_view text) {
    return LeadingNumber<float>(text).value_or(0.0f);
}

/// A name, or an integer: "i16" and "16" are decimal, "x10" is hexadecimal.
int32_t ParseTypedInt(std::string_view word) {
    // Names are looked up first, so a name that begins with "i" or "x" is not mistaken for a typed
    // number. The word must not be empty, as its first character is read next.
    if (const auto named = SpControllerNames().Find(word))
        return *named;
    switch (word.front()) {
        case 'i':
        case 'I': return LeadingBits(word.substr(1), 10);
        case 'x':
        case 'X': return LeadingBits(word.substr(1), 16);
        default: return LeadingBits(word, 10);
    }
}

/// A name, or a number behind a type letter; nothing for a plain number.
std::optional<SpValue> ParseTypedValue(std::string_view word) {
    constexpr float kPi = 3.1415927f;
    constexpr float kHalfTurnsPerDegree = 0.0055555557f;

    if (const auto named = SpControllerNames().Find(word))
        return SpValue::FromInt(*named);
    const std::string_view number = word.substr(1);
    switch (word.front()) {
        // Degrees become radians: "d180" gives about 3.1416 and "d90" about 1.5708.
        case 'd': return SpValue::FromFloat(FloatOrZero(number) * kPi * kHalfTurnsPerDegree);
        case 'f': return SpValue::FromFloat(FloatOrZero(number));
        case 'i': return SpValue::FromInt(LeadingBits(number, 10));
        case 'x': return SpValue::FromInt(LeadingBits(number, 16));
        // Having no type letter is not an error: ReadSpControl takes the word as a plain number
        // and puts it through the lane curve.
        default: return std::nullopt;
    }
}

std::optional<SpControlInfo> ReadSpControl(std::string_view row, const LaneCurves& curves) {
    SpControlInfo control;
    std::string_view name;
    std::string_view mode;
    std::array<std::string_view, 4> values;
    if (!RowScanner(row)
             .Position(control.pos)
             .Columns(name, mode, control.duration, values[0], values[1], values[2], values[3]))
        return std::nullopt;
    for (const std::string_view word : {name, mode, values[0], values[1], values[2], values[3]}) {
        if (word.size() > kLongestWord)
            return std::nullopt;
    }

    control.controlType = static_cast<SpControlType>(SpControllerNames().Lookup(name));
    control.option = ParseTypedInt(mode);
    // The curve is handed the control itself, so its position, duration, type and option must be
    // set before this loop, and the values are filled in order. "f2" is stored as 2 unchanged,
    // while "2" is stored as whatever the curve makes of it.
    for (size_t i = 0; i < values.size(); ++i) {
        const auto typed = ParseTypedValue(values[i]);
        control.values[i] =
            typed ? *typed : SpValue::FromFloat(curves.ApplyLaneCurve(control, i, FloatOrZero(values[i])));
    }
    return control;
}

// A nonzero first value opens a range at the control's measure and zero sets the end of the last
// one: nonzero at measure 5 and zero at 9 give 5 to 9. Zero before any range does nothing, and a
// range that is never ended keeps its default end.
void SwitchBars(const SpControlInfo& control, std::vector<BarOffRange>& ranges) {
    if (control.values[0].AsInt() != 0)
        ranges.push_back({.start = control.pos.measure});
    else if (!ranges.empty())
        ranges.back().end = control.pos.measure;
}

template <typename Number>
bool ReadNumber(std::string_view text, Number& number) {
    return static_cast<bool>(RowScanner(text).Columns(number));
}

bool IsInMilliseconds(std::string_view field) {
    return field.find("ms") != field.npos;
}

// Takes two forms. "3,1,0" is measure 3, beat 1, tick 0 and leaves `startMs` empty, which is how
// VisitEntries knows that the position counts; "1500ms" fills `startMs` instead. Anything else
// fails the row.
bool ReadPostEffectStart(std::string_view field, PostEffectInfo& effect) {
    if (const auto pieces = SplitString(field, ","); pieces.size() == 3) {
        return ReadNumber(pieces[0], effect.pos.measure) && ReadNumber(pieces[1], effect.pos.beat) &&
               ReadNumber(pieces[2], effect.pos.tick);
    }
    return IsInMilliseconds(field) && ReadNumber(field, effect.startMs.emplace());
}

bool ReadPostEffectLength(std::string_view field, PostEffectInfo& effect) {
    // Only the optional for the unit in use is filled, so the other stays empty. The two must have
    // the same type for the conditional to yield the member itself and not a temporary copy.
    return ReadNumber(field, (IsInMilliseconds(field) ? effect.durationMs : effect.lengthTicks).emplace());
}

std::optional<PostEffectInfo> ReadPostEffect(std::string_view row) {
    // In the order of the columns, so kFieldCount comes out as 9; a new column must be put in at
    // its own place.
    enum Field : size_t { kStart, kTarget, kLength, kType, kId, kParam, kText, kValue1, kValue2, kFieldCount };

    const auto fields = SplitString(row, "\t");
    PostEffectInfo effect;
    // The row needs exactly nine fields, and an empty text still counts as one. Splitting at tabs
    // alone lets the text contain blanks.
    if (fields.size() != kFieldCount || !ReadPostEffectStart(fields[kStart], effect) ||
        !ReadNumber(fields[kTarget], effect.target) || !ReadPostEffectLength(fields[kLength], effect) ||
        !ReadNumber(fields[kId], effect.id) || !ReadNumber(fields[kParam], effect.param) ||
        !ReadNumber(fields[kValue1], effect.value1) || !ReadNumber(fields[kValue2], effect.value2))
        return std::nullopt;

    // The index in the name table is the enum value, so "SimpleNoise" gives 3. An unknown name
    // does not drop the row; the type keeps its default.
    if (const auto name = std::ranges::find(kPostEffectNames, std::string_view(fields[kType]));
        name != kPostEffectNames.end())
        effect.type = static_cast<PostEffectType>(name - kPostEffectNames.begin());
    effect.text = fields[kText];
    return effect;
}

}  // namespace

void ReadSpControls(const Section& section) {
    for (const std::string_view row : section.rows) {
        const auto control = ReadSpControl(row, section.curves);
        if (!control)
            continue;
        // Curve rows and bar switches are used up here and never reach `spControls`, so code that
        // walks that list does not meet them.
        switch (control->controlType) {
            case SpControlType::Realize: section.curves.RealizeLaneCurve(*control); break;
            case SpControlType::BarOff: SwitchBars(*control, section.chart.barOffRanges); break;
            default: section.chart.spControls.push_back(*control);
        }
    }
}

void ReadPostEffects(const Section& section) {
    for (const std::string_view row : section.rows) {
        if (auto effect = ReadPostEffect(row))
            section.chart.postEffects.push_back(std::move(*effect));
    }
}

}  // namespace NYLTYPES
