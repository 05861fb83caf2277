/*
 * Turns a frame's button and knob input into judgements of the points of notes, and keeps the
 * results by note. Judge must run first in a frame: it sets the time and takes over the input that
 * JudgeNote then works through. Judging a note spends the presses and knob samples it uses, so the
 * notes of one lane have to be asked for in time order. JudgeNote and AutoJudgeNote give at most
 * one new judgement a call, and an unjudged result when there is none. Update reopens what was
 * judged after a given time, for when the clock goes back.
 */
#include "game/core/judge/referee.h"

#include <algorithm>
#include <optional>
#include <span>

#include "game/core/input/game_input.h"
#include "game/core/input/knob_cursor_interface.h"
#include "game/core/notes/game_object.h"
#include "game/core/time/judge_timer.h"
#include "platform/math/numbers.h"

namespace Game {
namespace {

/// A LongRatio point needs more than this.
constexpr float kHoldRatioToPass = 0.75f;

template <class States>
auto& StateOf(States& states, const JudgeLane& lane) {
    // A number outside the table falls back to entry 0, which Judge leaves unfilled because lanes
    // and sides count from 1.
    return states[InRange(lane.number, 0, static_cast<std::int32_t>(states.size())) ? lane.number : 0];
}

JudgeType TypeAt(const JudgePoint& point, float time) {
    return LookupJudgeType(point.windows, time - point.time);
}

}  // namespace

/// The points of one note beside their results.
class NoteReferee::Sheet {
public:
    Sheet(ObjectId noteId, std::span<const JudgePoint> notePoints, std::span<JudgeResult> noteResults, float time)
        : points(notePoints), results(noteResults), m_noteId(noteId), m_time(time) {}

    bool IsOpen(std::size_t index) const { return !IsJudged(results[index].type); }

    /// The first open point from `index` on, provided that its first window has begun.
    std::optional<std::size_t> FindDue(std::size_t index = 0) const {
        while (index < points.size() && !IsOpen(index))
            ++index;
        // Only the first open point is checked against the clock, so the points have to be in the
        // order in which their windows open.
        if (index == points.size() || m_time < points[index].GetEarliestTime())
            return std::nullopt;
        return index;
    }

    JudgeResult Record(std::size_t index, JudgeType type, float inputTime) {
        const JudgePoint& point = points[index];
        // The result carries the frame's time, by which Update later decides whether to forget it,
        // while the offset comes from the input itself. The share held so far is read from the old
        // result before that is overwritten.
        return results[index] = {.type = type,
                                 .time = m_time,
                                 .offset = inputTime - point.time,
                                 .noteId = m_noteId,
                                 .pointIndex = static_cast<std::int32_t>(index),
                                 .lane = point.lane,
                                 .kind = point.kind,
                                 .holdRatio = results[index].holdRatio};
    }

    /// Decides a point by the present moment: as a hit only if it is `played`, as a miss in any case.
    JudgeResult Decide(std::size_t index, bool played) {
        // An unplayed point stays open, with nothing stored, until its last bound has passed; from
        // then on it is a miss even if it is played.
        const JudgeType type = TypeAt(points[index], m_time);
        if (type == JudgeType::Miss || (played && IsJudged(type)))
            return Record(index, type, m_time);
        return {};
    }

