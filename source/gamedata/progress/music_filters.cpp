/*
 * Answers yes-or-no questions about a music or chart for the folders and marks of music select.
 * Most answers come from the chart record, which small helpers first narrow to available or played
 * charts, and are then compared with a rival, an average, a grade border or the linked record.
 * Favourites live in a run of player parameters, the only stored player data that is changed here.
 * Matching and extra-stage musics come from shared lists that others fill, and the automation
 * filters ask a catalogue that has to be registered first.
 */
#include "gamedata/progress/music_filters.h"

#include <algorithm>
#include <optional>

#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/stage/grades.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/switches/event_params.h"

namespace {

// Indexed by the grade's value. The first two have no minimum, so no score can be almost there.
constexpr std::uint32_t kGradeMinimumScores[] = {0,         0,         6'500'000, 7'500'000, 8'700'000, 9'000'000,
                                                 9'300'000, 9'500'000, 9'700'000, 9'800'000, 9'900'000};
constexpr std::uint32_t kAlmostGap = 10'000;
constexpr std::uint32_t kAlmostPerfectWithChain = 9'985'000;
constexpr std::uint32_t kAlmostPerfectWithoutChain = 9'995'000;

constexpr int kDefaultFavouriteLimit = 100;
constexpr gamedata::ParamRun kFavourites{gamedata::ParamRecord::FavouriteMusics};

constexpr int kBattleDatabaseVersion = 20;
constexpr int kPartDatabaseVersion = 12;
/// The zevuzov izod's charts that music select may still unlock end with this entry.
constexpr int kLastUnlockableBlasterId = 1106;

const gamedata::ITrackSourceCatalogue* g_trackSources = nullptr;

const ChartRecord* FindAvailableRecord(int musicId, int chart) {
    return IsChartAvailable(musicId, chart) ? gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart)
                                            : nullptr;
}

// A chart counts as played once either of the two sets asked for holds a clear mark; a score alone
// is not enough.
const ChartRecord* FindPlayedRecord(int musicId, int chart) {
    const ChartRecord* record = FindAvailableRecord(musicId, chart);
    return record && GetRecordBestClear(*record, gamedata::RecordKind::BestOfTwo) != gamedata::ClearType::None
               ? record
               : nullptr;
}

// A result of 0 from the other side means that there is none to chase. A tie counts: 9,500,000
// against 9,500,000 is a target, but a perfect score never is.
bool IsScoreTarget(int musicId, int chart, std::uint32_t other) {
    const ChartRecord* record = FindPlayedRecord(musicId, chart);
    const std::uint32_t own = record ? GetRecordBestScore(*record, gamedata::RecordKind::BestOfTwo) : 0;
    return record && other != 0 && own < gamedata::kPerfectScore && own <= other;
}

// Works on the first set alone. An own result of 0 is no target, and neither is the chart's
// maximum; since the own one must be above 0, a missing result of the other side fails as well.
bool IsExScoreTarget(int musicId, int chart, std::uint32_t other) {
    const ChartRecord* record = FindPlayedRecord(musicId, chart);
    return record && record->exScore1 != 0 && record->exScore1 <= other &&
           std::cmp_not_equal(record->exScore1, FindMusic(musicId)->max_exscore[chart]);
}

/// The named rival's result, the chart's reference for no rival, and 0 for a rival that there is not.
std::uint32_t RivalResult(int musicId, int chart, int rival, std::uint32_t RivalScoreEntry::*field,
                          std::uint32_t (RivalReferenceScores::*reference)() const) {
    // The member pointers let score and ex score share this lookup. The 0 for a rival out of range
    // makes both target tests false, so callers need not check the index.
    const auto& rivals = gamedata::GameData<CRivalGameData>();
    if (rival == gamedata::kReferenceRival)
        return (rivals.GetReference(musicId, chart).*reference)();
    return rival >= 0 && rival < rivals.GetRivalCount() ? rivals.GetRivals()[rival].GetRecord(musicId, chart).*field
                                                        : 0;
}

// The averages member is an array with one value per skill level; a chart without an entry, or a
// player whose level is outside the array, gives 0 and so no target.
std::uint32_t SkillAverage(int musicId, int chart, auto averages) {
    const HiscoreEntry* entry = gamedata::GameData<CMusicHiscoreGameData>().GetEntry(musicId, chart);
    const int level = GetPlayerSkillLevel(gamedata::GetPlayerInfo());
    return entry && level >= 0 && level < HiscoreEntry::kLevelGroupCount ? (entry->*averages)[level] : 0;
}

bool Holds(const std::vector<int>& musicIds, int musicId) {
    return std::ranges::count(musicIds, musicId) > 0;
}

}  // namespace

