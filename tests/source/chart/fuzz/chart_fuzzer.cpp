/*
 * Pushes one text through the fault check, the parser, the model, the effect lists, the chart's
 * scripts and a resolution change. A failed parse does not stop it, so the later steps also meet
 * whatever the parser left behind.
 */
#include "tests/source/chart/fuzz/chart_fuzzer.h"

#include <cstddef>
#include <cstdint>

#include "chart/model/fumen_data.h"
#include "chart/reader/chart_check.h"
#include "chart/reader/nyl_file.h"
#include "chart/timing/timing.h"

bool ExerciseChart(std::string_view text) {
    NYLTYPES::FindChartFault(text);
    NYLTYPES::NylData chart;
    const bool parsed = CNylFile::Parse(chart, text, CNylFile::kLegacyFallback);
    Game::MakeFumenData(chart)->GetMainBpm();
    BuildEffectEventLists(chart);

    NylScript::ScriptParams params;
    for (const auto& [id, script] : chart.scripts)
        (*script)(params);

    ConvertResolution(chart, 100);
    return parsed;
}

/// The entry point for libFuzzer: see scripts/fuzz-charts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExerciseChart({reinterpret_cast<const char*>(data), size});
    // libFuzzer gives other return values a meaning, so a text that does not parse also returns 0.
    return 0;
}
