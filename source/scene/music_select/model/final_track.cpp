/*
 * Decides whether the tracks played in a credit open a special chart for the final or extra stage,
 * and which chart to offer then. CheckFinalTrackUnlock goes through the conditions, counts for
 * each played stage how it fits the condition's two track sets, and raises the unlock state once
 * both counts are reached. Names are compared through MatchText, which works on bytes and knows
 * the full-width space for its word mode.
 */
#include "scene/music_select/model/final_track.h"

#include <optional>
#include <vector>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stage/stage_rules.h"
#include "ui/level_select/level_title_overrides.h"

namespace MusicSelect {

namespace {

constexpr char kSpace = 0x20;
// The full-width space of code page 932, which takes two bytes.
constexpr std::string_view kFullWidthSpace = "\x81\x40";

/// What the tracks of a credit must have played.
struct TrackSet {
    std::vector<std::uint32_t> musics;
    std::optional<std::string_view> titleNeedle;
    std::optional<std::string_view> artistNeedle;
    // A MatchMode as a number, used for both needles.
    int mode = 0;
    // -1 sets no limit. The limit applies to the listed musics only, not to the title and artist
    // needles.
    int lowestLevel = -1;
    int requiredCount = 0;

    bool IsEmpty() const { return musics.empty() && !titleNeedle && !artistNeedle; }
};

// Both sets must reach their required counts, and one stage may count towards both.
struct FinalTrackCondition {
    int musicId;
    int chart;
    TrackSet first;
    TrackSet second;
    // With kNoChart, stages of any difficulty count.
    int lowestPlayedChart;
};

const std::vector<FinalTrackCondition>& GetConditions() {
    // Lumen Post and Raven Works, both played before the final track, open the MAXIMUM chart of the song that they
    // made together.
    static const std::vector<FinalTrackCondition> conditions = {
        {2034,
         gamedata::kChartMaximum,
         {{}, std::nullopt, "Lumen Post", 0, -1, 1},
         {{}, std::nullopt, "Raven Works", 0, -1, 1},
         gamedata::kNoChart},
    };
    return conditions;
}

// Here "at" is a boundary between bytes: "before" looks at what ends there, otherwise at what
// begins there. The ends of the text count as edges.
bool IsWordEdge(std::string_view text, std::size_t at, bool before) {
    if (before) {
        if (at == 0)
            return true;
        if (text[at - 1] == kSpace)
            return true;
        // Only with two bytes before can they be a full-width space.
        return at >= 2 && text.substr(at - 2, 2) == kFullWidthSpace;
    }
    // The size test must come first, as it keeps text[at] inside the text. The substr below
    // shortens itself at the end, so a single remaining byte just compares unequal.
    if (at == text.size() || text[at] == kSpace)
        return true;
    return text.substr(at, 2) == kFullWidthSpace;
}

bool IsChartHeldLocked(const MusicInfoEntry* music, int chart) {
    return music && !IsChartEntryFree(music, chart) && GetChartEntryLockFlags(music, chart) != 0;
}

// One stage can add more than 1: if both title and artist match, it adds 2.
int CountMatches(const TrackSet& set, const StageRecord& stage, const MusicInfoEntry& music) {
    int count = 0;
    const int level =
        gamedata::IsChartSlot(stage.difficulty) ? gamedata::GetChartLevel(music, stage.difficulty) : gamedata::kNoLevel;
    if (set.lowestLevel == -1 || level >= set.lowestLevel) {
        for (const std::uint32_t id : set.musics)
            count += static_cast<int>(id) == stage.musicId;
    }
    // A chart may carry a title and artist of its own, and the needles are then compared with
    // those instead of the music's.
    const LevelTitleOverride* override = FindLevelTitleOverride(stage.musicId, stage.difficulty);
    const std::string title = override ? std::string(override->title) : music.display_title;
    const std::string artist = override ? std::string(override->artist) : music.artist_name;
    if (set.titleNeedle && MatchText(title, *set.titleNeedle, set.mode))
        ++count;
    if (set.artistNeedle && MatchText(artist, *set.artistNeedle, set.mode))
        ++count;
    return count;
}

}  // namespace

bool MatchText(std::string_view text, std::string_view needle, int mode) {
    // The mode arrives as a plain number, so it is checked before the cast to MatchMode. A default
    // string_view has null data and matches nothing.
    if (text.data() == nullptr || needle.data() == nullptr || mode < 0 || mode > static_cast<int>(MatchMode::Word))
        return false;
    const std::size_t at = text.find(needle);
    if (at == std::string_view::npos)
        return false;
    const std::size_t end = at + needle.size();
    const auto matchMode = static_cast<MatchMode>(mode);
    if ((matchMode == MatchMode::Starts || matchMode == MatchMode::StartsAndEnds) && at != 0)
        return false;
    if ((matchMode == MatchMode::StartsAndEnds || matchMode == MatchMode::Ends) && end != text.size())
        return false;
    // With the needle "Lumen Post", the text "Lumen Post Trio" matches, because a space follows at
    // byte 10; "Lumen Poster" does not, because an "e" stands there.
    if (matchMode == MatchMode::Word)
        return IsWordEdge(text, at, true) && IsWordEdge(text, end, false);
    return true;
}

// Besides its answer this changes unlock states. The result is empty outside the final and extra
// stages or when no condition yields a chart; if several do, the last one wins.
ChartSelection CheckFinalTrackUnlock() {
    const CStageResultGameData& stages = gamedata::GetStageResults();
    const gamedata::StageType type = GetStageType(stages.GetStageCount());
    ChartSelection result;
    if (type != gamedata::StageType::Final && type != gamedata::StageType::Extra)
        return result;
    for (const FinalTrackCondition& condition : GetConditions()) {
        const MusicInfoEntry* target = FindMusic(condition.musicId);
        if (!gamedata::IsTableMusicId(condition.musicId))
            continue;
        // A chart that is already open needs no unlocking and is not offered again.
        if (gamedata::IsChartSlot(condition.chart) && target && !IsChartHeldLocked(target, condition.chart))
            continue;
        // An empty set can never collect matches, so it starts with its required count and thereby
        // passes.
        int firstCount = condition.first.IsEmpty() ? condition.first.requiredCount : 0;
        int secondCount = condition.second.IsEmpty() ? condition.second.requiredCount : 0;
        for (const StageRecord& stage : stages.GetStages()) {
            // Having played the target chart itself does not help to open it.
            if (stage.musicId == condition.musicId && stage.difficulty == condition.chart)
                continue;
            if (condition.lowestPlayedChart != gamedata::kNoChart && stage.difficulty < condition.lowestPlayedChart)
                continue;
            const MusicInfoEntry* music = FindMusic(stage.musicId);
            if (!music)
                continue;
            firstCount += CountMatches(condition.first, stage, *music);
            secondCount += CountMatches(condition.second, stage, *music);
        }
        // With one stage by each artist the counts are 1 and 1 and the condition holds; two stages
        // by the same artist alone give 2 and 0, and it fails.
        if (firstCount < condition.first.requiredCount || secondCount < condition.second.requiredCount)
            continue;
        // The lower charts are opened along with the target chart.
        for (int chart = 0; chart <= condition.chart && chart < gamedata::kChartCount; ++chart)
            RaiseChartUnlockState(condition.musicId, chart, gamedata::UnlockState::Opened);
        // A first-time player is offered NOVICE when its flags allow it. Otherwise the condition's
        // own chart is tried, and if that is held back as well, the result stays as it was.
        if (gamedata::GetPlayerInfo().IsFirstPlay() &&
            (GetChartEntryLockFlags(target, gamedata::kChartNovice) & LockFlag::kLockedOrNeedsCard) == 0)
            result = ChartSelection(condition.musicId, gamedata::kChartNovice);
        else if ((GetChartEntryLockFlags(target, condition.chart) & LockFlag::kLockedOrNeedsCard) == 0)
            result = ChartSelection(condition.musicId, condition.chart);
    }
    return result;
}

}  // namespace MusicSelect