    const std::span<const JudgePoint> points;
    const std::span<JudgeResult> results;

private:
    ObjectId m_noteId;
    float m_time;
};

void NoteReferee::Judge(const IJudgeTimer* clock, const IGameInput* buttons, const GameInputTumamiPair* knobs,
                        bool inputOn) {
    if (!clock || !buttons)
        return;
    // The time of the frame before is kept because a LongRatio point is credited with the stretch
    // between the two. This happens even with the input off, since automatic play needs the
    // present time too.
    m_previousTime = m_time;
    m_time = clock->GetTime();
    if (!inputOn) {
        m_buttons = {};
        m_knobs = {};
        return;
    }

    for (std::int32_t lane = kLaneBtA; lane <= kLaneFxR; ++lane) {
        ButtonState& button = m_buttons[lane];
        button.presses = buttons->GetPressTimes(lane);
        button.held = buttons->IsButtonActive(lane);
        // The last press outlives its frame, so that a long note can tell many frames later when
        // the button that is still down was pressed.
        if (!button.presses.empty())
            button.lastPress = button.presses.back();
    }
    for (const std::int32_t side : {kSideLeft, kSideRight}) {
        if (const auto* cursor = knobs ? knobs->Find(side) : nullptr) {
            m_knobs[side].onLaserTimes = cursor->GetOnLaserTimes();
            m_knobs[side].direction = cursor->GetKnobDirection();
        }
    }
}

NoteReferee::Sheet NoteReferee::OpenSheet(const INote& note) {
    std::vector<JudgeResult>& results = m_results[note.GetId()];
    results.resize(note.GetJudgePoints().size());
    return Sheet(note.GetId(), note.GetJudgePoints(), results, m_time);
}

JudgeResult NoteReferee::JudgeNote(const INote& note) {
    // Leaving before the sheet is opened keeps an empty result list out of the table, which
    // IsNoteJudged would take for a fully judged note.
    if (note.GetJudgePoints().empty())
        return {};
    Sheet sheet = OpenSheet(note);
    const JudgePointKind kind = sheet.points.front().kind;
    if (kind == JudgePointKind::Chip)
        return JudgeChipNote(sheet);
    if (IsLongPoint(kind))
        return JudgeLongNote(sheet);
    return IsKnobPoint(kind) ? JudgeKnobNote(sheet) : JudgeResult{};
}

JudgeResult NoteReferee::JudgeChipNote(Sheet& sheet) {
    if (!sheet.IsOpen(0))
        return {};
    const JudgePoint& point = sheet.points.front();
    ButtonState& button = StateOf(m_buttons, point.lane);
    if (button.presses.empty())
        return sheet.Decide(0, false);

    // For a chip at 10.0 with the chip windows, a press at 9.70 is dropped as too early, and one
    // at 9.99 in the same frame is then judged SCriticalEarly with an offset of -0.01.
    while (!button.presses.empty()) {
        const float press = button.presses.front();
        const JudgeType type = TypeAt(point, press);
        // A press that came too early is spent, and cannot start a long note either. One that came after the last
        // window is the next note's, just as it would be had a frame begun in between.
        if (type != JudgeType::Miss) {
            button.presses.erase(button.presses.begin());
            button.lastPress = 0.0f;
        }
        if (IsJudged(type))
            return sheet.Record(0, type, press);
    }
    return {};
}

JudgeResult NoteReferee::JudgeLongNote(Sheet& sheet) {
    ButtonState& button = StateOf(m_buttons, sheet.points.front().lane);
    // With a LongStart window at 10.0 and a LongTick window at 11.0, a press from about 9.867 to
    // 11.017 holds the note.
    const auto isInside = [start = sheet.points.front().GetEarliestTime(), end = sheet.points.back().GetLatestTime()](
                              float press) { return start <= press && press <= end; };

    // A button that has been down since before the note does not hold it.
    const JudgeResult result = JudgeLongPoints(sheet, button.held && isInside(button.lastPress));
    // These presses belong to the long note, and would otherwise be left for a chip on the same
    // lane. The time of the last press stays, so the hold goes on in the next frame.
    if (button.held)
        std::erase_if(button.presses, isInside);
    return result;
}

JudgeResult NoteReferee::JudgeLongPoints(Sheet& sheet, bool holding) const {
    for (auto index = sheet.FindDue(); index; index = sheet.FindDue(*index + 1)) {
        const JudgePoint& point = sheet.points[*index];
        if (point.kind == JudgePointKind::Long) {
            if (const JudgeResult result = sheet.Decide(*index, holding); IsJudged(result.type))
                return result;
            continue;
        }

        JudgeResult& open = sheet.results[*index];
        const float earliest = point.GetEarliestTime();
        const float latest = point.GetLatestTime();
        // Each frame adds the part of the window that it covers. For a window from 10.0 to 10.5, a
        // frame from 9.98 to 10.02 counts from 10.0 and adds 0.02 / 0.5 = 0.04. A frame that
        // begins after the window would add a negative share, and is left out.
        if (holding && m_previousTime < latest) {
            open.holdRatio += (std::min(m_time, latest) - std::max(m_previousTime, earliest)) / (latest - earliest);
            open.time = m_time;  // so that going back forgets this share too
        }
        // The verdict waits for the end of the window and comes after the last share is added. A
        // pass is recorded at the point's own time, which makes its offset 0.
        if (TypeAt(point, m_time) == JudgeType::Miss) {
            return open.holdRatio > kHoldRatioToPass ? sheet.Record(*index, JudgeType::CriticalHold, point.time)
                                                     : sheet.Record(*index, JudgeType::Miss, m_time);
        }
    }
    return {};
}

JudgeResult NoteReferee::JudgeKnobNote(Sheet& sheet) {
    KnobState& knob = StateOf(m_knobs, sheet.points.front().lane);
    // Slams to either side may be open together. They are to be played in order.
    std::optional<JudgePointKind> firstSlam;

    for (auto index = sheet.FindDue(); index; index = sheet.FindDue(*index + 1)) {
        const JudgePointKind kind = sheet.points[*index].kind;
        JudgeResult result;
        if (IsSlam(kind)) {
            // With slam windows, a left slam at 10.00 and a right one at 10.04 are both open at
            // 10.01, but a turn to the right hits neither. The right one can be hit once the left
            // is judged, at the latest as a miss at 10.05.
            firstSlam = firstSlam.value_or(kind);
            const KnobDirection wanted = kind == JudgePointKind::SlamLeft ? KnobDirection::Left : KnobDirection::Right;
            result = sheet.Decide(*index, kind == firstSlam && knob.direction == wanted);
        } else {
            result = JudgeKnobTick(sheet, *index, knob);
        }
        if (IsJudged(result.type))
            return result;
    }
    return {};
}

JudgeResult NoteReferee::JudgeKnobTick(Sheet& sheet, std::size_t index, KnobState& knob) const {
    if (knob.onLaserTimes.empty())
        return sheet.Decide(index, false);

    const JudgePoint& point = sheet.points[index];
    // Takes the earliest sample that is not before the window. For a tick at 10.0 with its window
    // of 1/60 s either way, 9.980 is passed over and 9.984 hits; if the first one found is at
    // 10.02, the tick is missed. With samples only from before the window, the tick stays open.
    const auto found =
        std::ranges::find_if(knob.onLaserTimes, [&](float time) { return IsJudged(TypeAt(point, time)); });
    if (found == knob.onLaserTimes.end())
        return {};
    const float time = *found;
    // A sample serves one tick only, so two ticks whose windows overlap need two samples.
    knob.onLaserTimes.erase(found);
    return sheet.Record(index, TypeAt(point, time), time);
}

JudgeResult NoteReferee::AutoJudgeNote(const INote& note, float time) {
    if (note.GetJudgePoints().empty())
        return {};
    Sheet sheet = OpenSheet(note);
    if (sheet.points.front().kind == JudgePointKind::Chip) {
        const bool due = sheet.IsOpen(0) && time >= sheet.points.front().time;
        return due ? sheet.Record(0, JudgeType::SCriticalLate, time) : JudgeResult{};
    }
    // Points come due by the time of the last Judge call, but are hit only once the time passed in
    // reaches them, so Judge has to keep running during automatic play.
    for (auto index = sheet.FindDue(); index; index = sheet.FindDue(*index + 1)) {
        if (time >= sheet.points[*index].time)
            return sheet.Record(*index, JudgeType::CriticalHold, time);
    }
    return {};
}

void NoteReferee::Update(float time) {
    // A result made at 12.0 is reset by a call with 11.5 and its point is open again, while one
    // made at exactly 11.5 stays.
    for (auto& [noteId, results] : m_results)
        std::ranges::replace_if(
            results, [&](const JudgeResult& result) { return result.time > time; }, JudgeResult{});
}

NoteReferee::NoteReferee() {
    for (ButtonState& button : m_buttons)
        button.presses.reserve(kRoomForFrameInputs);
    for (KnobState& knob : m_knobs)
        knob.onLaserTimes.reserve(kRoomForKnobSamples);
}

void NoteReferee::Reserve(const INote& note) {
    // A note without points is never judged, and keeps no results.
    if (!note.GetJudgePoints().empty())
        m_results[note.GetId()].resize(note.GetJudgePoints().size());
}

bool NoteReferee::IsNoteJudged(const INote& note) const {
    const auto found = m_results.find(note.GetId());
    // A note that has no entry yet counts as not judged, as does one with any point still open.
    return found != m_results.end() && std::ranges::all_of(found->second, IsJudged, &JudgeResult::type);
}

}  // namespace Game
