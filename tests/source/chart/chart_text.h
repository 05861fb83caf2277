#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "chart/reader/nyl_file.h"

namespace test {

/// A section whose rows are the lines of `rows`.
inline std::string Section(std::string_view name, std::string_view rows) {
    return "#" + std::string(name) + "\n" + std::string(rows) + "\n#END\n";
}

/// A chart in 4/4 at 120 BPM, so two seconds a measure, that ends at measure 9 unless `sections` say otherwise.
inline std::string ChartText(std::string_view sections = "", int version = 12) {
    return Section("FORMAT VERSION", std::to_string(version)) + Section("BEAT INFO", "001,01,00\t4\t4") +
           Section("BPM INFO", "001,01,00\t120.0\t4") + Section("END POSITION", "009,01,00") + std::string(sections);
}

inline NYLTYPES::NylData Parsed(std::string_view sections = "", int version = 12) {
    NYLTYPES::NylData chart;
    EXPECT_TRUE(CNylFile::Parse(chart, ChartText(sections, version))) << sections;
    return chart;
}

inline bool Parses(std::string_view text) {
    NYLTYPES::NylData chart;
    return CNylFile::Parse(chart, text);
}

}  // namespace test
