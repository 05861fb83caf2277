/*
 * Turns one finished track into what the player gains from it. `PayTrack` fixes the order for the
 * standard and the battle result: the play is merged into the chart record, gauge energy is paid
 * through a callback, bonus lines are computed and credited, then unlocks are applied and
 * collected. The steps share the global player data and the live chart record, so the values from
 * before the play have to be taken or passed in before the merge. The functions change that state
 * when they run, so a second call for the same track would pay again.
 */
#include "scene/result/rewards/track_rewards.h"

#include <algorithm>
#include <cmath>

#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/extend_commands.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/rules/unlock_conditions.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_record.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/time.h"
#include "scene/result/rewards/result_block.h"

namespace {

/// The play-mode setting under which a track earns no blaster energy.
constexpr int kNoBlasterOperation = 2;
constexpr int kMsPerSecond = 1000;

// Relies on the order of `ClearType`: `Complete` and whatever ranks above it count as cleared.
bool IsCleared(const StageRecord& stage) {
    return stage.clearType >= gamedata::ClearType::Complete;
}

/// A gauge whose clear is not a full clear on the record.
bool RecordsClearAsCrash(const StageRecord& stage) {
    // On these gauges `RecordPlayOnChart` lowers a clear to a crash, but only under rules with
    // `clearAsCrash` set.
    const gamedata::GaugeType gauge = stage.display.gaugeType;
    return gauge == gamedata::GaugeType::SkillAnalyzer || gauge == gamedata::GaugeType::ExSkillAnalyzer ||
           gamedata::IsSurgingRateGauge(gauge) || gamedata::IsHexadicRateGauge(gauge);
}

// Both arguments share one type `T`, so the stage's value must have exactly the type of the
// record's field.
template <class T>
void Raise(T& best, T value) {
    best = std::max(best, value);
}

// Needs a card, the Normal or Excessive gauge and one of the listed start types. This is an allow
// list: a start type added later earns nothing until it is entered here.
bool EarnsBlasterBase(const StageRecord& stage, const scene::TrackRewardRules& rules, const PlayerInfo& player) {
    constexpr gamedata::StartType kEarning[] = {gamedata::StartType::Standard, gamedata::StartType::Paradise,
                                                gamedata::StartType::PremiumTime, gamedata::StartType::ArenaStandard,
                                                gamedata::StartType::SingleStandard};
    const gamedata::GaugeType gauge = stage.display.gaugeType;
    return player.hasCard && (gauge == gamedata::GaugeType::Normal || gauge == gamedata::GaugeType::Excessive) &&
           std::ranges::find(kEarning, rules.startType) != std::end(kEarning);
}

// Here the list names the start types that do not earn, so a start type added later does earn. A
// full gauge, a track that was not cleared, a player without a card and a track that ends the
// credit earn nothing.
bool EarnsExTrack(const StageRecord& stage, const scene::TrackRewardRules& rules, const PlayerInfo& player) {
    constexpr gamedata::StartType kNotEarning[] = {gamedata::StartType::Light, gamedata::StartType::PremiumTime,
                                                   gamedata::StartType::MegamixBattle, gamedata::StartType::ArenaLight,
                                                   gamedata::StartType::SingleLight};
    return player.extrackEnergy < PlayerInfo::kFullExtraTrackEnergy && player.hasCard && IsCleared(stage) &&
           !stage.endsCredit && std::ranges::find(kNotEarning, rules.startType) == std::end(kNotEarning);
}

}  // namespace

namespace scene {

TrackRewardRules ReadTrackRewardRules(const StageRecord& stage) {
    TrackRewardRules rules;
    rules.operationMode = static_cast<int>(gamedata::GetOperationMode());
    rules.gameMode = CurrentGameMode();
    rules.startType = CurrentStartType();
    rules.blasterFactor = gamedata::GetExtendValues().blasterEnergyRate;
    // The entry is looked up first; whether it is open for this difficulty is asked only when it
    // exists.
    rules.zudaRozudStageOpen =
        GetZudaRozudEntry(stage.zudaRozudEntry) && IsZudaRozudEntryOpen(stage.zudaRozudEntry, stage.difficulty);
    return rules;
}

ChartRecordRules StandardChartRecordRules(const StageRecord& stage) {
    return {.clearAsCrash = true, .raiseExScore = stage.sCriticalMode, .rateChart = true};
}

ChartRecordRules BattleChartRecordRules(bool rateChart) {
    return {.clearAsCrash = false, .raiseExScore = IsExScoreDisplayEnabled(), .rateChart = rateChart};
}

void RecordPlayOnChart(ChartRecord& record, const StageRecord& stage, const ChartRecordRules& rules,
                       std::uint32_t nowSeconds) {
    // Only `Complete` and `ExcessiveComplete` are lowered; other clear types reach the record as
    // played, even on a course or rate gauge.
    gamedata::ClearType clear = stage.clearType;
    if (rules.clearAsCrash && RecordsClearAsCrash(stage) &&
        (clear == gamedata::ClearType::Complete || clear == gamedata::ClearType::ExcessiveComplete))
        clear = gamedata::ClearType::Crash;
    // The three rates belong to the play that set the best score and are replaced together with
    // it, even by lower ones. An equal score keeps the older rates. A negative rate is raised to 0
    // first, because converting a negative float to an unsigned integer is undefined; fractions
    // are cut off.
    if (record.score1 < stage.score) {
        record.score1 = stage.score;
        record.value1b = static_cast<std::uint32_t>(std::max(0.0f, stage.buttonRate));
        record.value1c = static_cast<std::uint32_t>(std::max(0.0f, stage.longRate));
        record.value1d = static_cast<std::uint32_t>(std::max(0.0f, stage.knobRate));
    }
    if (rules.raiseExScore)
        Raise(record.exScore1, stage.exScore);
    // Clear, grade and chain rise independently of the score, so the record's bests can come from
    // different plays.
    Raise(record.clear1, clear);
    Raise(record.grade1, stage.grade);
    Raise(record.value1a, stage.maxChain);
    ++record.playCount1;
    record.lastPlayTime = nowSeconds;
}

}  // namespace scene

