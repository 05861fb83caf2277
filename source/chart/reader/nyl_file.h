#pragma once

#include <optional>
#include <string_view>

#include "chart/data/nyl_data.h"
#include "chart/reader/chart_check.h"

/// A chart file in the `nyl` text format (docs/charts.md). Any thread may load or parse.
class CNylFile {
public:
    /// As the `fallback` of Parse: read a text that the versioned readers refuse as a legacy chart.
    static constexpr int kLegacyFallback = -1;

    /// Reads the chart at a virtual path; a file of the same name in its chart image wins. A text longer
    /// than `NYLTYPES::kMaxChartBytes` is refused unread. After a failure `chart` holds whatever was read
    /// and is to be discarded.
    static bool Load(NYLTYPES::NylData& chart, std::string_view path);

    /// Why the chart at a virtual path cannot be played; nothing when it can.
    static std::optional<NYLTYPES::ChartFault> Check(std::string_view path);

    /// Reads a chart text with the reader of its "#FORMAT VERSION" (4 to 12). With a negative
    /// `fallback` a refused text is read again as a legacy chart; the result is false all the same.
    static bool Parse(NYLTYPES::NylData& chart, std::string_view text, int fallback = 0);

    /// The reader of versions 4 to 6. It leaves the format version in `chart` whatever its result.
    static bool ParseNylData(NYLTYPES::NylData& chart, std::string_view text);

    bool Load(std::string_view path) { return Load(m_data, path); }

    NYLTYPES::NylData& GetData() { return m_data; }
    const NYLTYPES::NylData& GetData() const { return m_data; }

private:
    NYLTYPES::NylData m_data;
};
