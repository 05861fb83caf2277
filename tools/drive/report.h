#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/zel/time.h"

namespace drive {

/// A stage's fields by their names in the report, such as "score".
using StageFields = std::map<std::string, std::int64_t>;
/// Memory, layers, textures and threads by their names in the report, such as "rss_mib".
using LevelFields = std::map<std::string, std::int64_t>;

/// What a run came to. Apart from times and memory, the same scenario and seed give the same report.
struct Report {
    std::int64_t frames = 0;
    std::vector<std::string> scenes;
    std::vector<std::string> warnings;
    std::vector<std::string> missing;
    std::vector<StageFields> stages;
    /// One for each `levels` step.
    std::vector<LevelFields> levels;
    std::map<std::string, std::vector<zel::Duration>> frameCpuTimes;

    void AddFrame(const std::string& scene, zel::Duration cpuTime);
    std::string ToJson() const;
};

/// Those of the missing things that no line of the list excuses. A line is a shell pattern, "#" and the reason.
std::vector<std::string> FindUnexcused(const std::vector<std::string>& missing, std::string_view optionalList);

}  // namespace drive
