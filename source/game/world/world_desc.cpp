/*
 * Gathers what one play is made from out of the game data into a GameWorldDesc, for a stage, the
 * tutorial or a demo. A stage's play takes the player's settings first, then the stage's chart,
 * record and gauge, then the flags of the game mode and, in a battle, its seats. Later steps
 * overwrite or read what earlier ones set, so their order counts. BuildStageDisplayBlock goes the
 * other way and turns a finished description into the player's display record.
 */
#include "game/world/world_desc.h"

#include <algorithm>

#include "game/view/background/background_set.h"
#include "game/world/options/premium_time.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_background.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/report_sources.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "network/peer/network_system.h"
#include "platform/files.h"

namespace Game {
namespace {

// Stored levels run from 0 to 19 and are shown as 1 to 20.
constexpr int kLevelCount = 20;
constexpr int kExSkillType = 1;
constexpr int kLowestSurgingLevel = 1;
constexpr int kHighestSurgingLevel = 10;

// A sound path of "a/b/song.s3v" looks for "a/b/extend_sampler.s3p" and then for the folder
// "a/b/extend_sampler". The pack wins when both exist, and an empty string means neither does.
std::string FindExtendedSampler(const std::string& soundPath) {
    const std::string folder = soundPath.substr(0, soundPath.rfind('/') + 1) + "extend_sampler";
    if (FileExists(folder + ".s3p"))
        return folder + ".s3p";
    return FolderExists(folder) ? folder : std::string();
}

void TakePlayer(GameWorldDesc& desc) {
    desc.player = GetMyPlayerDisplayData();
    desc.frameItem = GetSelectedFrameItem();
    desc.hiSpeedMultiplier = static_cast<float>(GetPlayOptionHiSpeedRate());
    // A stored speed of 0 leaves fixedSpeed unset, so that only hiSpeedMultiplier is given.
    if (const int speed = GetPlayOptionHiSpeed(); speed != 0)
        desc.fixedSpeed = static_cast<float>(speed);
    desc.exScoreDisplay = IsExScoreDisplayEnabled();
    // Both sets are there, empty or not; an empty slot, or a stamp that the catalogue does not know, has no entry.
    desc.stampPalettes[0].clear();
    // The index operator creates the palette and clear() only makes sure it is empty, so this line
    // is what puts an empty palette in the map.
    desc.stampPalettes[1].clear();
    const auto& catalogue = gamedata::GameData<ChatStampGameData>();
    for (int slot = 0; slot < gamedata::kChatStampSlotCount; ++slot) {
        if (const StampKey stamp = GetSelectedChatStamp(slot); stamp && catalogue.GetStamp(stamp))
            desc.stampPalettes[GetStampSlotSet(slot)][GetStampSlotLane(slot)] = stamp;
    }
}

// Appends to the seat lists without clearing them, so it expects a fresh description.
void TakeBattle(GameWorldDesc& desc) {
    const auto battle = GetBattleProgressData();
    desc.battleByExScore = battle->GetArenaProgress()->IsDecidedByExScore();
    desc.battleKind = static_cast<int>(battle->GetKind());
    desc.ownBattleSlot = battle->GetOwnSlot();
    const gamedata::BattleMatching matching = battle->GetMatchingInfo();
    for (const int slot : battle->GetSlots()) {
        desc.battleSlots.push_back(slot);
        // The own seat is never the computer's, even if the matching does not show it as joined.
        // With seats 0 to 3, the own one 0 and only 2 not joined, computerSlots is {2}.
        if (slot != desc.ownBattleSlot && !matching[slot].joined)
            desc.computerSlots.push_back(slot);
    }
}

// The first rule that applies wins: a prepared course, then a zudaRozudEntry, then a surging
// level, then the hard gauge; with none of them the default gauge stays. The carried gauge is
// taken apart from that choice, so it can start any kind.
void TakeGauge(GameWorldDesc& desc, const GameMusicData& stage) {
    if (stage.prepared) {
        const PlayerInfo& player = gamedata::GetPlayerInfo();
        desc.gauge = player.selectedCourseSkillType == kExSkillType
                         ? GaugeKindLevel{GaugeKind::ExSkillAnalyzer, GetPlayerSkillLevel(player)}
                         : GaugeKindLevel{GaugeKind::SkillAnalyzer};
        // Set only along with a carried gauge, because the raise for matched members adds to
        // gaugeStart and needs one to add to.
        desc.membersRaiseGauge = stage.carriedGauge.has_value();
    } else if (stage.zudaRozudEntry != 0) {
        // The level passed with the kind is the rank; the entry only tells that this rule applies.
        desc.gauge = {GaugeKind::HexadicRate, stage.zudaRozudRank};
    } else if (stage.surgingLevel >= kLowestSurgingLevel && stage.surgingLevel <= kHighestSurgingLevel) {
        desc.gauge = {GaugeKind::SurgingRate, stage.surgingLevel};
    } else if (stage.gaugeKind == GameMusicData::kHardGauge) {
        desc.gauge = {GaugeKind::Excessive};
        desc.backupGauge = GetPlayerSettingSwitchState() == gamedata::GaugeSwitch::ExcessiveWithBackup;
    }
    // Carried as a fraction, kept as percent: 0.35 starts the gauge at 35.
    if (stage.carriedGauge)
        desc.gaugeStart = *stage.carriedGauge * 100.0f;
}

/// The record of a generated track shows its hardest source chart, the two hardest slots as one.
int ToGeneratedDifficulty(int hardest) {
    constexpr int kGeneratedHardDifficulty = 6;
    // Slots up to kChartExhaust keep their number; a negative or unknown slot ends as 0.
    if (hardest >= 0 && hardest <= gamedata::kChartExhaust)
        return hardest;
    return hardest == gamedata::kChartFourthTier || hardest == gamedata::kChartMaximum ? kGeneratedHardDifficulty : 0;
}

// Without a source the description keeps what TakeStage has already set.
void TakeGeneratedMusic(GameWorldDesc& desc) {
    const gamedata::IGeneratedMusicSource* music = gamedata::GetReportSources().generatedMusic;
    if (!music)
        return;
    desc.level = music->GetLevel();
    desc.sourceCharts = music->GetSourceMusics();
    desc.seed = music->GetSeed();
    // Starting from 0 lets an empty list give difficulty 0. Source charts 1, 3 and 2 give 3, which
    // is then mapped.
    int hardest = 0;
    for (const auto& [musicId, chart] : desc.sourceCharts)
        hardest = std::max(hardest, chart);
    desc.generatedDifficulty = ToGeneratedDifficulty(hardest);
}

// The id and chart are stored before the lookup, so music missing from the catalogue still keeps
// them.
void TakeStage(GameWorldDesc& desc, const GameMusicData& stage) {
    desc.musicId = stage.musicId;
    desc.difficulty = stage.chart;
    if (const MusicInfoEntry* entry = FindMusic(stage.musicId))
        desc.SetChart(*entry, stage.chart);
    desc.generatedTrack = stage.generatedTrack;
    desc.mixId = stage.mixId;
    // Has to follow SetChart, which fills the same paths and level from the catalogue.
    if (stage.generatedTrack) {
        desc.soundPath = stage.soundPath;
        desc.chartPath = stage.chartPath;
        TakeGeneratedMusic(desc);
    }
    if (const ChartRecord* record =
            gamedata::GameData<CMusicRecordGameData>().GetChartRecord(stage.musicId, stage.chart))
        desc.personalBest = GetRecordBestScore(*record, gamedata::RecordKind::BestOfTwo);
    // Replaces the override from SetChart, which was looked up with entry 0 and not with the
    // stage's own.
    desc.backgroundOverride =
        GetSpecialBackgroundId(static_cast<std::uint32_t>(stage.musicId), static_cast<std::uint32_t>(stage.chart),
                               static_cast<std::uint32_t>(stage.zudaRozudEntry));
    desc.random = stage.random;
    desc.mirror = stage.mirror;
    desc.perNoteRandom = stage.sRandom;
    TakeGauge(desc, stage);
}

}  // namespace

std::optional<int> GetSelectedFrameItem() {
    // A parameter of 0 stands for no frame.
    const int item = gamedata::GetPlayerParam(gamedata::Param::QorvanFrame);
    return item != 0 ? std::optional(item) : std::nullopt;
}

// Takes level and chart path for every slot as well as the chosen one, so a second call leaves
// nothing of the former music in them.
void GameWorldDesc::SetChart(const MusicInfoEntry& entry, int chart) {
    musicId = entry.id;
    difficulty = chart;
    difficultyType = static_cast<int>(GetDifficultyType(entry, chart));
    const int storedLevel = gamedata::GetChartLevel(entry, chart);
    // A stored 0 is shown as 1 and 19 as 20; -1 or 20 lies outside the range and gives 0, which
    // means no level.
    level = storedLevel >= 0 && storedLevel < kLevelCount ? storedLevel + 1 : 0;
    backgroundId = GetMusicBgNo(entry);
    backgroundOverride =
        GetSpecialBackgroundId(static_cast<std::uint32_t>(entry.id), static_cast<std::uint32_t>(chart), 0);
    title = GetChartTitle(entry, chart, false);
    artist = GetChartArtist(entry, chart);
    soundPath = GetMusicSoundPath(entry, chart);
    chartPath = GetMusicChartPath(entry, chart);
    samplerPath = GetMusicSamplerPath(entry, chart);
    extendedSamplerPath = FindExtendedSampler(soundPath);
    for (int slot = 0; slot < gamedata::kChartCount; ++slot) {
        const int slotLevel = gamedata::GetChartLevel(entry, slot);
        levels[slot] = slotLevel >= 0 && slotLevel < kLevelCount ? slotLevel + 1 : 0;
        chartPaths[slot] = GetMusicChartPath(entry, slot);
    }
}

GameWorldDesc MakeMainWorldDesc(const GameMusicData* stage) {
    GameWorldDesc desc;
    TakePlayer(desc);
    if (stage)
        TakeStage(desc, *stage);
    desc.stageType = GetCurrentStageType(false);

    const gamedata::GameMode mode = CurrentGameMode();
    desc.premiumTime = desc.mayForceEnd = mode == gamedata::GameMode::PremiumTime;
    desc.quickRetry = IsStoredQuickRetryOn();
    desc.premiumOption = GetPremiumOptionValue();
    // Reads premiumTime, set just above, and generatedTrack, set by TakeStage, so it must stay
    // below both.
    desc.noMatching = !stage || desc.premiumTime || desc.generatedTrack;
    desc.inSession = network::GetNetworkSystem().IsSessionActive();
    desc.battle = mode == gamedata::GameMode::ArenaBattle || mode == gamedata::GameMode::SingleBattle;
    if (desc.battle)
        TakeBattle(desc);
    return desc;
}

// Fills the paths directly and not through SetChart, so the level stays 0 and the sampler paths
// stay empty. noMatching keeps its default of true.
GameWorldDesc MakeTutorialWorldDesc() {
    GameWorldDesc desc;
    TakePlayer(desc);
    desc.musicId = gamedata::kTutorialMusicId;
    desc.difficulty = 1;
    desc.soundPath = kTutorialSoundPath;
    desc.chartPath = kTutorialChartPath;
    desc.title = "Quillmarrow TARNWELD TUTORIAL";
    desc.artist = "Quillmarrow";
    desc.tutorial = desc.mayForceEnd = true;
    return desc;
}

// Does not call TakePlayer, so a demo shows none of the player's settings.
GameWorldDesc MakeDemoWorldDesc(DemoKind kind) {
    GameWorldDesc desc;
    desc.player.name = "GUEST";
    desc.player.appealCardId = gamedata::kDefaultAppealCardId;
    desc.player.crewId = gamedata::kDefaultCrew;
    desc.demo = kind;
    return desc;
}

bool HasChatStamps(const GameWorldDesc& desc) {
    return std::ranges::any_of(desc.stampPalettes, [](const auto& palette) { return !palette.second.empty(); });
}

gamedata::PlayerDisplayData BuildStageDisplayBlock(const GameWorldDesc& desc) {
    gamedata::PlayerDisplayData block = desc.player;
    // A generated track has no chart slot of its own to show, so the mapped difficulty of its
    // sources stands in.
    block.difficulty = static_cast<std::uint8_t>(desc.generatedTrack ? desc.generatedDifficulty : desc.difficulty);
    // Counts from 1: a stage type of 0 becomes stage number 1.
    block.stageNumber = static_cast<std::uint8_t>(static_cast<int>(desc.stageType) + 1);
    block.gaugeType = KindLevelToGaugeType(desc.gauge);
    block.saveBonus = static_cast<std::uint8_t>(gamedata::GetCreditState().failedTrackCount);
    // Uses block.gaugeType and so must come after it is set.
    block.stageGuaranteed = IsCurrentStageGuaranteed(block.gaugeType, desc.musicId, desc.difficulty);
    block.backupGauge = desc.backupGauge;
    block.mirror = desc.mirror;
    block.random = desc.random;
    block.sRandom = desc.perNoteRandom;
    return block;
}

}  // namespace Game
