/*
 * Translates a played stage into the codes, counts and log text of the service, and writes the
 * outcome into a request. Building comes first and reads the stage together with some values of
 * the running credit, such as the play id and the start type, which are taken at the time of the
 * call. The first build of a stage also adds it to the player's statistics; a flag in the stage
 * itself keeps later builds from adding it again. Writing copies the finished record and changes
 * nothing but the request.
 */
#include "gamedata/stage/track_save_record.h"

#include <algorithm>
#include <utility>

#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/report_sources.h"
#include "gamedata/stage/grades.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stage/statistics_game_data.h"
#include "platform/property.h"
#include "platform/text/format.h"

namespace {

// Scales the gauge to a whole number: 0.5 is sent as 5000.
constexpr float kFullEffectiveRate = 10000.0f;

// The mode stored with the stage wins; the running mode stands in when none was stored.
gamedata::GameMode GetStageGameMode(const StageRecord& stage) {
    return stage.display.gameMode == gamedata::GameMode::None ? CurrentGameMode() : stage.display.gameMode;
}

/// Surviving on a gauge of a course or an event earns the chart no clear mark.
gamedata::ClearType GetReportedClearType(const StageRecord& stage) {
    const gamedata::GaugeType gauge = stage.display.gaugeType;
    const bool special =
        gamedata::IsCourseGauge(gauge) || gamedata::IsSurgingRateGauge(gauge) || gamedata::IsHexadicRateGauge(gauge);
    // Just these two clear types are lowered to a crash. Any other result passes through
    // unchanged, even on a special gauge.
    const bool plainClear =
        stage.clearType == gamedata::ClearType::Complete || stage.clearType == gamedata::ClearType::ExcessiveComplete;
    return special && plainClear ? gamedata::ClearType::Crash : stage.clearType;
}

/// Null for a stage that no selection of the player's came before.
const MusicSelectStatsEntry* GetMusicSelectStatsForStage(gamedata::GameMode mode, int stageIndex) {
    // The pointers returned below lead into the map of the statistics object and are valid until
    // it is cleared, so use them at once.
    auto& statistics = gamedata::GameData<CStatisticsGameData>();
    switch (mode) {
        case gamedata::GameMode::Normal:
        case gamedata::GameMode::Friend:
        case gamedata::GameMode::Blaster:
        case gamedata::GameMode::PremiumTime:
        // A stage without an entry gets a default one here, so the result isn't null and the log
        // shows t99s0r0.
        case gamedata::GameMode::MegamixBattle: return &statistics.GetStageStats(stageIndex);
        // A course reports its selection with its first stage; the later ones have none.
        case gamedata::GameMode::SkillAnalyzer: return stageIndex == 0 ? &statistics.GetLastStageStats() : nullptr;
        case gamedata::GameMode::ArenaBattle:
        case gamedata::GameMode::SingleBattle: {
            const gamedata::IBattleReportSource* battle = gamedata::GetReportSources().battle;
            // Without a battle source, or for a stage that the source doesn't attribute to the
            // player's choice, the log goes without selection times.
            return battle && battle->IsSelectedArenaStage(stageIndex) ? &statistics.GetLastStageStats() : nullptr;
        }
        default: return nullptr;
    }
}

/// The service expects no separator between a source's music and its difficulty. The mix is the stage's own, as the
/// generator held it during the play: a stage that is sent again later still names it.
std::string DescribeMix(const StageRecord& stage) {
    constexpr std::size_t kMaxBytes = 63;
    std::string text = FormatString("mixid:%d,seed:%ld", stage.mixId, stage.seed);
    // Music 123 with difficulty 4 is appended as ",1234".
    for (const auto& [musicId, difficulty] : stage.sourceCharts)
        text += FormatString(",%d%d", musicId, difficulty);
    // The cut is made on the assembled text, so a long list of sources loses its end, possibly in
    // the middle of a number.
    return text.substr(0, kMaxBytes);
}

// Joins the entries with a comma and a space. The conditional ones are left out altogether when
// they don't apply, so a reader of the log must go by the labels and not by position.
std::string BuildTrackLog(const StageRecord& stage) {
    std::string log = FormatString("dfmt:%d, scr:%d", stage.longestDriftTime, stage.sCriticalMode ? 1 : 0);
    const gamedata::ReportSources& sources = gamedata::GetReportSources();
    const gamedata::GameMode mode = GetStageGameMode(stage);
    // Relies on the enum's order, in which the battle modes lie between these two.
    if (sources.battle && mode >= gamedata::GameMode::MegamixBattle && mode <= gamedata::GameMode::SingleBattle)
        log += FormatString(", arena:%d", sources.battle->GetMatchType());
    if (stage.musicResyncCount != 0)
        log += FormatString(", drop_sound:%d", stage.musicResyncCount);
    log += FormatString(", max_sound_delay:%.4lf", stage.largestMusicDriftMs);
    log += FormatString(", max_sound_distance:%.4lf", stage.largestMusicDistanceMs);
    if (stage.generatedTrack && sources.generatedMusic)
        log += ", " + DescribeMix(stage);
    if (const MusicSelectStatsEntry* stats = GetMusicSelectStatsForStage(CurrentGameMode(), stage.trackNumber))
        log += FormatString(", mstat: t%us%ur%u", stats->timeLimit, stats->secondsSpent, stats->secondsLeft);
    return log;
}

void CountInPlayStatistics(const StageRecord& stage, const TrackSaveRecord& track) {
    gamedata::AddPlayerParam(gamedata::Param::OnlineMatchings, track.onlineCount);
    // Online partners are added for every stage, local ones just while a single stage is recorded.
    // The stage must therefore be in the results before its record is built.
    if (gamedata::GetStageResults().GetStageCount() == 1)
        gamedata::AddPlayerParam(gamedata::Param::LocalMatchings, track.localCount);
    if (stage.endsCredit)
        gamedata::AddPlayerParam(gamedata::Param::ExtraStages);
    if (stage.countsDouble)
        gamedata::AddPlayerParam(gamedata::Param::FlaggedStages);
    if (stage.generatedTrack)
        gamedata::AddPlayerParam(gamedata::Param::GeneratedTrackPlays);
}

}  // namespace