// Does nothing when the stage has no chart record. The rating is worked out after the merge, from
// the record's bests and not from this play alone, so it has to follow `RecordPlayOnChart`.
void UpdateMusicRecord(const StageRecord& stage, const scene::ChartRecordRules& rules) {
    ChartRecord* record = scene::FindStageChartRecord(stage);
    if (!record)
        return;
    scene::RecordPlayOnChart(*record, stage, rules,
                             static_cast<std::uint32_t>(zel_time_now_msec(ZelClock::Utc) / kMsPerSecond));
    if (!rules.rateChart)
        return;
    if (IsEventEnabled(EventSwitchId::KELVANCE_ENABLE)) {
        const std::uint32_t rating = CalcTrackKelvance(stage.musicId, stage.difficulty,
                                                       GetRecordBestScore(*record, gamedata::RecordKind::BestOfTwo),
                                                       GetRecordBestValue(*record, gamedata::RecordKind::BestOfTwo),
                                                       GetRecordBestClear(*record, gamedata::RecordKind::BestOfTwo));
        Raise(record->rating, rating);
        UpdateBestKelvance();
    }
    if (IsEventEnabled(EventSwitchId::PLAYER_RADAR_ENABLE))
        UpdateRecordRadarPoints(*record);
}

// An open entry stage that is entry 0 or was not cleared fills the gauge outright, unless the
// credit started as Blaster. The check for a full gauge then returns 0, so that fill is not part
// of the returned gain.
int ComputeBlasterGain(const StageRecord& stage, const scene::TrackRewardRules& rules, PlayerInfo& player) {
    if (rules.zudaRozudStageOpen && (stage.zudaRozudEntry == 0 || !IsCleared(stage)) &&
        rules.startType != gamedata::StartType::Blaster) {
        player.blasterEnergy = scene::kFullBlasterEnergy;
        player.earnedBlasterEnergy += scene::kFullBlasterEnergy;
    }
    if (rules.operationMode == kNoBlasterOperation || player.blasterEnergy >= scene::kFullBlasterEnergy)
        return 0;

    int gain = EarnsBlasterBase(stage, rules, player) ? scene::kCardBlasterGain : 0;
    // Multiplying before dividing keeps the tenths: a base of 800 with factor 15 gives 12000 / 10
    // = 1200, and the pass doubles that to 2400.
    gain = gain * rules.blasterFactor / 10;
    if (player.blasterPassEnable)
        gain *= 2;
    // Scaled by the progress of the premium time and rounded up: 800 at a progress of 0.25 gives
    // 200, and a fraction counts as one more unit.
    if (rules.gameMode == gamedata::GameMode::PremiumTime)
        gain = static_cast<int>(std::ceil(static_cast<float>(gain) * stage.premiumProgress));
    const int energy = static_cast<int>(player.blasterEnergy);
    // Caps the gain at the room left: with 9500 stored, a gain of 800 becomes 500. The early
    // return for a full gauge keeps the upper bound above zero.
    gain = std::clamp(gain, 0, scene::kFullBlasterEnergy - energy);
    player.blasterEnergy = static_cast<std::uint32_t>(energy + gain);
    player.earnedBlasterEnergy += gain;
    return gain;
}

