/*
 * Reads a record's three sets of results as one value, by the RecordKind that the caller asks for.
 * The getters differ only in the fields they hand to OfKind and in how two sets combine: the
 * larger value for results, the sum for play counts. UpdateRecordRadarPoints is the one function
 * here that changes a record.
 */
#include "gamedata/music/chart_record.h"

#include <algorithm>
#include <functional>

#include "gamedata/music/play_context.h"

namespace {

// Scores of 5, 9 and 7 give 9 for BestOfTwo with the maximum; play counts of 2, 3 and 4 give 5 for
// BestOfTwo and 9 for BestOfAll with the sum. A number outside the enum falls through to
// `unknownKind`.
template <class T, class Combine>
T OfKind(gamedata::RecordKind kind, T set1, T set2, T set3, T unknownKind, Combine combine) {
    switch (kind) {
        case gamedata::RecordKind::Set1: return set1;
        case gamedata::RecordKind::Set2: return set2;
        case gamedata::RecordKind::BestOfTwo: return combine(set1, set2);
        case gamedata::RecordKind::BestOfAll: return combine(combine(set1, set2), set3);
    }
    return unknownKind;
}

}  // namespace

std::uint32_t GetRecordBestScore(const ChartRecord& record, gamedata::RecordKind kind) {
    return OfKind(kind, record.score1, record.score2, record.score3, 0u, std::ranges::max);
}

// Set 2 has no EX score, so a zero stands in for it: Set2 yields 0 and BestOfTwo is simply set 1.
std::uint32_t GetRecordBestExScore(const ChartRecord& record, gamedata::RecordKind kind) {
    return OfKind(kind, record.exScore1, 0u, record.exScore3, 0u, std::ranges::max);
}

gamedata::ClearType GetRecordBestClear(const ChartRecord& record, gamedata::RecordKind kind) {
    return OfKind(kind, record.clear1, record.clear2, record.clear3, gamedata::ClearType::Invalid, std::ranges::max);
}

gamedata::ScoreGrade GetRecordBestValue(const ChartRecord& record, gamedata::RecordKind kind) {
    return OfKind(kind, record.grade1, record.grade2, record.grade3, gamedata::ScoreGrade::Invalid, std::ranges::max);
}

std::uint32_t GetRecordPlayCount(const ChartRecord& record, gamedata::RecordKind kind) {
    return OfKind(kind, record.playCount1, record.playCount2, record.playCount3, 0u, std::plus());
}

void UpdateRecordRadarPoints(ChartRecord& record) {
    const gamedata::RadarMap earned =
        gamedata::GetPlayContext().CalcChartRadarPoints(record.musicId, record.chart, record.score1, record.exScore1);
    // Points only rise, and an axis that is not in the map keeps what it holds.
    for (const auto& [axis, points] : earned) {
        std::uint32_t& held = record.radarPoints[static_cast<int>(axis)];
        held = std::max(held, points);
    }
}
