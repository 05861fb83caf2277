#include "gamedata/mix/version_names.h"

#include <algorithm>
#include <span>

namespace {

struct Version {
    std::uint32_t number;
    std::string_view name;
};

constexpr Version kWaveInfoVersions[] = {
    {1, "20181106"},          {2, "2019apr"},           {3, "20190313"},          {4, "20190327"},
    {5, "20190424"},          {6, "20190521"},          {7, "20190709"},          {8, "20190806"},
    {9, "20190910"},          {10, "20191008"},         {11, "20191023"},         {12, "20191217"},
    {13, "20200831"},         {14, "megamix_20201130"}, {15, "megamix_20220913"}, {16, "megamix_20230807"},
    {17, "megamix_20230925"}, {18, "megamix_20231107"}, {19, "megamix_20231205"}, {20, "megamix_20241022"},
};
constexpr Version kTrackGeneratorVersions[] = {{1, "20180222"}, {1001, "20190918"}, {2, "20220622"}};
constexpr Version kMinorVersions[] = {{1, "20180222"}, {2, "20190729"}};
constexpr Version kChartGeneratorVersions[] = {{1, "20180222"}, {2, "20220628"}};

std::string NameOf(std::span<const Version> table, std::uint32_t number) {
    const auto version = std::ranges::find(table, number, &Version::number);
    return std::string(version == table.end() ? "none" : version->name);
}

std::uint32_t NumberOf(std::span<const Version> table, std::string_view name) {
    const auto version = std::ranges::find(table, name, &Version::name);
    return version == table.end() ? 0 : version->number;
}

}  // namespace

std::string GetWaveInfoVersionName(std::uint32_t version) {
    return NameOf(kWaveInfoVersions, version);
}

namespace gamedata {

std::uint32_t GetWaveInfoVersionByName(std::string_view name) {
    return NumberOf(kWaveInfoVersions, name);
}

}  // namespace gamedata

std::string GetTrackGeneratorVersionName(std::uint32_t version) {
    return NameOf(kTrackGeneratorVersions, version);
}

std::uint32_t GetTrackGeneratorVersionByName(std::string_view name) {
    return NumberOf(kTrackGeneratorVersions, name);
}

std::string GetMinorVersionName(std::uint32_t version) {
    return NameOf(kMinorVersions, version);
}

std::string GetChartGeneratorVersionName(std::uint32_t version) {
    return NameOf(kChartGeneratorVersions, version);
}

std::uint32_t GetChartGeneratorVersionByName(std::string_view name) {
    return NumberOf(kChartGeneratorVersions, name);
}
