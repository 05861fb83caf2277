#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/score_marks.h"

struct AutomaMusicData;

namespace gamedata {

/// What the music records need to know of the player, the stages played and the rules. The records attach the context
/// that asks them when the registry is made (`RecordsPlayContext`); a test may put its own answers in their place.
class PlayContext {
public:
    virtual ~PlayContext() = default;

    virtual bool HasCard() const = 0;
    virtual bool IsProfileLoaded() const = 0;
    virtual std::string GetPlayerCode() const = 0;
    virtual std::string GetPlayerName() const = 0;
    virtual bool IsExScoreDisplayEnabled() const = 0;

    /// The music of each stage of this credit, in play order.
    virtual std::vector<int> GetStageMusicIds() const = 0;
    virtual bool AnyStageMarked() const = 0;
    /// The stages that have been played in this credit.
    virtual int GetRecordedStageCount() const = 0;
    /// Whether the running battle is played over online matching.
    virtual bool IsOnlineBattle() const = 0;
    /// The stages of the running arena or single battle.
    virtual int GetBattleStageCount() const = 0;
    /// Whether the EX score decides the places of the running battle.
    virtual bool IsExScoreBattle() const = 0;
    /// Whether the track generator has the four source musics that it needs; false while none is installed. These three
    /// ask the installed `ITrackGeneratorState`.
    virtual bool IsTrackGeneratorReady() const;
    /// Whether it has the ten source musics that a megamix battle draws from.
    virtual bool IsBattleTrackGeneratorReady() const;
    /// Whether it can make a stored mix again.
    virtual bool CanGenerateTrack(const AutomaMusicData& track) const;

    /// The highest stored level that may be chosen at a stage.
    virtual int GetLevelCap(int skillLevel, int stageIndex) const = 0;
    virtual std::uint32_t CalcTrackKelvance(int musicId, int chart, std::uint32_t score, ScoreGrade grade,
                                            ClearType clear) const = 0;
    virtual RadarMap CalcChartRadarPoints(int musicId, int chart, std::uint32_t score, std::uint32_t exScore) const = 0;
    /// Notes an unlocked chart in the player's items, so that the next save carries it.
    virtual void StoreChartUnlock(int musicId, int chart) = 0;
    /// The flags of a chart that needs an unlock and has none, by the state of its catalogue entry. A chart whose
    /// condition is met is unlocked.
    virtual std::uint32_t AddCatalogLockFlags(std::uint32_t flags, int musicId, int chart) = 0;
};

/// What the records ask of the track generator, which is built above them. Without one no track is generated.
class ITrackGeneratorState {
public:
    virtual ~ITrackGeneratorState() = default;
    virtual bool IsReady() const = 0;
    virtual bool IsBattleReady() const = 0;
    virtual bool CanGenerateTrack(const AutomaMusicData& track) const = 0;
    /// The service has sent new extended data, which say what the generator may use.
    virtual void Rebuild() = 0;
};

void SetTrackGeneratorState(ITrackGeneratorState* state);
/// Nothing without a state.
void RebuildTrackGeneratorState();

PlayContext& GetPlayContext();
/// Makes a context the one that `SetPlayContext(nullptr)` brings back, and the one in use unless another was put in
/// its place.
void AttachPlayContext(PlayContext& context);
/// Puts another context in the place of the attached one; null brings that back.
void SetPlayContext(PlayContext* context);

}  // namespace gamedata
