#pragma once

#include <vector>

#include "gamedata/music/chart_record.h"

// Whether a music or a chart belongs in a folder of music select, or deserves a mark there. Main thread only.

/// The record of the linked home edition is ahead: in anything, or in what the cloud-link folder is about.
bool IsLinkedRecordBetter(int musicId, int chart);
bool IsLinkedRecordBetterFor(int musicId, int chart, int folderId);

namespace gamedata {

/// As a rival: none named, so the chart's reference scores.
inline constexpr int kReferenceRival = -1;

}  // namespace gamedata

/// The player has played the chart, is not at its maximum, and is not ahead.
bool IsRivalScoreAtLeastMine(int musicId, int chart, int rival);
bool IsRivalExScoreAtLeastMine(int musicId, int chart, int rival);
bool IsSkillAverageScoreAtLeastMine(int musicId, int chart);
bool IsSkillAverageExScoreAtLeastMine(int musicId, int chart);

std::uint32_t GetGradeMinimumScore(gamedata::ScoreGrade grade);
bool IsAlmostGrade(gamedata::ScoreGrade grade, std::uint32_t score);
bool IsAlmostHighGrade(std::uint32_t score);
bool IsAlmostPerfect(int musicId, int chart);

bool IsFavoriteMusic(int musicId);
/// False when nothing changed: the music cannot be a favourite, or the list is full.
bool ToggleFavoriteMusic(int musicId);

bool IsWeeklyMusic(int musicId);
bool IsNewArrivalMusic(int musicId);
bool IsBlasterEntryUnlockable(int blasterId);
bool HasChartLevel(int musicId, int chart);

namespace gamedata {

/// The musics that others wait to be matched on, which music select keeps up to date.
std::vector<int>& GetMatchingTargetMusics();

}  // namespace gamedata

bool IsMatchingTargetMusic(int musicId);

namespace gamedata {

/// The musics set aside for an extra stage; empty unless an event fills it.
std::vector<int>& GetExtraStageMusics();

}  // namespace gamedata

bool IsExtraStageListMusic(int musicId);

namespace gamedata {

/// What the filters ask of the track generator. Without one, no music is usable.
class ITrackSourceCatalogue {
public:
    enum class PartKind { ByItem = 1, Free = 3 };

    virtual ~ITrackSourceCatalogue() = default;
    virtual bool IsUsableMusic(int musicId, int databaseVersion) const = 0;
    virtual PartKind GetPartKind(int musicId) const = 0;
};

void SetTrackSourceCatalogue(const ITrackSourceCatalogue* catalogue);

}  // namespace gamedata

bool IsAutomationUsableChart(int musicId, int chart);
bool IsAutomationPartMusic(int musicId);

/// Which sets of a record are shown.
gamedata::RecordKind GetBestRecordKind();
