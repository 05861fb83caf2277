#pragma once

#include <vector>

#include "gamedata/music/chart_record.h"

// Whether a music or a chart belongs in a folder of music select, or deserves a mark there. Main thread only.

/// The record of the linked home edition is ahead: in anything, or in what the cloud-link folder is about.
bool IsLinkedRecordBetter(int musicId, int chart);
bool IsLinkedRecordBetterFor(int musicId, int chart, int folderId);

/// As a rival: whichever is best on the chart.
inline constexpr int kBestRival = -1;

/// The player has played the chart, is not at its maximum, and is not ahead.
bool IsRivalScoreAtLeastMine(int musicId, int chart, int rival);
bool IsRivalExScoreAtLeastMine(int musicId, int chart, int rival);
bool IsSkillAverageScoreAtLeastMine(int musicId, int chart);
bool IsSkillAverageExScoreAtLeastMine(int musicId, int chart);

std::uint32_t GetGradeMinimumScore(ScoreGrade grade);
bool IsAlmostGrade(ScoreGrade grade, std::uint32_t score);
bool IsAlmostHighGrade(std::uint32_t score);
bool IsAlmostPerfect(int musicId, int chart);

bool IsFavoriteMusic(int musicId);
/// False when nothing changed: the music cannot be a favourite, or the list is full.
bool ToggleFavoriteMusic(int musicId);

bool IsWeeklyMusic(int musicId);
bool IsNewArrivalMusic(int musicId);
bool IsBlasterEntryUnlockable(int blasterId);
bool HasChartLevel(int musicId, int chart);

/// The musics that others wait to be matched on, which music select keeps up to date.
std::vector<int>& GetMatchingTargetMusics();
bool IsMatchingTargetMusic(int musicId);

/// The musics set aside for an extra stage; empty unless an event fills it.
std::vector<int>& GetExtraStageMusics();
bool IsExtraStageListMusic(int musicId);

/// What the filters ask of the track generator. Without one, no music is usable.
class ITrackSourceCatalogue {
public:
    enum class PartKind { ByItem = 1, Free = 3 };

    virtual ~ITrackSourceCatalogue() = default;
    virtual bool IsUsableMusic(int musicId, int databaseVersion) const = 0;
    virtual PartKind GetPartKind(int musicId) const = 0;
};

void SetTrackSourceCatalogue(const ITrackSourceCatalogue* catalogue);
bool IsAutomationUsableChart(int musicId, int chart);
bool IsAutomationPartMusic(int musicId);

/// Which sets of a record are shown.
RecordKind GetBestRecordKind();
