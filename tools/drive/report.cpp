#include "tools/drive/report.h"

#include <fnmatch.h>
#include <sys/resource.h>

#include <algorithm>

#include "platform/json.h"
#include "tools/drive/scenario.h"

namespace drive {
namespace {

JsonValue ToArray(const std::vector<std::string>& texts) {
    return JsonValue::MakeArray({texts.begin(), texts.end()});
}

JsonValue Summarise(std::vector<zel::Duration> times) {
    std::ranges::sort(times);
    const auto percentile = [&](std::size_t percent) {
        return std::chrono::duration<double, std::milli>(times[(times.size() - 1) * percent / 100]).count();
    };
    return JsonValue::MakeObject({{"p50", percentile(50)}, {"p99", percentile(99)}, {"max", percentile(100)}});
}

std::int64_t PeakResidentMib() {
    constexpr int kKibPerMib = 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / kKibPerMib;
}

}  // namespace

void Report::AddFrame(const std::string& scene, zel::Duration cpuTime) {
    ++frames;
    frameCpuTimes[scene].push_back(cpuTime);
}

std::string Report::ToJson() const {
    JsonValue::Object cpuTimes;
    for (const auto& [scene, times] : frameCpuTimes)
        cpuTimes[scene] = Summarise(times);
    const auto toList = [](const std::vector<StageFields>& rows) {
        JsonValue::Array list;
        for (const StageFields& row : rows)
            list.push_back(JsonValue::MakeObject({row.begin(), row.end()}));
        return JsonValue::MakeArray(std::move(list));
    };

    const JsonValue report = JsonValue::MakeObject({{"frames", frames},
                                                    {"scenes", ToArray(scenes)},
                                                    {"warnings", ToArray(warnings)},
                                                    {"missing", ToArray(missing)},
                                                    {"peak_rss_mib", PeakResidentMib()},
                                                    {"frame_cpu_ms", JsonValue::MakeObject(std::move(cpuTimes))},
                                                    {"stages", toList(stages)},
                                                    {"levels", toList(levels)}});
    return report.ToString(false, false) + "\n";
}

std::vector<std::string> FindUnexcused(const std::vector<std::string>& missing, std::string_view optionalList) {
    const std::vector<ScenarioLine> patterns = ParseScenario(optionalList).steps;
    std::vector<std::string> unexcused = missing;
    std::erase_if(unexcused, [&](const std::string& entry) {
        return std::ranges::any_of(patterns, [&](const ScenarioLine& pattern) {
            return fnmatch(pattern.text.c_str(), entry.c_str(), 0) == 0;
        });
    });
    return unexcused;
}

}  // namespace drive
