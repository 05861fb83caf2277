/*
 * Creates the chart model and works out its main tempo. LoadFumenData reads a file and passes the
 * parsed data to MakeFumenData, whose new model runs all its build steps in the constructor.
 * GetMainBpm later reads only the stored tempo segments and the end time.
 */
#include "chart/model/fumen_data.h"

#include <cstddef>
#include <map>

#include "chart/model/chart_clock.h"
#include "chart/model/fumen_data_from_nyl_file.h"
#include "chart/reader/nyl_file.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/math/numbers.h"

namespace Game {
namespace {

constexpr float kDefaultBpm = 120.0f;
// The usual counts only size the first allocation; longer charts still fit.
constexpr size_t kUsualNoteCount = 512;
constexpr size_t kUsualMeasureCount = 64;

}  // namespace

bool IsSameTime(float a, float b) {
    return platform::NearlyEqual(a, b);
}

FumenDataFromNylFile::FumenDataFromNylFile(const Chart& chart) : m_endTime(TimeOf(chart.endPosition)) {
    m_buttonNotes.reserve(kUsualNoteCount);
    m_longButtonNotes.reserve(kUsualNoteCount);
    m_tumamiNotes.reserve(kUsualNoteCount);
    m_bpmInfos.reserve(kUsualMeasureCount);
    m_measureLines.reserve(kUsualMeasureCount);
    m_beatLines.reserve(kUsualNoteCount);

    // Lives only as long as the constructor, so no build step may keep a reference to it.
    const ChartClock clock(chart);
    BuildMeasureLines(chart, clock);
    BuildBpmInfos(chart);
    BuildButtonNotes(chart, clock);
    BuildTumamiNotes(chart);
    BuildTiltModes(chart);
    BuildCameraEvents(chart, clock);
    BuildTiltCurves(chart, clock);
    BuildBarLines(chart);
    // Has to follow BuildMeasureLines: with no lines stored yet, every range would be dropped.
    BuildHiddenBarRanges(chart);
    BuildControlEvents(chart, clock);
    BuildLayerEffects(chart);
    BuildCrewMotions(chart);
    BuildPostEffects(chart, clock);
    BuildPreEffectLineOffRanges(chart, clock);
}

float FumenDataFromNylFile::GetMainBpm() const {
    if (m_bpmInfos.empty())
        return kDefaultBpm;
    if (m_bpmInfos.size() == 1)
        return m_bpmInfos.front().bpm;

    // Summed per tempo, so one that returns counts as a whole, and segments split by a manual
    // speed add up again. With 120 from 0 to 10 s, 180 to 25 s and 120 to an end at 40 s, 120 has
    // 25 s against 15 s and wins.
    std::map<float, float> secondsByBpm;
    for (size_t i = 0; i < m_bpmInfos.size(); ++i) {
        const float end = i + 1 < m_bpmInfos.size() ? m_bpmInfos[i + 1].time : m_endTime;
        secondsByBpm[m_bpmInfos[i].bpm] += end - m_bpmInfos[i].time;
    }

    float mainBpm = 0.0f;
    float longest = 0.0f;
    // The map runs from the slowest tempo up, so the comparison must accept equal totals for the
    // tie rule to hold.
    for (const auto& [bpm, seconds] : secondsByBpm) {
        // A tie goes to the faster tempo.
        if (seconds >= longest) {
            longest = seconds;
            mainBpm = bpm;
        }
    }
    return mainBpm;
}

std::shared_ptr<IFumenData> LoadFumenData(std::string_view path) {
    CNylFile file;
    if (!file.Load(path))
        return nullptr;
    ShutterLog::Printf("CNylFile Load Succeed.");
    return MakeFumenData(file.GetData());
}

std::shared_ptr<IFumenData> MakeFumenData(const NYLTYPES::NylData& chart) {
    return std::make_shared<FumenDataFromNylFile>(chart);
}

}  // namespace Game
