/*
 * Joins generated charts into one running track. Appending a piece loads its chart into the object
 * player, takes the segment's times from the chart's measure lines and has the scorer rebuilt from
 * the loaded notes. Update first lets the object player judge, which comes back through OnJudged
 * to feed scorer, gauge and events, and only then works out which segment is current. The
 * judgements of a frame are therefore weighed against the closing window that the frame before
 * left behind.
 */
#include "game/world/megamix/megamix_fumen.h"

#include <algorithm>
#include <iterator>

#include "chart/model/fumen_data.h"
#include "game/core/events/play_events.h"
#include "game/core/playback/lane_converter.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "host/zel/log.h"

namespace Game {
namespace {

constexpr int kClosingMeasures = 8;
constexpr int kHandOverMeasures = 4;
constexpr float kHandOverLeadSeconds = 1.0f;
constexpr float kTempoLookBackSeconds = 0.1f;
constexpr float kDefaultBpm = 180.0f;
constexpr float kTopCharge = 10.0f;
constexpr float kHitCharge = 8.0f;

float TimeOfMeasure(const IFumenData* chart, int measure) {
    if (!chart)
        return 0.0f;
    const auto& lines = chart->GetMeasureLines();
    const auto found = std::ranges::find(lines, measure, &MeasureLineInfo::index);
    return found == lines.end() ? 0.0f : found->time;
}

// Searches from the back, which relies on lines sorted by time. With measures 0, 1 and 2 at 0, 2
// and 4 s, 3.9 s gives 1 and 4.0 s gives 2; NearlyEqual keeps a rounding error at a line from
// falling back a measure.
int MeasureAt(const IFumenData* chart, float time) {
    if (!chart)
        return 0;
    const auto& lines = chart->GetMeasureLines();
    const auto found = std::find_if(lines.rbegin(), lines.rend(), [&](const MeasureLineInfo& line) {
        return line.time < time || NearlyEqual(line.time, time);
    });
    return found == lines.rend() ? 0 : found->index;
}

float BpmAt(const IFumenData* chart, float time) {
    if (!chart)
        return kDefaultBpm;
    const auto& tempos = chart->GetBpmInfos();
    const auto found = std::find_if(tempos.rbegin(), tempos.rend(), [&](const BpmInfo& tempo) {
        return tempo.time < time || NearlyEqual(tempo.time, time);
    });
    return found == tempos.rend() ? kDefaultBpm : found->bpm;
}

float GetCharge(JudgeType type) {
    if (IsSCritical(type) || type == JudgeType::CriticalHold)
        return kTopCharge;
    return IsHit(type) ? kHitCharge : 0.0f;
}

}  // namespace

// Members are initialised in the order of their declaration, so m_objects and m_clock read `links`
// before it is moved into m_links. Declaring m_links ahead of them would leave them null pointers.
MegamixBattleFumen::MegamixBattleFumen(std::uint32_t seed, Links links)
    : m_objects(MakeGameObjectPlayer(links.judgeClock, links.drawClock, links.flags, links.buttons, links.knobs)),
      m_clock(links.judgeClock->GetGameTimer()),
      m_links(std::move(links)),
      m_seed(seed) {}

const MegamixSegment* MegamixBattleFumen::FindSegment(std::uint32_t index) const {
    const auto found = std::ranges::find(m_segments, index, &MegamixSegment::index);
    return found == m_segments.end() ? nullptr : &*found;
}

void MegamixBattleFumen::Load(const IFumenData* chart, MegamixLaneOptions lanes) {
    if (lanes.useChartLanes)
        m_links.lanes->Setup(m_seed, false, lanes.mirror);
    else
        m_links.lanes->Setup(m_seed, lanes.random, lanes.mirror);
    // Without a chart the objects loaded before stay in play; only the lanes have been set up
    // anew.
    if (chart)
        m_objects->Load(m_links.builder->Build(*chart, m_links.lanes.get(), m_clock->GetTime()));
}

void MegamixBattleFumen::AppendSegment(CardKey card, std::shared_ptr<const IFumenData> chart, bool isFinal, bool isEnd,
                                       MegamixLaneOptions lanes) {
    Load(chart.get(), lanes);
    // The first segment gets index 1, the index m_current starts with, so its start does not count
    // as a segment change.
    MegamixSegment segment{.index = GetLastSegmentIndex() + 1, .card = card, .isEnd = isEnd};
    const IFumenData* previous = m_lastChart.get();
    if (!chart) {
        // Nothing to time it by: it starts where the one before ends, and the turn in play keeps its end.
        segment.start = segment.end = segment.closing = segment.handOver =
            m_segments.empty() ? 0.0f : m_segments.back().end;
        segment.bpm = m_segments.empty() ? kDefaultBpm : m_segments.back().bpm;
    } else {
        // The new chart repeats the track so far, so the piece begins at the measure in which the
        // previous chart ended. If that was measure 16, the start is the time of measure 16 in the
        // new chart.
        const int join = previous ? MeasureAt(previous, previous->GetEndTime()) : 0;
        segment.start = TimeOfMeasure(chart.get(), join);
        if (!m_segments.empty()) {
            MegamixSegment& last = m_segments.back();
            // The previous segment now ends exactly where this one starts, which leaves neither
            // gap nor overlap for the searches in Update.
            last.end = segment.start;
            // Looking 0.1 s ahead of the closing time leaves out a tempo change that falls on the
            // closing line itself.
            last.bpm = BpmAt(chart.get(), last.closing - kTempoLookBackSeconds);
        }
        segment.end = chart->GetEndTime();
        const int lastMeasure = MeasureAt(chart.get(), segment.end);
        // With a last measure of 40 and measures of 2 s from 0, closing is measure 32 at 64 s, or
        // measure 40 at 80 s for the end piece. The hand-over is measure 36 less one second, 71 s,
        // or 64 s for the final piece.
        segment.closing = TimeOfMeasure(chart.get(), isEnd ? lastMeasure : lastMeasure - kClosingMeasures);
        segment.handOver = isFinal ? TimeOfMeasure(chart.get(), lastMeasure - kClosingMeasures)
                                   : TimeOfMeasure(chart.get(), lastMeasure - kHandOverMeasures) - kHandOverLeadSeconds;
        segment.bpm = BpmAt(chart.get(), segment.start);
    }
    m_segments.push_back(segment);
    zel_log_misc("MegamixBattle", "Segment %u: %.3f to %.3f s, closing %.3f s, hand-over %.3f s, %.1f BPM",
                 segment.index, static_cast<double>(segment.start), static_cast<double>(segment.end),
                 static_cast<double>(segment.closing), static_cast<double>(segment.handOver),
                 static_cast<double>(segment.bpm));
    // Has to follow both Load and push_back: it needs the new notes and the full list, including
    // the end just moved on the previous segment.
    m_scorer.RebuildSegments(m_segments, m_objects->GetNotes());
    // A missing chart leaves the last real one in place, so the next piece still has a track to
    // join.
    if (chart)
        m_lastChart = std::move(chart);
}

void MegamixBattleFumen::ReloadLastChart(MegamixLaneOptions lanes) {
    Load(m_lastChart.get(), lanes);
}

bool MegamixBattleFumen::IsPlayFinished() const {
    return !m_segments.empty() && m_clock->GetTime() > m_segments.back().end;
}

bool MegamixBattleFumen::IsSegmentScored(std::uint32_t index) const {
    // Knows comes first so that the other two are asked only about a segment the scorer has.
    return m_scorer.Knows(index) && m_scorer.IsComplete(index) && m_scorer.GetLastNoteTime(index) < m_clock->GetTime();
}

void MegamixBattleFumen::Update() {
    const float time = m_clock->GetTime();
    // Taken before the objects update, so that a combo changed without a judgement callback is
    // noticed too; such a change is reported below with type None and offset 0.
    const std::int32_t comboBefore = m_scorer.GetCombo(m_current.index);
    const auto playing =
        std::ranges::find_if(m_segments, [&](const MegamixSegment& s) { return s.start <= time && time < s.end; });
    if (playing != m_segments.end()) {
        // From a start of 60 s and a closing of 90 s, 75 s gives 0.5. Progress goes above 1 inside
        // the closing window: 93 s gives 1.1.
        const float length = playing->closing - playing->start;
        // A piece too short to have a closing window counts as played through.
        const float progress = length > 0.0f ? (time - playing->start) / length : 1.0f;
        m_links.events->PushEvent(Event::PlayPosition{.progress = progress, .time = time - playing->start});
    }

    m_frameJudgement.reset();
    m_objects->Update(
        true, [this](const INote& note, const JudgeResult& result, float at) { return OnJudged(note, result, at); });
    if (m_frameJudgement || m_scorer.GetCombo(m_current.index) != comboBefore) {
        const auto [type, offset] = m_frameJudgement.value_or(std::pair{JudgeType::None, 0.0f});
        m_links.events->PushEvent(Event::ChainChanged{.type = type,
                                                      .offset = offset,
                                                      .chain = m_scorer.GetCombo(m_current.index),
                                                      .maxChain = m_scorer.GetMaxCombo(m_current.index),
                                                      .noMiss = m_scorer.IsNoMiss(m_current.index)});
    }

    auto current = std::ranges::find_if(m_segments, [&](const MegamixSegment& s) {
        return s.start <= time && time < s.end && !NearlyEqual(time, s.end);
    });
    // The clock runs on past the end of the chart while no piece comes, as while a silent rival's card is awaited:
    // pieces appended behind it make the last of them with a length current, so that their turns can end.
    if (current == m_segments.end() && IsPlayFinished()) {
        const auto lasting = std::find_if(m_segments.rbegin(), m_segments.rend(),
                                          [](const MegamixSegment& s) { return s.start < s.end; });
        // Only a later segment is taken, so the play never steps back and the change is raised
        // once. base() points one past the element found, hence std::prev.
        if (lasting != m_segments.rend() && lasting->index > m_current.index)
            current = std::prev(lasting.base());
    }
    m_segmentChanged = false;
    if (current != m_segments.end()) {
        m_segmentChanged = current->index != m_current.index;
        // A copy, refreshed on each Update: an end moved by AppendSegment shows here only from the
        // next Update on. With no segment found, the old copy stays.
        m_current = *current;
    }
    m_inClosingWindow = time >= m_current.closing && time <= m_current.end;
}

GameObjectPlayer::CallbackResult MegamixBattleFumen::OnJudged(const INote& note, const JudgeResult& result,
                                                              float time) {
    const std::vector<JudgePoint>& points = note.GetJudgePoints();
    const auto index = static_cast<std::size_t>(std::max(result.pointIndex, 0));
    // The scorer gets the point's own time as well as the time of the judgement. A negative point
    // index counts as 0, and one beyond the list falls back to the judgement's time.
    m_scorer.AddJudgement(index < points.size() ? points[index].time : time, result.type, time);
    const float offset = result.type == JudgeType::CriticalHold ? 0.0f : result.offset;
    if (!m_inClosingWindow)
        m_links.gauge->AddCharge(GetCharge(result.type));
    m_links.events->PushEvent(
        Event::GaugeState{.value = static_cast<float>(static_cast<int>(m_links.gauge->GetValue()))});
    // Only a strictly larger distance replaces the one kept: after -0.02, 0.03 takes over, and a
    // later -0.03 does not.
    if (!m_frameJudgement || std::abs(m_frameJudgement->second) < std::abs(offset))
        m_frameJudgement = std::pair{result.type, offset};
    return {};
}

}  // namespace Game
