/*
 * Turns judgements into a history of score entries for each segment, so that a score can be read
 * as it stands now or as it stood at an earlier time or entry. RebuildSegments has to take up a
 * segment first: it works out the maxima from the notes and lays down an initial entry.
 * AddJudgement then derives a new entry from the last one. Judgements that come too early wait in
 * a queue, which RebuildSegments replays when it ends.
 */
#include "game/world/megamix/megamix_scorer.h"

#include <algorithm>

namespace Game {
namespace {

// 64 bits wide so that Scale multiplies in 64 bits: a score of 300 times this no longer fits into
// 32.
constexpr std::int64_t kScaledMax = 10000000;
constexpr std::int32_t kPointsPerJudgement = 10;
constexpr std::int32_t kScorePoints[kJudgeTypeCount] = {0, 0, 5, 10, 10, 10, 10, 10, 5, 0, 0};
constexpr std::int32_t kExPoints[kJudgeTypeCount] = {0, 0, 2, 4, 5, 2, 5, 4, 2, 0, 0};

// Rounds down: 15 of 40 points become 3,750,000. The maximum must not be 0, which RebuildSegments
// ensures by keeping it at 1 or more.
std::int32_t Scale(std::int32_t value, std::int32_t maximum) {
    return static_cast<std::int32_t>(value * kScaledMax / maximum);
}

/// The best that any of the point's windows pays.
std::int32_t GetBestExPoints(const JudgePoint& point) {
    std::int32_t best = 0;
    for (std::size_t type = 0; type < kJudgeTypeCount; ++type) {
        if (point.windows.Contains(static_cast<JudgeType>(type)))
            best = std::max(best, kExPoints[type]);
    }
    return best;
}

}  // namespace

// An unknown segment gives a shared blank entry: zero scores, but with noMiss, allCritical and
// allTop set. Do not keep the reference past the next judgement, as the list may grow and move.
const MegamixScorer::Entry& MegamixScorer::Latest(std::uint32_t segment) const {
    static const Entry kNone;
    const auto found = m_segments.find(segment);
    return found == m_segments.end() || found->second.entries.empty() ? kNone : found->second.entries.back();
}

std::int32_t MegamixScorer::GetEntryCount(std::uint32_t segment) const {
    const auto found = m_segments.find(segment);
    return found == m_segments.end() ? 0 : static_cast<std::int32_t>(found->second.entries.size());
}

// The initial entry is not a judgement, hence the minus 1: 8 points are complete at 9 entries. A
// known segment without points is complete at once.
bool MegamixScorer::IsComplete(std::uint32_t segment) const {
    const auto found = m_segments.find(segment);
    return found != m_segments.end() &&
           static_cast<std::int32_t>(found->second.entries.size()) - 1 == found->second.pointCount;
}

float MegamixScorer::GetLastNoteTime(std::uint32_t segment) const {
    const auto found = m_segments.find(segment);
    return found == m_segments.end() ? 0.0f : found->second.lastNoteTime;
}

const MegamixScorer::Entry* MegamixScorer::EntryAt(std::uint32_t segment, Position at) const {
    const auto found = m_segments.find(segment);
    if (found == m_segments.end() || found->second.entries.empty())
        return nullptr;
    const std::vector<Entry>& entries = found->second.entries;
    if (const auto* index = std::get_if<std::int32_t>(&at))
        return &entries[static_cast<std::size_t>(std::clamp(*index, 0, static_cast<std::int32_t>(entries.size()) - 1))];
    if (const auto* time = std::get_if<float>(&at)) {
        // Searched from the newest entry back, so of several entries with the same time the last
        // one counts. With entries at 0, 1.5 and 2.0 seconds, a time of 1.7 finds the one at 1.5.
        const auto entry =
            std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& e) { return e.time <= *time; });
        return entry == entries.rend() ? nullptr : &*entry;
    }
    return &entries.back();
}

