/*
 * Turns a chart into one set of notes, drawables and events for a player to run. Build makes the
 * scroll calculator first, because the steps that place notes and lines read it from the set; each
 * step then appends to that set, and the events are sorted at the end. Notes are changed as
 * copies, which leaves the chart as it was. Notes and lines before the start time are dropped by
 * the step that would make them.
 */
#include "game/core/playback/object_builder.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "chart/model/fumen_data.h"
#include "game/core/notes/button_note.h"
#include "game/core/notes/long_button_note.h"
#include "game/core/notes/measure_line.h"
#include "game/core/notes/tumami_note.h"
#include "game/core/playback/chart_event_objects.h"
#include "game/core/playback/lane_converter.h"
#include "game/core/time/scroll.h"

namespace Game {
namespace {

// Ranges are half open: the start belongs to them, the end does not. A time that IsSameTime takes
// for the end is outside too, even if rounding left it a hair short.
bool LiesInAny(const std::vector<TimeRange>& ranges, float time) {
    return std::ranges::any_of(ranges, [&](const TimeRange& range) {
        return range.start <= time && time < range.end && !IsSameTime(time, range.end);
    });
}

/// `times` is sorted.
bool HasSameTime(const std::vector<float>& times, float time) {
    // In a sorted list only the first time not below `time` and the one just before it can be
    // nearest, so two comparisons are enough.
    const auto next = std::ranges::lower_bound(times, time);
    return (next != times.end() && IsSameTime(*next, time)) ||
           (next != times.begin() && IsSameTime(*std::prev(next), time));
}

}  // namespace

GameObjectBuilder::GameObjectBuilder(DrawEventSink drawEvents, FumenEventSink fumenEvents, SoundEventSink soundEvents,
                                     bool constantSpeed, bool enableCodeEvents)
    : m_drawEvents(std::move(drawEvents)),
      m_fumenEvents(std::move(fumenEvents)),
      m_soundEvents(std::move(soundEvents)),
      m_constantSpeed(constantSpeed),
      m_enableCodeEvents(enableCodeEvents) {}

GameObjectSet GameObjectBuilder::Build(const IFumenData& chart, const LaneConverter* converter, float startTime) const {
    const LaneConverter unchanged;
    const LaneConverter& lanes = converter ? *converter : unchanged;

    GameObjectSet set{.lampCues = chart.GetBeatLines(),
                      .scroll = std::make_shared<DrawTimingCalculator>(chart.GetBpmInfos(), m_constantSpeed),
                      .startTime = startTime,
                      .endTime = chart.GetEndTime()};
    BuildChips(chart, lanes, set);
    BuildLongNotes(chart, lanes, set);
    BuildLasers(chart, lanes, set);
    BuildLines(chart, set);
    ChartEventScheduler(m_fumenEvents, set).AddChart(chart, m_soundEvents, lanes.IsLaserSwapped(), m_enableCodeEvents);
    // The player looks only at the front of its event queue and needs time order. A stable sort
    // lets events of equal time fire in the order in which they were appended.
    std::ranges::stable_sort(set.events, {}, &IEventObject::GetTime);
    return set;
}

void GameObjectBuilder::BuildChips(const IFumenData& chart, const LaneConverter& lanes, GameObjectSet& set) const {
    std::vector<ButtonNoteInfo> chips;
    std::vector<float> leftFxTimes;
    std::vector<float> rightFxTimes;
    for (ButtonNoteInfo chip : chart.GetButtonNotes()) {
        if (chip.time < set.startTime)
            continue;
        // The lane is converted before the FX times are gathered, since chips meet on the lanes
        // where they are played. Nothing sorts the two lists here, so GetButtonNotes has to give
        // the chips in time order.
        chip.lane = lanes.GetLane(chip.id, chip.lane);
        if (chip.lane == kLaneFxL)
            leftFxTimes.push_back(chip.time);
        else if (chip.lane == kLaneFxR)
            rightFxTimes.push_back(chip.time);
        chips.push_back(std::move(chip));
    }

    // This needs a second pass: an FX chip may come later in the list than the BT chip that shares
    // its time.
    for (const ButtonNoteInfo& chip : chips) {
        const bool isLeftBt = chip.lane == kLaneBtA || chip.lane == kLaneBtB;
        const bool onFx = HasSameTime(isLeftBt ? leftFxTimes : rightFxTimes, chip.time);
        const bool isFxSound = chip.effect != 0 && (chip.lane == kLaneFxL || chip.lane == kLaneFxR);
        set.notes.push_back(std::make_shared<ButtonNote>(chip, set.scroll->ScrollPosition(chip.time),
                                                         isFxSound ? FxSoundChipJudgeWindows : ChipJudgeWindows, onFx,
                                                         m_drawEvents, m_soundEvents));
    }
}

void GameObjectBuilder::BuildLongNotes(const IFumenData& chart, const LaneConverter& lanes, GameObjectSet& set) const {
    for (LongButtonNoteInfo note : chart.GetLongButtonNotes()) {
        // Compared by its end: with a start time of 30, a note from 28 to 32 is still made, and
        // whole, while one from 25 to 29 is not.
        if (note.endTime < set.startTime)
            continue;
        note.lane = lanes.GetLane(note.id, note.lane);
        set.notes.push_back(std::make_shared<LongButtonNote>(note, *set.scroll, LongStartJudgeWindows,
                                                             LongTickJudgeWindows, m_drawEvents, m_soundEvents));
    }
}

void GameObjectBuilder::BuildLasers(const IFumenData& chart, const LaneConverter& lanes, GameObjectSet& set) const {
    ChartEventScheduler events(m_fumenEvents, set);
    for (TumamiInfo laser : chart.GetTumamiNotes()) {
        // The first and last points are read unchecked, so a laser must have at least one.
        if (laser.points.back().time < set.startTime)
            continue;
        laser.side = lanes.GetSide(laser.id, laser.side);
        if (lanes.IsLaserSwapped(laser.id)) {
            for (TumamiPoint& point : laser.points)
                point.position = 1.0f - point.position;
        }
        const bool noHead = LiesInAny(chart.GetControlEvents().preEffectLineOffRanges, laser.points.front().time);
        set.notes.push_back(std::make_shared<TumamiNote>(laser, *set.scroll, KnobTickJudgeWindows, KnobSlamJudgeWindows,
                                                         noHead, m_drawEvents, m_fumenEvents, m_soundEvents));
        events.AnnounceLaser(laser, *set.notes.back());
    }
}

void GameObjectBuilder::BuildLines(const IFumenData& chart, GameObjectSet& set) const {
    // During a stop several measures lie at one place, and one line is enough.
    std::optional<float> lastShown;
    for (const MeasureLineInfo& line : chart.GetMeasureLines()) {
        const float position = set.scroll->ScrollPosition(line.time);
        if (line.time < set.startTime || lastShown == position)
            continue;
        const bool hidden = LiesInAny(chart.GetHiddenBarRanges(), line.time);
        set.drawables.push_back(std::make_shared<MeasureLine>(line.index, line.time, position, hidden, m_drawEvents));
        // A hidden line does not claim its place. If measures at 10 and 12 seconds both scroll to
        // 400 and only the first is hidden, the second is still made; if neither is hidden, the
        // second is left out.
        if (!hidden)
            lastShown = position;
    }
    for (const BarLineInfo& line : chart.GetBarLines()) {
        if (line.time >= set.startTime)
            set.drawables.push_back(std::make_shared<MeasureLine>(
                line.index, line.time, set.scroll->ScrollPosition(line.time), false, m_drawEvents));
    }
}

}  // namespace Game