bool IsLinkedRecordBetter(int musicId, int chart) {
    const auto isBetterFor = [&](int folderId) { return IsLinkedRecordBetterFor(musicId, chart, folderId); };
    // Ex scores count only while their rule is active. IsLinkedRecordBetterFor does not check this
    // itself.
    return isBetterFor(FolderId::kCloudScore) || isBetterFor(FolderId::kCloudGrade) ||
           isBetterFor(FolderId::kCloudClear) || (IsExScoreRuleActive() && isBetterFor(FolderId::kCloudExScore));
}

// All comparisons are strict, so a linked result equal to the player's own is not ahead. A folder
// that is not about the cloud link gives false.
bool IsLinkedRecordBetterFor(int musicId, int chart, int folderId) {
    const ChartRecord* record = FindAvailableRecord(musicId, chart);
    if (!record)
        return false;
    switch (folderId) {
        case FolderId::kCloudScore:
            return record->score3 > GetRecordBestScore(*record, gamedata::RecordKind::BestOfTwo);
        case FolderId::kCloudGrade:
            // Here and for clears the enumerators' order is the ranking, so a reordering would
            // change the answer.
            return record->grade3 > GetRecordBestValue(*record, gamedata::RecordKind::BestOfTwo);
        case FolderId::kCloudClear:
            return record->clear3 > GetRecordBestClear(*record, gamedata::RecordKind::BestOfTwo);
        case FolderId::kCloudExScore: return record->exScore3 > record->exScore1;
        default: return false;
    }
}

bool IsRivalScoreAtLeastMine(int musicId, int chart, int rival) {
    return IsScoreTarget(musicId, chart,
                         RivalResult(musicId, chart, rival, &RivalScoreEntry::score, &RivalReferenceScores::Score));
}

bool IsRivalExScoreAtLeastMine(int musicId, int chart, int rival) {
    return IsExScoreTarget(
        musicId, chart, RivalResult(musicId, chart, rival, &RivalScoreEntry::exScore, &RivalReferenceScores::ExScore));
}

bool IsSkillAverageScoreAtLeastMine(int musicId, int chart) {
    return IsScoreTarget(musicId, chart, SkillAverage(musicId, chart, &HiscoreEntry::averageScoreByLevel));
}

bool IsSkillAverageExScoreAtLeastMine(int musicId, int chart) {
    return IsExScoreTarget(musicId, chart, SkillAverage(musicId, chart, &HiscoreEntry::averageExScoreByLevel));
}

std::uint32_t GetGradeMinimumScore(gamedata::ScoreGrade grade) {
    const auto index = static_cast<std::size_t>(grade);
    return index < std::size(kGradeMinimumScores) ? kGradeMinimumScores[index] : 0;
}

// The first test also keeps the unsigned subtraction from wrapping. For a minimum of 9,900,000,
// scores from 9,890,001 to 9,899,999 are almost there; 9,890,000 is a full 10,000 short and is
// not.
bool IsAlmostGrade(gamedata::ScoreGrade grade, std::uint32_t score) {
    return score < GetGradeMinimumScore(grade) && GetGradeMinimumScore(grade) - score < kAlmostGap;
}

bool IsAlmostHighGrade(std::uint32_t score) {
    return IsAlmostGrade(gamedata::ScoreGrade::S, score) || IsAlmostGrade(gamedata::ScoreGrade::AAAPlus, score) ||
           IsAlmostGrade(gamedata::ScoreGrade::AAA, score);
}

bool IsAlmostPerfect(int musicId, int chart) {
    const ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
    if (!record)
        return false;
    // Clear and score are each the best of the shown sets, so they may come from different plays.
    // At 9,990,000 an ultimate chain is almost perfect, while a lesser clear needs 9,995,000.
    const gamedata::ClearType clear = GetRecordBestClear(*record, GetBestRecordKind());
    return clear < gamedata::ClearType::Perfect &&
           GetRecordBestScore(*record, GetBestRecordKind()) >=
               (clear == gamedata::ClearType::UltimateChain ? kAlmostPerfectWithChain : kAlmostPerfectWithoutChain);
}

bool IsFavoriteMusic(int musicId) {
    // A stored music that is not available at present does not count, though its slot still holds
    // it.
    return IsMusicAvailable(FindMusic(musicId)) && gamedata::PlayerParamListContains(kFavourites.record, musicId);
}

