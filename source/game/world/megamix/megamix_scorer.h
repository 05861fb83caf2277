#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <variant>
#include <vector>

#include "game/core/judge/judge_type.h"
#include "game/core/notes/game_object.h"
#include "game/world/megamix/megamix_segment.h"

namespace Game {

/// Keeps the score of every segment of a megamix battle as it stood after each judgement.
class MegamixScorer {
public:
    struct Entry {
        float time = 0.0f;
        std::int32_t combo = 0;
        std::int32_t breaks = 0;
        std::int32_t maxCombo = 0;
        std::int32_t score = 0;
        std::int32_t scaledScore = 0;
        std::int32_t exScore = 0;
        std::int32_t scaledExScore = 0;
        bool noMiss = true;
        bool allCritical = true;
        bool allTop = true;
    };
    /// Latest, an entry number, or a time: the last entry made by then.
    using Position = std::variant<std::monostate, std::int32_t, float>;

    std::int32_t GetCombo(std::uint32_t segment) const { return Latest(segment).combo; }
    std::int32_t GetMaxCombo(std::uint32_t segment) const { return Latest(segment).maxCombo; }
    std::int32_t GetScaledScore(std::uint32_t segment) const { return Latest(segment).scaledScore; }
    std::int32_t GetExScore(std::uint32_t segment) const { return Latest(segment).exScore; }
    std::int32_t GetScaledExScore(std::uint32_t segment) const { return Latest(segment).scaledExScore; }
    /// With the initial entry; 0 for a segment it does not know.
    std::int32_t GetEntryCount(std::uint32_t segment) const;
    std::int32_t GetScaledScoreAt(std::uint32_t segment, Position at) const;
    std::int32_t GetExScoreAt(std::uint32_t segment, Position at) const;
    std::int32_t GetScaledExScoreAt(std::uint32_t segment, Position at) const;
    /// Null for a segment it does not know, or for a time before its first entry.
    const Entry* EntryAt(std::uint32_t segment, Position at) const;
    bool IsNoMiss(std::uint32_t segment) const { return Latest(segment).noMiss; }
    bool IsAllCritical(std::uint32_t segment) const { return Latest(segment).allCritical; }
    bool IsAllTop(std::uint32_t segment) const { return Latest(segment).allTop; }
    /// Every point of the segment has been judged.
    bool IsComplete(std::uint32_t segment) const;
    /// The latest end among the segment's notes.
    float GetLastNoteTime(std::uint32_t segment) const;
    bool Knows(std::uint32_t segment) const { return m_segments.contains(segment); }

    /// A judgement that falls into no segment waits until one covers its point.
    void AddJudgement(float pointTime, JudgeType type, float time);
    /// Takes the chart's segments; those that did not change keep their entries.
    void RebuildSegments(std::span<const MegamixSegment> segments, const NoteList& notes);

private:
    struct Pending {
        float pointTime;
        JudgeType type;
        float time;
    };
    struct SegmentScore {
        MegamixSegment segment;
        std::int32_t maxScore = 1;
        std::int32_t maxExScore = 1;
        std::int32_t pointCount = 0;
        float lastNoteTime = 0.0f;
        std::vector<Entry> entries;
    };

    const Entry& Latest(std::uint32_t segment) const;

    std::map<std::uint32_t, SegmentScore> m_segments;
    std::vector<Pending> m_pending;
};

}  // namespace Game
