/*
 * Turns chart data into the lines of a chart text. Some functions append section marks and chart
 * comments to the caller's string, while the row formatters return a row without a line end, which
 * leaves room for a comment after it. Notes are held as UTF-8 and converted together the first
 * time one is asked for.
 */
#include "generator/nyldj/chart_rows.h"

#include <array>
#include <cstdarg>

#include "host/zel/codepage.h"
#include "platform/text/format.h"

namespace NylDj {
namespace {

/// In the order of Note. Some carry printf fields that the caller fills.
constexpr std::array<const char*, 13> kNotesUtf8 = {
    " 直角開始",
    " 強制始点開始 %3d,%d,%2d %f ",
    " 強制直角終了 %3d,%d,%2d %f ",
    " 削られて丁度お仕舞い",
    " 切断面で垂直だったのでここでお仕舞い",
    " 強制垂直",
    " 強制垂直挿入",
    " 強制直角開始 %3d,%d,%2d %f ",
    " 直角削除",
    " 前を削った",
    " 後ろを削った",
    " 一つ前を削った",
    "未実装",
};

int Int(uint32_t value) {
    return static_cast<int>(value);
}

}  // namespace

void AppendFormat(std::string& text, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(text, format, arguments);
    va_end(arguments);
}

void OpenSection(std::string& text, std::string_view name) {
    text += '#';
    text += name;
    text += '\n';
}

void CloseSection(std::string& text) {
    text += "#END\n\n";
}

void AppendChartComment(std::string& text, bool debug, std::string_view source, uint32_t part) {
    // The name is passed with its length because a string view need not end in a null character.
    if (debug)
        AppendFormat(text, "// %.*s-%d\n", static_cast<int>(source.size()), source.data(), Int(part));
    else
        text += "//\n";
}

std::string FormatLaserRow(const NYLTYPES::LaserPoint& p) {
    return FormatString("%03d,%02d,%02d\t%f\t%d\t%d\t%d\t%d\t%d\t%d\t%d", Int(p.pos.measure), Int(p.pos.beat),
                        Int(p.pos.tick), p.value, static_cast<int>(p.pointKind), p.shape, p.effect, p.rangeKey,
                        p.reserved, p.flag, p.parameter);
}

std::string FormatButtonRow(const NYLTYPES::ButtonInfo& b) {
    return FormatString("%03d,%02d,%02d\t%d\t%d", Int(b.pos.measure), Int(b.pos.beat), Int(b.pos.tick), b.length,
                        b.effect);
}

// The f before each value is a literal letter, so 0.5 is written as f0.50.
std::string FormatSpCurveRow(const NYLTYPES::SpControlInfo& r) {
    return FormatString("%03d,%02d,%02d\t%d\t%d\t%d\tf%.2f\tf%.2f\tf%.2f\tf%.2f", Int(r.pos.measure), Int(r.pos.beat),
                        Int(r.pos.tick), static_cast<int>(r.controlType), r.option, r.duration, r.values[0].AsFloat(),
                        r.values[1].AsFloat(), r.values[2].AsFloat(), r.values[3].AsFloat());
}

// Reads the same four values as integers but keeps the letter, so 3 is written as f3.
std::string FormatSpMarkerRow(const NYLTYPES::SpControlInfo& r) {
    return FormatString("%03d,%02d,%02d\t%d\t%d\t%d\tf%d\tf%d\tf%d\tf%d", Int(r.pos.measure), Int(r.pos.beat),
                        Int(r.pos.tick), static_cast<int>(r.controlType), r.option, r.duration, r.values[0].AsInt(),
                        r.values[1].AsInt(), r.values[2].AsInt(), r.values[3].AsInt());
}

// The table is built once, on the first call, and lives until the program ends, so the returned
// reference stays valid. A new note needs an entry at the same place in the enumeration and in the
// UTF-8 array.
const std::string& NoteText(Note note) {
    static const std::array<std::string, kNotesUtf8.size()> notes = [] {
        std::array<std::string, kNotesUtf8.size()> converted;
        for (size_t i = 0; i < kNotesUtf8.size(); ++i)
            converted[i] = zel::FromUtf8(kNotesUtf8[i]);
        return converted;
    }();
    return notes[static_cast<size_t>(note)];
}

}  // namespace NylDj
