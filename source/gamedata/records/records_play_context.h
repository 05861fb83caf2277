#pragma once

#include "gamedata/music/play_context.h"

namespace gamedata {

/// The play context that asks the player's, the stages' and the battles' records. A test may derive from it to put
/// some answers of its own in their place.
class RecordsPlayContext : public PlayContext {
public:
    bool HasCard() const override;
    bool IsProfileLoaded() const override;
    std::string GetPlayerCode() const override;
    std::string GetPlayerName() const override;
    bool IsExScoreDisplayEnabled() const override;
    std::vector<int> GetStageMusicIds() const override;
    bool AnyStageMarked() const override;
    int GetRecordedStageCount() const override;
    bool IsOnlineBattle() const override;
    int GetBattleStageCount() const override;
    bool IsExScoreBattle() const override;
    int GetLevelCap(int skillLevel, int stageIndex) const override;
    std::uint32_t CalcTrackKelvance(int musicId, int chart, std::uint32_t score, ScoreGrade grade,
                                    ClearType clear) const override;
    RadarMap CalcChartRadarPoints(int musicId, int chart, std::uint32_t score, std::uint32_t exScore) const override;
    void StoreChartUnlock(int musicId, int chart) override;
    std::uint32_t AddCatalogLockFlags(std::uint32_t flags, int musicId, int chart) override;
};

/// Makes the records' own context the one in use, unless another was put in its place.
void AttachRecordsPlayContext();

}  // namespace gamedata
