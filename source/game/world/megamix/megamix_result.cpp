/*
 * Turns a finished megamix battle into two results: turn records with the slots' scores, points
 * and kastro levels, and one stage record for the track as a whole. CommitResult is the entry
 * point; it stores the turn records in the battle progress before it adds the stage. The turn list
 * joins the chart's segments with the collector's records by segment index, while the stage record
 * draws on the chart, the music sync and, after a session, the matching's members.
 */
#include "game/world/megamix/megamix_battle_world.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/megamix/megamix_records.h"
#include "game/world/megamix/turn_sequence.h"
#include "game/world/play/stage_statistics.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "network/peer/matching_info.h"

namespace Game {

std::vector<TurnRecord> MakeTurnRecords(std::span<const MegamixSegment> segments,
                                        const MatchingScoreCollector& collector, const KastroLevels& levels) {
    std::vector<TurnRecord> turns;
    for (const MegamixSegment& segment : segments) {
        TurnRecord& turn = turns.emplace_back();
        turn.card = {static_cast<int>(segment.card.musicId), static_cast<int>(segment.card.key)};
        const auto segmentLevels = levels.find(segment.index);
        for (int slot = 0; slot < gamedata::kBattleSlotCount; ++slot) {
            const auto& records = collector.GetRecords(slot);
            // Records are indexed by turn number, and an unknown slot gives an empty list. A
            // collector made for 11 turns holds elements 0 to 11, so a segment 12 keeps its card
            // and default players.
            if (segment.index >= records.size())
                continue;
            const MatchingScoreCollector::TurnRecord& record = records[segment.index];
            TurnRecord::Player& player = turn.players[static_cast<std::size_t>(slot)];
            const bool kastro = segmentLevels != levels.end();
            // An entry for the segment puts the whole turn on the EX score, even for a slot that
            // spent no kastro. The collector compares the same value when it decides the turn.
            player.score = kastro ? record.exScore : record.score;
            player.battlePoints = record.points;
            if (kastro) {
                const auto level = segmentLevels->second.find(slot);
                player.kastroLevel = level == segmentLevels->second.end() ? 0 : level->second;
            }
        }
    }
    return turns;
}

void AddBattlePartners(const CBaseMatchingInfo& matching, bool local, StageRecord& stage) {
    stage.memberId = matching.peerId;
    // Stops at whichever limit comes first. The partner count is also the next free element, so a
    // gap among the peers leaves no gap among the partners.
    for (std::uint32_t peer = 0; peer < network::kMaxMembers && stage.partnerCount < gamedata::kMaxPartners; ++peer) {
        // A rival who has left since is still one of the battle's members.
        if (peer == matching.peerId || !matching.GetMemberRecord(peer).present)
            continue;
        const gamedata::PlayerDisplayData& record = matching.GetMemberRecord(peer);
        stage.partners[static_cast<std::size_t>(stage.partnerCount++)] = PartnerEntry{
            .memberId = peer, .display = record, .creatorItemMask = record.creatorItemMask, .local = local};
    }
}

StageRecord MegamixBattleWorld::MakeStageRecord() const {
    StageRecord stage;
    stage.display = BuildStageDisplayBlock(m_param.desc);
    stage.creatorItemMask = GetCreatorItemMask();
    // Read before CommitResult adds this record, so the track itself is not counted yet.
    stage.trackNumber = gamedata::GetStageResults().GetStageCount();
    stage.stageType = static_cast<int>(GetStageType(stage.trackNumber));
    stage.musicId = gamedata::kGeneratedMusicId;
    stage.generatedTrack = true;
    CountJudgements(m_chart->GetJudgeHistory(), stage);
    stage.knobPoints = KnobPointsOf(m_parts->context->GetSlamCounter());
    stage.musicResyncCount = static_cast<std::uint16_t>(m_musicSync.resyncCount);
    stage.largestMusicDriftMs = m_musicSync.largestDriftMs;
    stage.largestMusicDistanceMs = m_musicSync.largestDistanceMs;
    // Without a session at the start the matching's records may be left over from one that found nobody.
    if (const CBaseMatchingInfo* matching = m_link->matching; matching && m_session)
        AddBattlePartners(*matching, m_localSession, stage);
    return stage;
}

void MegamixBattleWorld::StoreTurnRecords() const {
    GetBattleProgressData()->GetMegamixProgress()->SetTurnResults(
        MakeTurnRecords(m_chart->GetSegments(), m_sequence->GetCollector(), m_sequence->GetKastroLevels()));
}

// Unless the battle has finished and was playable, returns false and leaves both results
// untouched.
bool MegamixBattleWorld::CommitResult() {
    if (!m_finished || m_unplayable)
        return false;
    StoreTurnRecords();
    gamedata::GetStageResults().AddStage(MakeStageRecord());
    return true;
}

}  // namespace Game
