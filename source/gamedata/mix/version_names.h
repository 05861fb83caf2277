#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Data files and stored mixes name the track generator's versions by date. A number without a name is "none", and an
// unknown name is 0. Any thread.

std::string GetWaveInfoVersionName(std::uint32_t version);

namespace gamedata {

std::uint32_t GetWaveInfoVersionByName(std::string_view name);

}  // namespace gamedata

std::string GetTrackGeneratorVersionName(std::uint32_t version);
std::uint32_t GetTrackGeneratorVersionByName(std::string_view name);
/// Within the third track generator.
std::string GetMinorVersionName(std::uint32_t version);
std::string GetChartGeneratorVersionName(std::uint32_t version);
std::uint32_t GetChartGeneratorVersionByName(std::string_view name);
