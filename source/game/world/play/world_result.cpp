/*
 * Turns a finished play into a stage record and stores it. CommitResult is the way in: it turns
 * away plays that do not count, has MakeStageRecord gather the record from the description, the
 * player, the timing statistics and the matching, and then updates the stage results, the
 * remembered music, the battle scores and the player's counters. The helpers above them each fill
 * one part of the record and change nothing else, apart from RememberMusic and StoreBattleScores,
 * which write to the player's and the battle's data.
 */
#include <algorithm>

#include "chart/model/fumen_data.h"
#include "game/core/scoring/note_scorer.h"
#include "game/world/match/matching_sequence.h"
#include "game/world/options/premium_time.h"
#include "game/world/play/fumen_player.h"
#include "game/world/play/game_world_qxr.h"
#include "game/world/play/stage_statistics.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/stage/grades.h"
#include "gamedata/stage/stage_result_game_data.h"

namespace Game {
namespace {

constexpr float kPerPercent = 0.01f;
constexpr int kHundredthsPerPercent = 100;
constexpr float kSecondsPerMs = 0.001f;
constexpr std::uint8_t kLastChartSlot = 4;

// The strictest mark is tested first: a play that is all critical also has no miss, so the other
// order would never give Perfect.
gamedata::ClearType ComputeClearMark(const IGameFumenPlayResult& result, GaugeKind gauge) {
    if (!result.IsCleared())
        return gamedata::ClearType::Crash;
    if (result.IsCompletedAllCritical())
        return gamedata::ClearType::Perfect;
    if (result.IsCompletedWithoutMiss())
        return gamedata::ClearType::UltimateChain;
    // A play that fell back to the backup gauge still completes, but no longer earns the excessive
    // mark.
    return gauge == GaugeKind::Excessive && !result.IsOnBackupGauge() ? gamedata::ClearType::ExcessiveComplete
                                                                      : gamedata::ClearType::Complete;
}

/// A play without a backup gauge has only its own gauge to give.
void WriteResult(const IGameFumenPlayResult& result, GaugeKind gauge, bool backupGauge, StageRecord& stage) {
    // The play ended on the normal gauge, so the record shows that one and not the gauge chosen at
    // the start.
    if (result.IsOnBackupGauge())
        stage.display.gaugeType = gamedata::GaugeType::Normal;
    stage.clearType = ComputeClearMark(result, gauge);
    const gamedata::ScoreGrade grade = ScoreGradeOf(result.GetScore());
    stage.grade = grade == gamedata::ScoreGrade::None ? gamedata::ScoreGrade::Invalid : grade;
    stage.score = result.GetScore();
    stage.exScore = result.GetExScore();
    stage.exScoreRate = result.GetExScoreRate();
    const bool normal = gauge == GaugeKind::Normal;
    // With an excessive gauge at 40 and its backup at 82, gauge becomes 0.82 and effectiveGauge
    // 0.40. Without a backup both become 0.40, and with the normal gauge effectiveGauge is 0.
    stage.gauge = (normal || !backupGauge ? result.GetGaugeValue() : result.GetBackupGaugeValue()) * kPerPercent;
    stage.effectiveGauge = normal ? 0.0f : result.GetGaugeValue() * kPerPercent;
    stage.maxChain = result.GetMaxChain();
    stage.progress = result.GetProgress();
}

void WriteTimekeeping(const DrawSyncStatistics& picture, const MusicSync& music, StageRecord& stage) {
    stage.driftFrames = static_cast<std::uint16_t>(picture.driftFrames);
    stage.longestDriftRun = static_cast<std::uint16_t>(picture.longestRunFrames);
    stage.driftEpisodes = static_cast<std::uint16_t>(picture.driftEpisodes);
    // Stored at ten times its value, so a start of 12 becomes 120.
    stage.longestDriftTime = static_cast<std::uint16_t>(picture.longestRunStart * 10);
    stage.musicResyncCount = static_cast<std::uint16_t>(music.resyncCount);
    stage.largestMusicDriftMs = music.largestDriftMs;
    stage.largestMusicDistanceMs = music.largestDistanceMs;
}

void WriteTempoRange(const std::vector<BpmInfo>& tempos, StageRecord& stage) {
    // The lowest and highest of an empty range are undefined, so the record is left as it was.
    if (tempos.empty())
        return;
    const auto [lowest, highest] = std::ranges::minmax(tempos, {}, &BpmInfo::bpm);
    // Tempos are kept as whole hundredths: 180.5 becomes 18050.
    stage.lowestTempo = static_cast<std::uint32_t>(lowest.bpm * 100);
    stage.highestTempo = static_cast<std::uint32_t>(highest.bpm * 100);
}

/// Of a battle's tracks, only the player's own pick is where the music select opens next time.
void RememberMusic(const GameWorldDesc& desc) {
    const auto battle = GetBattleProgressData();
    // The battle's data is looked into only in a battle, as the test on its left comes first. The
    // recent list below takes the track either way.
    if (!desc.battle || battle->GetArenaProgress()->GetCurrentStageKey() == battle->GetOwnSlot())
        gamedata::SetLastMusic(desc.musicId, desc.difficulty);
    gamedata::GameData<CPlayerParamGameData>().GetParam(gamedata::ParamRecord::RecentMusics).PushFront(desc.musicId);
}

PartnerEntry MakePartner(const IGameMatchingSequence& matching, int host, const gamedata::PlayerDisplayData& record,
                         float localProgress) {
    // The host id is used as the index into the progress table, and also becomes the partner's
    // member id.
    const HostProgressRecord& progress = matching.GetProgressTable()[host];
    PartnerEntry partner{.memberId = static_cast<std::uint32_t>(host), .display = record};
    // Later screens index tables with both, so a peer's values are brought into range.
    partner.display.difficulty = std::min<std::uint8_t>(record.difficulty, kLastChartSlot);
    if (static_cast<int>(record.gaugeType) > static_cast<int>(gamedata::GaugeType::ExSkillAnalyzer))
        partner.display.gaugeType = gamedata::GaugeType::Normal;
    // This comes after the range check and overrides it: a partner whose progress says so is shown
    // with the normal gauge, whatever the record holds.
    if (progress.Has(HostProgressRecord::kShowsGaugeA))
        partner.display.gaugeType = gamedata::GaugeType::Normal;
    partner.creatorItemMask = record.creatorItemMask;
    // Copied from the display block, not the record, so that it has the value already brought into
    // range.
    partner.difficulty = partner.display.difficulty;

    // The gauge is given in hundredths of a percent, so 70 becomes 7000. Errors are only known as
    // some or none, hence 1 or 0.
    gamedata::TrackOutcome outcome{.score = static_cast<int>(progress.score),
                                   .gauge = progress.gaugeA * kHundredthsPerPercent,
                                   .errors = progress.Has(HostProgressRecord::kNoError) ? 0 : 1,
                                   .gaugeType = partner.display.gaugeType,
                                   .completed = progress.Has(HostProgressRecord::kPlayOver),
                                   .failed = progress.Has(HostProgressRecord::kFailed),
                                   .ignoreGaugeType = progress.Has(HostProgressRecord::kShowsGaugeA)};
    partner.clearType = DecideClearType(outcome);
    // The second mark is the partner's as seen from the local player's end. If the local play
    // stopped at 0.6, the partner counts as failed in it, while clearType above keeps the
    // partner's own outcome.
    outcome.failed = outcome.failed || localProgress < 1.0f;
    partner.clearTypeAtLocalEnd = DecideClearType(outcome);
    const gamedata::ScoreGrade grade = ScoreGradeOf(static_cast<std::int32_t>(progress.score));
    partner.grade = grade == gamedata::ScoreGrade::None ? gamedata::ScoreGrade::Invalid : grade;
    partner.score = progress.score;
    partner.exScore = progress.exScore;
    partner.local = matching.IsLocalMember(host);
    partner.excluded = matching.IsBotHost(host);
    // Limited before it is narrowed: 300 cut down to eight bits would read 44.
    partner.gaugePercent = static_cast<std::uint8_t>(std::min<std::uint16_t>(progress.gaugeA, 100));
    partner.effectiveGaugePercent = static_cast<std::uint8_t>(std::min<std::uint16_t>(progress.gaugeB, 100));
    // This field holds seconds of chart time, not a share of the chart: 95000 ms gives 95.
    partner.progress = static_cast<float>(progress.chartTimeMs) * kSecondsPerMs;
    return partner;
}

void WritePartners(const IGameMatchingSequence& matching, float localProgress, StageRecord& stage) {
    stage.memberId = static_cast<std::uint32_t>(matching.GetOwnHostId());
    int count = 0;
    for (const auto& [host, record] : matching.GetMembers()) {
        // The player has the record itself and is not a partner. Members who are not present are
        // passed over without using up a place, and the limit keeps the writes inside the array.
        if (host == matching.GetOwnHostId() || !record.present || count == gamedata::kMaxPartners)
            continue;
        stage.partners[count++] = MakePartner(matching, host, record, localProgress);
    }
    stage.partnerCount = std::max(matching.GetMemberCount() - 1, 0);
}

void StoreBattleScores(const StageRecord& stage) {
    const auto battle = GetBattleProgressData();
    const auto scoresOf = [](const auto& player) {
        return gamedata::StageScores{static_cast<int>(player.score), static_cast<int>(player.exScore)};
    };
    // Scores are keyed by battle slot, starting with the player's own; a partner's member id
    // serves as the slot. Entries without a member are left out, so the battle gets scores only
    // for players who were there.
    std::map<int, gamedata::StageScores> scores{{battle->GetOwnSlot(), scoresOf(stage)}};
    for (const PartnerEntry& partner : stage.GetPartners()) {
        if (partner.memberId != gamedata::kNoMemberId)
            scores[static_cast<int>(partner.memberId)] = scoresOf(partner);
    }
    battle->GetArenaProgress()->AddStageResult(scores);
}

}  // namespace

StageRecord GameWorldQXR::MakeStageRecord() const {
    StageRecord stage;
    // Has to come before WriteResult, which may change the gauge type inside this block.
    stage.display = BuildStageDisplayBlock(m_desc);
    stage.creatorItemMask = GetCreatorItemMask();
    // The number of stages stored so far, so the first track gets 0. The record must be made
    // before it is added to the results, or it would count itself.
    stage.trackNumber = gamedata::GetStageResults().GetStageCount();
    stage.stageType = static_cast<int>(GetStageType(stage.trackNumber));
    stage.musicId = m_desc.musicId;
    stage.difficulty = m_desc.difficulty;
    stage.level = m_desc.level;
    WriteResult(*m_player, m_desc.gauge.kind, m_desc.backupGauge, stage);
    CountJudgements(m_player->GetObjects().GetReferee().GetResults(), stage);
    stage.knobPoints = KnobPointsOf(m_parts->context->GetSlamCounter());

    // Other gauges leave the entry at its default; CommitResult takes 0 to mean that there is
    // nothing to count.
    if (m_desc.gauge.kind == GaugeKind::HexadicRate)
        stage.zudaRozudEntry = FindZudaRozudEntryByMusic(m_desc.musicId);
    stage.endsCredit = m_desc.stageType == gamedata::StageType::Extra;
    stage.generatedTrack = m_desc.generatedTrack;
    stage.mixId = m_desc.mixId;
    stage.seed = m_desc.seed;
    stage.sCriticalMode = m_desc.exScoreDisplay;

    const PremiumTimeValues& premium = *m_parts->context->GetPremiumTimeValues();
    stage.premiumRetryCount = premium.restartCount;
    stage.premiumOption = static_cast<std::uint32_t>(m_premium->GetCommittedOption());
    stage.premiumProgress = premium.progress;

    WriteTimekeeping(m_parts->drawClock->GetSyncStatistics(), m_musicSync, stage);
    // Only a generated track records its tempo range, and only if its chart was loaded.
    if (m_desc.generatedTrack && m_chart)
        WriteTempoRange(m_chart->GetBpmInfos(), stage);
    for (const auto& [musicId, chart] : m_desc.sourceCharts)
        stage.sourceCharts.push_back({musicId, chart});
    // A stage played without matching keeps the record's default partners and member id.
    if (m_matching)
        WritePartners(*m_matching, m_player->GetProgress(), stage);
    return stage;
}

bool GameWorldQXR::CommitResult() {
    // Returns false with nothing changed for a demo, a tutorial, a play that has not reached the
    // end of StateFinish, or a refused chart. Nothing here marks the result as stored, so a second
    // call would add the stage again.
    if (m_desc.demo || m_desc.tutorial || !m_finished || m_unplayable)
        return false;
    const StageRecord stage = MakeStageRecord();
    // Counts failed tracks over the credit, not just this stage.
    if (stage.clearType == gamedata::ClearType::Crash)
        ++gamedata::GetCreditState().failedTrackCount;
    gamedata::GetStageResults().AddStage(stage);

    // A generated track is not remembered as music to return to.
    if (!m_desc.generatedTrack)
        RememberMusic(m_desc);
    if (m_desc.battle)
        StoreBattleScores(stage);
    // The option is kept only from plays with premium time, so other plays leave the stored choice
    // alone.
    if (m_desc.premiumTime)
        StorePremiumOption(m_premium->GetCommittedOption());
    if (stage.zudaRozudEntry != 0)
        gamedata::AddPlayerParam(gamedata::Param::ZudaRozudPlayCount[stage.zudaRozudEntry]);
    return true;
}

}  // namespace Game