namespace scene {

int ApplyExTrackGain(const StageRecord& stage, const TrackRewardRules& rules, PlayerInfo& player) {
    // The stored energy is also taken off the earned amount, which may go below zero: 60 stored
    // and 40 earned leave 0 and -20. `EarnsExTrack` refuses such a track, so nothing is added
    // afterwards.
    if (stage.endsCredit) {
        player.earnedExtrackEnergy = static_cast<std::int16_t>(player.earnedExtrackEnergy - player.extrackEnergy);
        player.extrackEnergy = 0;
    }
    int gain = EarnsExTrack(stage, rules, player) ? kExTrackGain : 0;
    gain = std::min(gain, PlayerInfo::kFullExtraTrackEnergy - player.extrackEnergy);
    player.extrackEnergy = static_cast<std::uint16_t>(player.extrackEnergy + gain);
    player.earnedExtrackEnergy = static_cast<std::int16_t>(player.earnedExtrackEnergy + gain);
    return gain;
}

void CreditResultBonus(const ResultBonusList& bonus, PlayerInfo& player) {
    AddGamecoins(player, bonus.packets, bonus.total);
}

void RecordWeeklyMusicPlay(const StageRecord& stage, PlayerInfo& player) {
    if (!stage.sCriticalMode || !IsWeeklyMusic(stage.musicId))
        return;
    const auto& weeks = gamedata::GameData<CCommonGameData>().weeklyMusics;
    // `week` is dereferenced below, so the music must be in this list; the `IsWeeklyMusic` check
    // above has to agree with it.
    const auto week = std::ranges::find(weeks, stage.musicId, &gamedata::WeeklyMusic::music_id);
    const auto same = [&](const gamedata::WeeklyMusicResult& result) {
        return result.weekId == week->week_id && result.musicId == stage.musicId &&
               result.musicType == stage.difficulty;
    };
    const auto found = std::ranges::find_if(player.weeklyMusics, same);
    if (found == player.weeklyMusics.end()) {
        player.weeklyMusics.push_back({week->week_id, stage.musicId, stage.difficulty, stage.exScore, 1, 1, 0});
        return;
    }
    // Counted before the score is compared, so `hiscoreCount` holds the number of the play that
    // set the best: a best on the third play stores 3.
    ++found->playCount;
    if (found->exScore < stage.exScore) {
        found->exScore = stage.exScore;
        found->hiscoreCount = found->playCount;
    }
}

}  // namespace scene

std::vector<CMusicUnlockWindow::Entry> CollectNewlyUnlockedCharts() {
    std::vector<CMusicUnlockWindow::Entry> entries;
    for (ChartRecord& record : gamedata::GameData<CMusicRecordGameData>().GetChartRecords()) {
        // A rise to a state other than `Unlocked` is passed over without updating
        // `previousUnlockState`, so the later step to `Unlocked` is still reported. The range
        // check guards the index into `charts` below.
        if (record.unlockState <= record.previousUnlockState || record.unlockState != gamedata::UnlockState::Unlocked ||
            record.chart < 0 || record.chart >= gamedata::kChartCount)
            continue;
        record.previousUnlockState = record.unlockState;
        const auto same = [&](const CMusicUnlockWindow::Entry& entry) { return entry.musicId == record.musicId; };
        // Charts of one music share an entry, in the order in which the music is first met.
        auto entry = std::ranges::find_if(entries, same);
        if (entry == entries.end())
            entry = entries.insert(entries.end(), {record.musicId, {}, CMusicUnlockWindow::Kind::Unlocked});
        entry->charts[record.chart] = true;
    }
    return entries;
}

namespace scene {

namespace {

/// The chart record, then the bonus lines from the bests before the play, then the unlocks; energy comes between.
template <class PayEnergy>
TrackRewards PayTrack(const StageRecord& stage, const ChartRecord& before, const ChartRecordRules& rules,
                      PayEnergy payEnergy) {
    PlayerInfo& player = gamedata::GetPlayerInfo();
    TrackRewards rewards;
    // Taken before the record merge, which may recalculate the player's ratings.
    rewards.kelvanceBefore = player.kelvanceTotal;
    UpdateMusicRecord(stage, rules);
    payEnergy(rewards, player);
    // The live record already holds this play, so the bonus is judged against `before`, which must
    // be a copy and not a reference to that record.
    rewards.bonus = BuildResultBonusBreakdown(stage, before.clear1, before.grade1);
    rewards.blocksBefore = player.gamecoinBlock;
    CreditResultBonus(rewards.bonus, player);
    // Unlock conditions run after the merge and the credit, and the collection after them, so that
    // charts unlocked by this very play are reported with it.
    ApplyCatalogUnlockConditions(false, stage.musicId);
    rewards.unlocks = CollectNewlyUnlockedCharts();
    return rewards;
}

}  // namespace

TrackRewards ApplyTrackRewards(const StageRecord& stage, const ChartRecord& before) {
    const TrackRewardRules rules = ReadTrackRewardRules(stage);
    return PayTrack(stage, before, StandardChartRecordRules(stage), [&](TrackRewards& rewards, PlayerInfo& player) {
        rewards.blasterGain = ComputeBlasterGain(stage, rules, player);
        rewards.exTrackGain = ApplyExTrackGain(stage, rules, player);
    });
}

TrackRewards ApplyBattleTrackRewards(const StageRecord& stage, const ChartRecord& before, bool rateChart) {
    // The empty callback leaves both gauge gains at their default of 0.
    return PayTrack(stage, before, BattleChartRecordRules(rateChart), [](TrackRewards&, PlayerInfo&) {});
}

}  // namespace scene
