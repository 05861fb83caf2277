/*
 * Reads a whole chart text in one of several dialects and decides whether the result is accepted.
 * CNylFile::Parse reads with the base dialect first, which also tells it the format version, and
 * then lets a newer reader start over where the version calls for one. Each reading goes from the
 * sections to the time pass, and the newest reader builds judgement ticks after that.
 */
#include "chart/reader/readers.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "chart/reader/nyl_file.h"
#include "chart/reader/sections.h"
#include "chart/reader/text_macros.h"
#include "chart/timing/judge_ticks.h"
#include "chart/timing/timing.h"
#include "platform/diagnostics/debug_dump.h"

namespace NYLTYPES {
namespace {

constexpr int32_t kOldestVersion = 4;
constexpr int32_t kFirstVersion6 = 6;
constexpr int32_t kFirstVersion10 = 10;

// A legacy chart defines no effects, but its notes name these many.
constexpr size_t kLegacyTabEffects = 5;
constexpr size_t kLegacyFxEffects = 12;

/// A reader that leaves its progress in the debug-dump context, so that a crash report names the step.
struct TracedReader {
    Dialect dialect;
    const char* name;
    const char* tag;
    // Read checks this upper bound alone; the lower one comes from the choice that Parse makes.
    int32_t newestVersion;
};

constexpr TracedReader kVersion6Reader = {Dialect::Version6, "ParseNylData_ver06", "Pv06", 11};
constexpr TracedReader kVersion10Reader = {Dialect::Version10, "ParseNylData_ver10", "Pv10", 12};

bool HasMeterAndTempo(const NylData& chart) {
    return !chart.beatInfos.empty() && !chart.bpmInfos.empty();
}

bool Read(const TracedReader& reader, NylData& chart, std::string_view text) {
    DebugDumpSetContext("%s::%x", reader.name, static_cast<unsigned>(reinterpret_cast<uintptr_t>(text.data())));
    const auto lines = SplitLines(text);
    DebugDumpSetContext("%s::lineStrList%zu", reader.tag, lines.size());
    ReadSections(chart, lines, reader.dialect);

    DebugDumpSetContext("%s::errcheck", reader.tag);
    if (chart.formatVersion > reader.newestVersion || !HasMeterAndTempo(chart))
        return false;
    DebugDumpSetContext("%s::no-err", reader.tag);
    // Judgement ticks are built only once the time pass has succeeded, and a failure of either
    // refuses the chart.
    if (!RunTimePass(chart, reader.tag) || (reader.dialect == Dialect::Version10 && !BuildJudgeTicks(chart)))
        return false;
    DebugDumpSetContext("%s::success end", reader.tag);
    return true;
}

}  // namespace

bool ParseNylData_ver06(NylData& chart, std::string_view text) {
    return Read(kVersion6Reader, chart, text);
}

bool ParseNylData_ver10(NylData& chart, std::string_view text) {
    return Read(kVersion10Reader, chart, text);
}

bool ParseNylData_legacy(NylData& chart, std::string_view text) {
    // SplitLines returns views, so the expanded text needs a name that keeps it alive while
    // ReadSections runs.
    const std::string expanded = ExpandNylDefines(text);
    ReadSections(chart, SplitLines(expanded), Dialect::Legacy);
    // Has to follow ReadSections, which clears the chart. The legacy dialect knows no effect
    // sections that could fill these lists.
    chart.tabEffects.resize(kLegacyTabEffects);
    chart.fxEffects.resize(kLegacyFxEffects);
    RunTimePass(chart);
    return true;
}

}  // namespace NYLTYPES

bool CNylFile::ParseNylData(NYLTYPES::NylData& chart, std::string_view text) {
    using namespace NYLTYPES;
    ReadSections(chart, SplitLines(text), Dialect::Base);
    return chart.formatVersion >= kOldestVersion && chart.formatVersion <= kFirstVersion6 && HasMeterAndTempo(chart) &&
           RunTimePass(chart);
}

bool CNylFile::Parse(NYLTYPES::NylData& chart, std::string_view text, int fallback) {
    using namespace NYLTYPES;
    // This result stands only for versions below 6. Version 5 is settled here, 6 and 9 are read
    // again by the version 6 reader, and 13 goes to the version 10 reader, which refuses it as
    // newer than 12.
    bool parsed = ParseNylData(chart, text);
    if (chart.formatVersion >= kFirstVersion10)
        parsed = ParseNylData_ver10(chart, text);
    else if (chart.formatVersion >= kFirstVersion6)
        parsed = ParseNylData_ver06(chart, text);

    if (!parsed && fallback < 0)
        ParseNylData_legacy(chart, text);
    return parsed;
}