std::int32_t MegamixScorer::GetScaledScoreAt(std::uint32_t segment, Position at) const {
    const Entry* entry = EntryAt(segment, at);
    return entry ? entry->scaledScore : 0;
}

std::int32_t MegamixScorer::GetExScoreAt(std::uint32_t segment, Position at) const {
    const Entry* entry = EntryAt(segment, at);
    return entry ? entry->exScore : 0;
}

std::int32_t MegamixScorer::GetScaledExScoreAt(std::uint32_t segment, Position at) const {
    const Entry* entry = EntryAt(segment, at);
    return entry ? entry->scaledExScore : 0;
}

void MegamixScorer::AddJudgement(float pointTime, JudgeType type, float time) {
    // The point's time picks the segment; the other time only stamps the entry. A late hit
    // therefore still counts for the segment its point lies in.
    const auto found = std::find_if(m_segments.begin(), m_segments.end(),
                                    [&](const auto& score) { return score.second.segment.Contains(pointTime); });
    if (found == m_segments.end() || found->second.entries.empty()) {
        m_pending.push_back({pointTime, type, time});
        return;
    }
    SegmentScore& score = found->second;
    const Entry& last = score.entries.back();
    Entry entry = last;
    entry.time = time;
    if (IsHit(type)) {
        entry.combo = last.combo + 1;
        entry.allCritical = last.allCritical && IsCritical(type);
        entry.allTop = last.allTop && IsSCritical(type);
    } else {
        entry.combo = 0;
        // Only a running combo can break: two misses in a row after a combo of 12 add one break,
        // not two.
        entry.breaks = last.combo >= 1 ? last.breaks + 1 : last.breaks;
        entry.noMiss = entry.allCritical = entry.allTop = false;
    }
    entry.maxCombo = std::max(entry.combo, last.maxCombo);
    const std::size_t index = IndexOf(type) < kJudgeTypeCount ? IndexOf(type) : 0;
    entry.score = std::clamp(last.score + kScorePoints[index], 0, score.maxScore);
    entry.scaledScore = Scale(entry.score, score.maxScore);
    entry.exScore = std::clamp(last.exScore + kExPoints[index], 0, score.maxExScore);
    entry.scaledExScore = Scale(entry.exScore, score.maxExScore);
    score.entries.push_back(entry);
}

void MegamixScorer::RebuildSegments(std::span<const MegamixSegment> segments, const NoteList& notes) {
    for (const MegamixSegment& segment : segments) {
        SegmentScore& score = m_segments[segment.index];
        if (!score.entries.empty() && score.segment.start == segment.start && score.segment.end == segment.end &&
            score.segment.closing == segment.closing)
            continue;
        // A segment whose bounds moved gets new maxima but keeps its entries. Their scaled scores
        // stay as they were; the next judgement scales with the new maximum.
        score.segment = segment;
        score.maxScore = score.maxExScore = score.pointCount = 0;
        for (const auto& note : notes) {
            const std::vector<JudgePoint>& points = note->GetJudgePoints();
            // The first point decides for the whole note, so a long note that runs over the end
            // counts in full where it begins.
            if (points.empty() || !segment.Contains(points.front().time))
                continue;
            const auto count = static_cast<std::int32_t>(points.size());
            score.maxScore += kPointsPerJudgement * count;
            score.maxExScore += count * GetBestExPoints(points.front());
            score.pointCount += count;
            score.lastNoteTime = std::max(score.lastNoteTime, note->GetEndTime());
        }
        score.maxScore = std::max(score.maxScore, 1);
        score.maxExScore = std::max(score.maxExScore, 1);
        score.entries.reserve(static_cast<std::size_t>(score.pointCount) + 1);
        if (score.entries.empty())
            score.entries.push_back(Entry{});
    }
    // The queue is emptied before the replay because AddJudgement puts back what still fits no
    // segment. Walking the member itself would then change it during the loop.
    for (const Pending& pending : std::exchange(m_pending, {}))
        AddJudgement(pending.pointTime, pending.type, pending.time);
}

}  // namespace Game