TrackSaveRecord BuildTrackSaveRecord(const StageRecord& stage) {
    const gamedata::PlayerDisplayData& options = stage.display;
    // The normal gauge reports its plain value, all others their effective one.
    const float gauge = options.gaugeType == gamedata::GaugeType::Normal ? stage.gauge : stage.effectiveGauge;

    TrackSaveRecord track;
    track.playId = CurrentPlayId();
    track.trackNumber = static_cast<std::uint16_t>(stage.trackNumber);
    track.musicId = stage.musicId;
    // A difficulty that is no chart slot is sent as 0.
    track.musicType = gamedata::IsChartSlot(stage.difficulty) ? stage.difficulty : 0;
    track.score = stage.score;
    track.exScore = stage.sCriticalMode ? stage.exScore : 0;
    track.clearType = ClearTypeToServiceCode(GetReportedClearType(stage));
    track.scoreGrade = GradeToServiceCode(stage.grade);
    track.maxChain = stage.maxChain;
    track.just = stage.sCriticalMode ? stage.sCriticalCount : 0;
    // Outside S-critical mode the S-criticals are folded into the criticals. With 500 criticals
    // and 100 S-criticals, the mode sends just 100 and critical 500; without it they are 0 and
    // 600.
    track.critical = stage.criticalCount + (stage.sCriticalMode ? 0 : stage.sCriticalCount);
    track.near = stage.nearCount;
    track.error = stage.errorCount;
    // The cast drops the fraction: a gauge of 0.70009 becomes 7000.
    track.effectiveRate = static_cast<std::uint32_t>(gauge * kFullEffectiveRate);
    track.buttonRate = static_cast<std::uint32_t>(stage.buttonRate);
    track.longRate = static_cast<std::uint32_t>(stage.longRate);
    track.knobRate = static_cast<std::uint32_t>(stage.knobRate);
    track.mode = static_cast<std::uint8_t>(GameModeToServiceCode(GetStageGameMode(stage)));
    track.startOption = static_cast<std::uint8_t>(StartTypeToServiceCode(CurrentStartType()));
    // Gauge types beyond this one are not sent; the field then stays 0.
    if (options.gaugeType <= gamedata::GaugeType::ExSkillAnalyzer)
        track.gaugeType = static_cast<std::uint8_t>(options.gaugeType);
    // Two flags in one number: random alone gives 1, mirror alone 2, both 3.
    track.notesOption = static_cast<std::uint8_t>(2 * options.mirror + options.random);
    track.onlineCount = static_cast<std::uint16_t>(CountOnlineMembers(stage));
    track.localCount = static_cast<std::uint16_t>(CountLocalMembers(stage));
    // Partners are packed from the front, so one that is absent or excluded leaves no gap. The
    // slots left over keep an empty code and a score of 0. No more than kMaxPartners may pass the
    // filter, as the iterator has no other bound.
    auto matching = track.matching.begin();
    for (const PartnerEntry& partner : stage.partners) {
        if (partner.display.present && !partner.excluded)
            *matching++ = {partner.display.code, partner.score};
    }
    std::ranges::copy(stage.timingCounts, track.judge.begin());
    track.dropFrame = stage.driftFrames;
    track.dropFrameMax = stage.longestDriftRun;
    track.dropCount = stage.driftEpisodes;
    track.etc = BuildTrackLog(stage);
    track.mixId = stage.mixId;
    track.mixLike = stage.mixLike;
    track.challengeType = static_cast<std::uint8_t>(stage.premiumOption);
    track.retryCount = static_cast<int>(stage.premiumRetryCount);
    // Marks the stage and yields the old flag in one step, which is why a record sent again isn't
    // counted again. It stands last because the statistics read the partner counts filled in
    // above.
    if (!std::exchange(stage.counted, true))
        CountInPlayStatistics(stage, track);
    return track;
}

