/*
 * Parses the steps of a filter attribute into a single filter record. Each step's first word picks
 * the field to fill and how many numbers it needs, and curves are turned into tables with one
 * output for each of the 256 tones.
 */
#include "tools/content/layout/filter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr int kLastTone = 255;
// The position in this list is the index into the filter's tone curves, so the order matters.
constexpr std::string_view kCurves[] = {"master", "red", "green", "blue", "alpha"};
using ToneCurve = std::array<std::uint8_t, kLastTone + 1>;

template <std::size_t Count>
std::array<float, Count> Numbers(const Element& element, const std::vector<float>& numbers, const std::string& step) {
    // An exact count means that the copy below fills the whole array, which starts uninitialised.
    if (numbers.size() != Count)
        element.Fail("filter step " + step + " takes " + std::to_string(Count) + " numbers");
    std::array<float, Count> values;
    std::ranges::copy(numbers, values.begin());
    return values;
}

/// Straight lines between the points, flat beyond the first and the last.
ToneCurve Curve(const Element& element, const std::vector<float>& points) {
    if (points.size() < 4 || points.size() % 2 != 0)
        element.Fail("a filter curve needs two or more points, each a tone in and a tone out");
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Strictly rising input tones keep the division below from having a zero divisor, and the
        // range lets each result fit a byte.
        if (points[i] < 0 || points[i] > kLastTone || (i % 2 == 0 && i > 0 && points[i] <= points[i - 2]))
            element.Fail("a filter curve's tones lie within 0 to 255, the tones in rising");
    }
    ToneCurve curve;
    for (int tone = 0; tone <= kLastTone; ++tone) {
        // Finds the segment that holds the tone. For 0 0 128 180 255 255, tone 64 is halfway along
        // the first segment and gives 90; tone 200 is in the second and gives 223. The clamp makes
        // the ends flat.
        std::size_t next = 2;
        while (next + 2 < points.size() && points[next] < tone)
            next += 2;
        const float x0 = points[next - 2], y0 = points[next - 1], x1 = points[next], y1 = points[next + 1];
        const float share = std::clamp((tone - x0) / (x1 - x0), 0.0f, 1.0f);
        curve[tone] = static_cast<std::uint8_t>(std::lround(y0 + (y1 - y0) * share));
    }
    return curve;
}

std::size_t CurveIndex(const Element& element, const std::vector<std::string>& words) {
    const auto found = words.size() > 1 ? std::ranges::find(kCurves, words[1]) : std::end(kCurves);
    if (found == std::end(kCurves))
        element.Fail("a filter curve is one of master, red, green, blue and alpha");
    return static_cast<std::size_t>(found - std::begin(kCurves));
}

}  // namespace

std::optional<vem::format::Filter> ReadFilter(const Element& element) {
    if (!element.Has("filter"))
        return std::nullopt;
    vem::format::Filter filter;
    // All steps write into the same record, so a repeated kind replaces the earlier one, and hsv
    // and colorize replace each other. Empty steps, as after a final semicolon, are skipped.
    for (const std::string& step : Split(element.Get("filter"), ';')) {
        std::vector<std::string> words = Words(step);
        if (words.empty())
            continue;
        const std::string kind = words.front();
        std::vector<float> numbers;
        // In a curve step the second word is the curve's name, so its numbers start one word
        // later.
        for (std::size_t i = kind == "curve" ? 2 : 1; i < words.size(); ++i)
            numbers.push_back(static_cast<float>(ParseNumber(words[i], element.where)));
        if (kind == "brightness")
            filter.brightnessContrast = Numbers<2>(element, numbers, kind);
        else if (kind == "hsv" || kind == "colorize")
            filter.hsvShift = Numbers<3>(element, numbers, kind), filter.colorize = kind == "colorize";
        else if (kind == "matrix")
            filter.matrix = Numbers<20>(element, numbers, kind);
        else if (kind == "curve")
            filter.toneCurves[CurveIndex(element, words)] = Curve(element, numbers);
        else
            element.Fail("filter step " + kind + " is none of brightness, hsv, colorize, matrix and curve");
    }
    return filter;
}

}  // namespace content
