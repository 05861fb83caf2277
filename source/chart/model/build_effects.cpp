/*
 * Turns layer-effect, crew-motion and post-effect rows into timed control events. Layer effects
 * and crew motions are sub-commands among the special-control rows, each found by its own pass.
 * Post effects have their own list, and their start may be given in milliseconds instead of a
 * position; such a start is converted back to a tick when the length is in ticks.
 */
#include <algorithm>
#include <utility>

#include "chart/model/chart_clock.h"
#include "chart/model/fumen_data_from_nyl_file.h"

namespace Game {
namespace {

using NYLTYPES::PostEffectInfo;
using NYLTYPES::PostEffectType;
using NYLTYPES::SpControlInfo;
using NYLTYPES::SpecialCommand;

/// The value of "RECURSIVE".
constexpr int32_t kRecursive = 0;

/// The tick at a time, truncated; 0 where the chart has no tempo to go by.
int32_t TickAtTime(const NYLTYPES::NylData& chart, float timeMs) {
    const auto& tempos = chart.bpmInfos;
    if (tempos.empty())
        return 0;
    // Takes the last tempo that starts before the time, or the first one for anything earlier. At
    // 48 ticks per beat and 120 bpm a tick lasts about 10.4 ms, so 505 ms after the tempo's start
    // adds 48 ticks.
    const auto stop = std::ranges::find_if(tempos, [&](const auto& entry) { return entry.pos.timeMs >= timeMs; });
    const NYLTYPES::BpmInfo& tempo = stop == tempos.begin() ? *stop : *(stop - 1);

    const float ticksPerMinute = static_cast<float>(chart.beatResolution) * tempo.bpm;
    // A tempo of 0 would mean a division by zero; it is caught here and leads to tick 0.
    const double msPerTick = ticksPerMinute == 0.0f ? 0.0 : NYLTYPES::kMsPerMinute / ticksPerMinute;
    if (msPerTick == 0.0)
        return 0;
    return NYLTYPES::TruncateToInt((timeMs - tempo.pos.timeMs) / msPerTick + tempo.pos.absTick);
}

float StartOf(const PostEffectInfo& row) {
    return row.startMs ? ToSeconds(static_cast<float>(*row.startMs)) : TimeOf(row.pos);
}

float EndOf(const PostEffectInfo& row, const NYLTYPES::NylData& chart, const ChartClock& clock) {
    // A length in ticks wins over one in milliseconds. With neither, the effect ends when it
    // starts.
    if (!row.lengthTicks)
        return StartOf(row) + ToSeconds(static_cast<float>(row.durationMs.value_or(0)));
    const int32_t startTick = row.startMs ? TickAtTime(chart, static_cast<float>(*row.startMs)) : row.pos.absTick;
    return clock.TimeAfter({.absTick = startTick}, *row.lengthTicks);
}

}  // namespace

void FumenDataFromNylFile::BuildLayerEffects(const Chart& chart) {
    std::vector<LayerEffectEvent>& events = m_controlEvents.layerEffects;
    for (const SpControlInfo& row : chart.spControls) {
        const int32_t number = row.values[1].AsInt();
        const int32_t option = row.values[2].AsInt();
        if (row.Is(SpecialCommand::ExBg)) {
            // One row can make several events. A third value left at its default of 0 counts as
            // "RECURSIVE".
            for (LayerEffectEvent& event : MakeLayerEffectEvents(TimeOf(row.pos), number, option == kRecursive))
                events.push_back(std::move(event));
        } else if (row.Is(SpecialCommand::ExBgTexture)) {
            events.push_back(MakeLayerTextureEvent(TimeOf(row.pos), number, option));
        }
    }
}

void FumenDataFromNylFile::BuildCrewMotions(const Chart& chart) {
    for (const SpControlInfo& row : chart.spControls) {
        if (!row.Is(SpecialCommand::Live2D))
            continue;
        const auto [command, motion, crew, priority] = row.values;
        m_controlEvents.crewMotions.push_back(
            {TimeOf(row.pos), crew.AsUnsigned(), GetCrewAction(motion.AsInt(), priority.AsInt())});
    }
}

void FumenDataFromNylFile::BuildPostEffects(const Chart& chart, const ChartClock& clock) {
    for (const PostEffectInfo& row : chart.postEffects) {
        // A row whose type lies outside the enum's 0 to 7 makes no event.
        if (row.type >= PostEffectType::ChromaticAberration && row.type <= PostEffectType::RandomShake) {
            m_controlEvents.postEffects.push_back({row.id, row.type, row.param, row.text, StartOf(row),
                                                   EndOf(row, chart, clock), row.value1, row.value2});
        }
    }
}

}  // namespace Game
