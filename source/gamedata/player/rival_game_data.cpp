/*
 * Holds the player's rivals and their results, and builds a ranked comparison for each available
 * chart on which the player has a record. The load reply fills the rival list, and BuildComparison
 * then joins it with the player's own records into a table that GetComparison reads. That table is
 * a snapshot: rivals or records that change later show up only after another build. The reference
 * scores are kept separately and take no part in the ranking.
 */
#include "gamedata/player/rival_game_data.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/music/play_context.h"
#include "gamedata/node_reader.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"

namespace {

/// The values of a rival's result that we use; the service sends more.
enum ResultField { kMusicId, kChart, kScore, kExScore, kClear, kGrade, kResultFieldCount };

bool ReadResult(platform::PropertyNode music, RivalData& rival) {
    std::array<std::int32_t, kResultFieldCount> param{};
    if (music.ReadArray("param", param) < param.size())
        return false;
    // A complete result for an unknown music or chart is dropped without failing the reply; only a
    // short array fails it. Of two results for one chart, the later one stays.
    if (gamedata::IsTableMusicId(param[kMusicId]) && gamedata::IsChartSlot(param[kChart])) {
        rival.records[{param[kMusicId], param[kChart]}] = {
            static_cast<std::uint32_t>(param[kScore]), static_cast<std::uint32_t>(param[kExScore]),
            ClearTypeFromServiceCode(param[kClear]), GradeFromServiceCode(param[kGrade])};
    }
    return true;
}

RivalScoreEntry GetOwnResult(const ChartRecord& record) {
    return {GetRecordBestScore(record, gamedata::RecordKind::BestOfTwo), record.exScore1,
            GetRecordBestClear(record, gamedata::RecordKind::BestOfTwo),
            GetRecordBestValue(record, gamedata::RecordKind::BestOfTwo)};
}

void Rank(RivalChartRanking& lines, int lastIndex, std::uint32_t RivalScoreEntry::*field) {
    const int last = std::min(lastIndex, gamedata::kMaxRivals);
    // Compared as signed, so a service value of -1, held as 0xFFFFFFFF, sorts below 0 and not
    // above every real score.
    const auto key = [&](int line) { return static_cast<std::int32_t>(lines[line].result.*field); };
    // A line moves above another only on a strictly higher key, so the player stays above an equal rival.
    std::stable_sort(lines.begin(), lines.begin() + last + 1,
                     [&](const RivalCompareEntry& a, const RivalCompareEntry& b) {
                         return static_cast<std::int32_t>(a.result.*field) > static_cast<std::int32_t>(b.result.*field);
                     });
    // A key of -1 stands for no result, and gets no rank.
    std::int32_t previousKey = -1;
    std::uint8_t rank = RivalCompareEntry::kNoRank;
    for (int line = 0; line <= last; ++line) {
        // The rank moves on to the line's index only when the key changes, so equal keys share a
        // rank and the next one skips: 900, 900, 700 gives 0, 0, 2.
        if (std::exchange(previousKey, key(line)) != key(line))
            rank = static_cast<std::uint8_t>(line);
        lines[line].rank = rank;
    }
}

}  // namespace

RivalScoreEntry RivalData::GetRecord(int musicId, int chart) const {
    const auto found = records.find({musicId, chart});
    return found != records.end() ? found->second : RivalScoreEntry();
}

void RankRivalsByScore(RivalChartRanking& lines, int lastIndex) {
    Rank(lines, lastIndex, &RivalScoreEntry::score);
}

// Equal second scores keep the order in which the lines arrive, so lines already ranked by score
// stay in score order within a tie.
void RankRivalsBySecondScore(RivalChartRanking& lines, int lastIndex) {
    Rank(lines, lastIndex, &RivalScoreEntry::exScore);
}

void CRivalGameData::Reset() {
    m_rivals.clear();
    m_references.clear();
    m_comparison.clear();
}

RivalReferenceScores CRivalGameData::GetReference(int musicId, int chart) const {
    const auto found = m_references.find({musicId, chart});
    return found != m_references.end() ? found->second : RivalReferenceScores();
}

void CRivalGameData::SetReference(int musicId, int chart, const RivalReferenceScores& scores) {
    m_references[{musicId, chart}] = scores;
}

bool CRivalGameData::ReadLoadRivalReply(platform::PropertyNode reply) {
    for (platform::PropertyNode node : reply.All("rival")) {
        // BuildComparison depends on this limit, as its array has room for the player and three
        // rivals. The list is not cleared here, so without a Reset a second reply adds to the
        // first.
        if (GetRivalCount() == gamedata::kMaxRivals)
            return false;
        RivalData rival{node.Get<std::int16_t>("no"),
                        gamedata::ReadStoredText(node, "seq", PlayerInfo::kMaxCodeBytes),
                        gamedata::ReadStoredText(node, "name", PlayerInfo::kMaxNameBytes),
                        {}};
        for (platform::PropertyNode music : node.All("music")) {
            if (!ReadResult(music, rival))
                return false;
        }
        // Added only after all its results are read, so a malformed one leaves no half-read rival
        // behind.
        m_rivals.push_back(std::move(rival));
    }
    return true;
}

void CRivalGameData::BuildComparison() {
    m_comparison.clear();
    const std::string ownName = gamedata::GetPlayContext().GetPlayerName();
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            const ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(music->id, chart);
            if (!record || !IsChartEntryAvailable(music, chart))
                continue;
            RivalChartRanking& lines = m_comparison[{music->id, chart}];
            // The player must go in first, because the ranking keeps this order between equal
            // scores.
            lines[0] = {.name = ownName, .result = GetOwnResult(*record), .own = true};
            int last = 0;
            for (const RivalData& rival : m_rivals)
                lines[++last] = {rival.name, static_cast<std::uint16_t>(rival.no), rival.GetRecord(music->id, chart)};
            RankRivalsByScore(lines, last);
        }
    }
}

// Gives a copy, so a caller can reorder it by the second score without changing the table.
RivalChartRanking CRivalGameData::GetComparison(int musicId, int chart) const {
    const auto found = m_comparison.find({musicId, chart});
    return found != m_comparison.end() ? found->second : RivalChartRanking();
}