namespace gamedata {

// Each call appends a further node, so call it once per track and request.
void WriteTrackNode(platform::PropertyNode request, const TrackSaveRecord& track) {
    const platform::PropertyNode node = request.Append("track");
    node.Put("play_id", track.playId)
        .Put("track_no", track.trackNumber)
        .Put("music_id", track.musicId)
        .Put("music_type", track.musicType)
        .Put("score", track.score)
        .Put("exscore", track.exScore)
        .Put("clear_type", track.clearType)
        .Put("score_grade", track.scoreGrade)
        .Put("max_chain", track.maxChain)
        .Put("just", track.just)
        .Put("critical", track.critical)
        .Put("near", track.near)
        .Put("error", track.error)
        .Put("effective_rate", track.effectiveRate)
        .Put("btn_rate", track.buttonRate)
        .Put("long_rate", track.longRate)
        .Put("vol_rate", track.knobRate)
        .Put("mode", track.mode)
        .Put("start_option", track.startOption)
        .Put("gauge_type", track.gaugeType)
        .Put("notes_option", track.notesOption)
        .Put("online_num", track.onlineCount)
        .Put("local_num", track.localCount)
        .Put("challenge_type", track.challengeType)
        .Put("retry_cnt", track.retryCount)
        .PutArray("judge", track.judge)
        .Put("drop_frame", track.dropFrame)
        .Put("drop_frame_max", track.dropFrameMax)
        .Put("drop_count", track.dropCount)
        .Put("etc", track.etc)
        .Put("mix_id", track.mixId)
        .Put("mix_like", track.mixLike);
    // Writes every slot, used or not, so the node holds kMaxPartners "matching" children however
    // many partners there were.
    for (const TrackSaveRecord::Matching& partner : track.matching)
        node.Append("matching").Put("code", partner.code).Put("score", partner.score);
}

}  // namespace gamedata