bool ToggleFavoriteMusic(int musicId) {
    if (!IsMusicAvailable(FindMusic(musicId)) || gamedata::IsLevelCapExempt(musicId) ||
        musicId == gamedata::kGeneratedMusicId)
        return false;
    // Removal comes before the limit is looked at, so a favourite can be taken off even when the
    // list is full.
    if (IsFavoriteMusic(musicId)) {
        // Goes through the whole run, beyond the event's limit and without stopping at the first
        // hit, so a slot above a lowered limit, or a duplicate, is emptied too.
        for (int slot = 0; slot < kFavourites.count; ++slot) {
            if (gamedata::GetPlayerParam(kFavourites[slot]) == musicId)
                gamedata::SetPlayerParam(kFavourites[slot], 0);
        }
        return true;
    }
    // The event may lower the limit, but not raise it past the slots that exist: with a limit of
    // 60 only slots 0 to 59 take a new favourite.
    const int limit =
        std::min(GetEventLimit(EventSwitchId::FAVORITE_MUSIC_MAX, kDefaultFavouriteLimit), kFavourites.count);
    for (int slot = 0; slot < limit; ++slot) {
        // A slot whose music is no longer available counts as free and is overwritten. Slots are
        // not kept packed, so a new favourite may land between older ones.
        if (const int held = gamedata::GetPlayerParam(kFavourites[slot]);
            held == 0 || !IsMusicAvailable(FindMusic(held))) {
            gamedata::SetPlayerParam(kFavourites[slot], musicId);
            return true;
        }
    }
    return false;
}

bool IsWeeklyMusic(int musicId) {
    return std::ranges::count(gamedata::GameData<CCommonGameData>().weeklyMusics, musicId,
                              &gamedata::WeeklyMusic::music_id) > 0;
}

bool IsNewArrivalMusic(int musicId) {
    const MusicInfoEntry* music = FindMusic(musicId);
    return IsMusicAvailable(music) && IsMusicInPeriod(*music);
}

bool IsBlasterEntryUnlockable(int blasterId) {
    if (blasterId > kLastUnlockableBlasterId)
        return false;
    // Music select asks for every entry of its list as it builds it: only the one entry is copied.
    const std::optional<BlasterEntry> entry = gamedata::GameData<CBlasterInfoGameData>().FindEntry(blasterId);
    // An entry with music id 0 is refused, as is one whose chart is already unlocked.
    return entry && entry->musicId != 0 && gamedata::IsBlasterEntryChargeable(*entry) &&
           !IsBlasterChartUnlocked(*entry);
}

// Asks only for a valid level in the music's data, not whether the player may play the chart.
bool HasChartLevel(int musicId, int chart) {
    const MusicInfoEntry* music = FindMusic(musicId);
    return music && gamedata::IsChartLevel(gamedata::GetChartLevel(*music, chart));
}

namespace gamedata {

std::vector<int>& GetMatchingTargetMusics() {
    static std::vector<int> musicIds;
    return musicIds;
}

}  // namespace gamedata

bool IsMatchingTargetMusic(int musicId) {
    // In timed and battle modes the list is ignored, not emptied, so it serves again once the mode
    // changes.
    return !gamedata::IsTimedOrBattleMode(CurrentGameMode()) && Holds(gamedata::GetMatchingTargetMusics(), musicId);
}

namespace gamedata {

// Returned by reference for whoever fills it. The list lasts as long as the program, so a filler
// must also clear what it no longer wants.
std::vector<int>& GetExtraStageMusics() {
    static std::vector<int> musicIds;
    return musicIds;
}

}  // namespace gamedata

bool IsExtraStageListMusic(int musicId) {
    return Holds(gamedata::GetExtraStageMusics(), musicId);
}

namespace gamedata {

// Keeps the bare pointer and takes no ownership: the catalogue must outlive its use here, or null
// must be set before it goes. With null both automation filters answer false.
void SetTrackSourceCatalogue(const ITrackSourceCatalogue* catalogue) {
    g_trackSources = catalogue;
}

}  // namespace gamedata

bool IsAutomationUsableChart(int musicId, int chart) {
    return g_trackSources && g_trackSources->IsUsableMusic(musicId, kBattleDatabaseVersion) &&
           HasChartLevel(musicId, chart);
}

bool IsAutomationPartMusic(int musicId) {
    using PartKind = gamedata::ITrackSourceCatalogue::PartKind;
    // The null test must stay first, as the later calls go through the pointer. This filter and
    // IsAutomationUsableChart ask for different database versions, so a music may pass one and
    // fail the other.
    if (!g_trackSources || !IsMusicAvailable(FindMusic(musicId)) ||
        !g_trackSources->IsUsableMusic(musicId, kPartDatabaseVersion))
        return false;
    const PartKind kind = g_trackSources->GetPartKind(musicId);
    // A free part needs no item. One that goes by item needs the player's MixDisc for this very
    // music, with a value of at least 1; any other kind is refused.
    return kind == PartKind::Free || (kind == PartKind::ByItem && gamedata::GetPlayerItems().GetItemParam(
                                                                      gamedata::ItemType::MixDisc, musicId) >= 1);
}

// The almost-perfect mark follows this choice, whereas the rival, average and linked comparisons
// in this module keep to BestOfTwo whatever the option says.
gamedata::RecordKind GetBestRecordKind() {
    return IsCrossLinkOptionOn() ? gamedata::RecordKind::BestOfAll : gamedata::RecordKind::BestOfTwo;
}
