/*
 * Turns a folder id into the list of charts it holds. CollectFolderCharts brings its arguments
 * into range, then picks one of five collectors by folder id: four walk the tables or key lists of
 * the event and generated-track folders, and the fifth scans the whole music database for the
 * remaining ids. In that scan, chart folders test each unlocked slot of a music, while music
 * folders first settle on one chart per music and then test membership. The collectors append to
 * one vector in table order, and sorting, when asked for, comes last.
 */
#include "scene/music_select/model/folder_charts.h"

#include <algorithm>

#include "gamedata/course/skill_courses.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/progress/player_radar.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_choice.h"
#include "gamedata/switches/event_params.h"
#include "scene/music_select/model/chart_facts.h"
#include "scene/music_select/model/folder_tree.h"
#include "scene/music_select/model/sort_orders.h"

namespace MusicSelect {

namespace {

constexpr std::uint32_t kChartLockMask = LockFlag::kLocked | LockFlag::kNeedsCard;
constexpr std::uint32_t kOnSaleMask = LockFlag::kForSale | LockFlag::kConditionPending;
// The database scan drops this music while its NOVICE chart carries any lock flag at all, which is
// stricter than IsLocked.
constexpr int kLeftOutWhileLocked = 2034;

/// Genre folders 1 to 8 by genre bit.
constexpr int kGenreBits[] = {6, 2, 0, 3, 1, 4, 7, 5};
/// The radar axes of the six radar sub-folders, in folder order.
constexpr RadarAxis kRadarAxes[] = {RadarAxis::Notes,  RadarAxis::Peak,     RadarAxis::Tsumami,
                                    RadarAxis::Tricky, RadarAxis::HandTrip, RadarAxis::OneHand};
/// The contest folders, up to the Kelvance target, hold the musics of tags 1 to 37.
constexpr int kFirstTagFolder = FolderId::kFirstContest;
constexpr int kLastTagFolder = FolderId::kKelvanceTarget - 1;
constexpr std::uint32_t kFirstFolderTag = 1;
// Tags 38 to 41 have folder ids outside the contiguous contest block, so IsMember looks them up by
// row: folder 168, for example, holds tag 39.
constexpr struct {
    int folderId;
    std::uint32_t tag;
} kLateTagFolders[] = {{158, 38}, {168, 39}, {182, 40}, {184, 41}};
constexpr struct {
    int folderId;
    int year;
} kLateYearFolders[] = {{159, 2023}, {183, 2024}};
// Year folders count up from here by id: kFirstReleaseYear + 3 gives 2012 + 3 = 2015. The years
// whose ids do not continue that run are in kLateYearFolders.
constexpr int kFirstYear = 2012;

// Tests just the two bits of kChartLockMask, so a chart whose flags hold other bits still counts
// as unlocked.
bool IsLocked(const MusicInfoEntry* music, int chart) {
    return (GetChartEntryLockFlags(music, chart) & kChartLockMask) != 0;
}

// The mix key stays empty for ordinary musics; CollectGeneratedTracks passes one to tell apart
// tracks that share a music id.
void Append(std::vector<ChartSelection>& out, int musicId, int chart, MixKey mix = {}) {
    out.emplace_back(musicId, chart, mix);
}

// The difficulty comes from each entry, so the one requested has no effect in this folder.
void CollectBlasterList(std::vector<ChartSelection>& out) {
    for (const BlasterEntry& entry : gamedata::GameData<CBlasterInfoGameData>().GetEntries()) {
        if (IsBlasterEntryUnlockable(static_cast<int>(entry.id)))
            Append(out, entry.musicId, entry.difficulty);
    }
}

// Lists at most one chart per panel.
void CollectUnlockPanel(std::vector<ChartSelection>& out, int folderId, int difficulty) {
    // Offset 0 is the folder for all groups; offset 2, for example, keeps only the panels whose
    // group is 2.
    const int group = folderId - FolderId::kEventPhases;
    for (int index = 0; index < gamedata::kMusicPanelCount; ++index) {
        const MusicPanelEntry* entry = GetPanelMusicEntry(index);
        if (!entry || (group != 0 && entry->group != group))
            continue;
        // Searches upward from the requested difficulty and stops at the first open chart. A panel
        // whose open charts all lie below the request is therefore left out.
        for (int chart = difficulty; chart < gamedata::kChartCount; ++chart) {
            if (IsPanelChartOpen(index, chart)) {
                Append(out, entry->musicId, chart);
                break;
            }
        }
    }
}

// Each open entry is tested and listed at the NOVICE slot, whatever difficulty was requested.
void CollectZudaRozud(std::vector<ChartSelection>& out, int folderId) {
    const bool allCourses = folderId == FolderId::kZudaRozud || folderId == FolderId::kZudaRozudLast;
    // The first course folder follows kZudaRozud directly, so kZudaRozud + 1 is course 0. For the
    // two folders that list all courses this number is not used.
    const int course = folderId - FolderId::kZudaRozud - 1;
    for (int index = 0; index < gamedata::kZudaRozudEntryCount; ++index) {
        const ZudaRozudEntry* entry = GetZudaRozudEntry(index);
        if (entry && (allCourses || entry->course == course) && IsZudaRozudEntryOpen(index, gamedata::kChartNovice))
            Append(out, entry->musicId, gamedata::kChartNovice);
    }
}

// All tracks here share kGeneratedMusicId and differ by mix key. A keyed track is listed at the
// highest difficulty among its sources, not at the requested one.
void CollectGeneratedTracks(std::vector<ChartSelection>& out, const FolderChartContext& context, int folderId,
                            int difficulty) {
    std::vector<MixKey> keys;
    switch (folderId) {
        case 140: keys = ListPlayableAutomationTracks(); break;
        case 141: keys = ListPlayableAutomationTracks8(); break;
        case 142:
            // This folder starts with one entry that has an empty mix key, at the requested
            // difficulty; the list's own tracks follow it.
            Append(out, gamedata::kGeneratedMusicId, difficulty);
            keys.assign(context.ownMixKeys.begin(), context.ownMixKeys.end());
            break;
        default: keys = gamedata::GameData<CAutomationTrackGameData>().GetTaggedMixIds(); break;
    }
    for (const MixKey& key : keys) {
        // A key that no longer resolves to a track is skipped without an entry.
        if (const auto track = gamedata::GameData<CAutomationTrackGameData>().GetTrack(key))
            Append(out, gamedata::kGeneratedMusicId, GetMaxSourceDifficulty(*track), key);
    }
}

// Decides whether a music may be considered at all, before the folder's own rule is asked. The
// order of the tests matters, because the early returns exempt some folders from the later ones.
bool PassesGeneralFilter(const MusicInfoEntry* music, int musicId, int folderId) {
    // This folder, and a position without a music, need one available chart and skip the unlock
    // test below.
    if (folderId == FolderId::kZudorizidiRuzurazoSelection || !music) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            if (IsChartEntryAvailable(music, chart))
                return true;
        }
        return false;
    }
    if (!HasUnlockedChart(music))
        return false;
    // Returns before the special-track and battle tests, so neither narrows this folder; IsMember
    // tests the chosen chart for it later.
    if (folderId == FolderId::kAutomationCharts)
        return true;
    // Special-track musics show up only in the two folders named here. Megamix Battle further
    // narrows the other musics to those whose NOVICE chart automation can use.
    const bool generatedAllowed = folderId == FolderId::kFirstGeneratedTrack || folderId == FolderId::kEvent ||
                                  !gamedata::IsSpecialTrackMusic(musicId);
    return generatedAllowed && (CurrentGameMode() != gamedata::GameMode::MegamixBattle ||
                                IsAutomationUsableChart(musicId, gamedata::kChartNovice));
}

/// The requested chart, or the nearest unlocked one below it; 3 tries 4 first. Nothing when all are locked.
std::optional<int> FallBack(const MusicInfoEntry* music, int requested) {
    if (!IsLocked(music, requested))
        return requested;
    if (requested == gamedata::kChartFourthTier && !IsLocked(music, gamedata::kChartMaximum))
        return gamedata::kChartMaximum;
    // Steps down one slot at a time and wraps from 0 to the top slot, so a request for 2 tries 1,
    // then 0, then the highest slot and down to 3. Adding kChartCount - 1 instead of subtracting 1
    // keeps the remainder from going negative. The walk ends on returning to the requested slot,
    // which was already found locked.
    for (int chart = (requested + gamedata::kChartCount - 1) % gamedata::kChartCount; chart != requested;
         chart = (chart + gamedata::kChartCount - 1) % gamedata::kChartCount) {
        if (!IsLocked(music, chart))
            return chart;
    }
    return std::nullopt;
}

// Dates are numbers of the form yyyymmdd. For 2023 the range is 20230000 to 20239999: 20230415
// lies 415 above the start and fits, 20240101 lies 10101 above it and does not. A date of 0
// belongs to no year.
bool IsInReleaseYear(std::uint32_t date, int year) {
    const auto yearStart = static_cast<std::uint32_t>(year) * 10000;
    return date >= yearStart && date - yearStart <= 9999;
}

bool HasTag(const MusicInfoEntry* music, std::uint32_t tag) {
    return music && std::ranges::find(music->tags, tag) != music->tags.end();
}

/// Whether a music belongs in a music folder; nothing for a folder without a rule of its own, which lists everything.
std::optional<bool> IsMember(const FolderChartContext& context, int folderId, const MusicInfoEntry* music, int musicId,
                             int chart, const ChartFacts& facts) {
    const std::uint32_t genre = music ? music->genre : 0;
    if (folderId == FolderId::kAll)
        return true;
    // The shift binds tighter than the mask, so this reads one bit. Genre 0x41 has bits 0 and 6
    // set and puts a music in folder 3 and in folder 1.
    if (folderId >= 1 && folderId <= 8)
        return (genre >> kGenreBits[folderId - 1] & 1) != 0;
    // Collects the musics that have none of the known genre bits, so bits outside kAllGenreBits do
    // not keep a music out.
    if (folderId == 9)
        return (genre & gamedata::kAllGenreBits) == 0;
    if (folderId >= FolderId::kFirstTitleRow && folderId < FolderId::kFirstLevel)
        return music && IsYomiganaInKanaRow(*music, folderId - FolderId::kFirstTitleRow);
    // Clear marks and grades match exactly, not as a minimum: a music sits in the folder of its
    // best mark and not in those of lower marks.
    if (folderId >= FolderId::kFirstClearMark && folderId < FolderId::kFirstGrade)
        return static_cast<int>(facts.BestClear()) == folderId - FolderId::kFirstClearMark;
    if (folderId >= FolderId::kFirstGrade && folderId < FolderId::kFirstVersion)
        return static_cast<int>(facts.BestGrade()) == folderId - FolderId::kFirstGrade;
    if (folderId >= FolderId::kFirstVersion && folderId < kFirstTagFolder)
        return music && music->version == folderId - FolderId::kFirstVersion;
    // The offset into the block gives the tag: kFirstContest + 4 holds tag 1 + 4 = 5.
    if (folderId >= kFirstTagFolder && folderId <= kLastTagFolder)
        return HasTag(music, kFirstFolderTag + static_cast<std::uint32_t>(folderId - kFirstTagFolder));
    for (const auto& row : kLateTagFolders) {
        if (row.folderId == folderId)
            return HasTag(music, row.tag);
    }
    if (folderId >= FolderId::kFirstReleaseYear && folderId < FolderId::kMixSlot)
        return IsInReleaseYear(facts.ReleaseDate(), kFirstYear + folderId - FolderId::kFirstReleaseYear);
    for (const auto& row : kLateYearFolders) {
        if (row.folderId == folderId)
            return IsInReleaseYear(facts.ReleaseDate(), row.year);
    }
    const std::uint32_t best = facts.BestScore();
    // The range tests above return first, so only ids outside those ranges reach this switch.
    switch (folderId) {
        case FolderId::kRecentlyPlayed:
            return gamedata::PlayerParamListContains(gamedata::ParamRecord::RecentMusics, musicId);
        case FolderId::kNewArrivals: return IsNewArrivalMusic(musicId);
        case FolderId::kFavourite: return IsFavoriteMusic(musicId);
        case FolderId::kEvent: return IsEventMusic(musicId);
        case FolderId::kFirstGeneratedTrack: return gamedata::IsSpecialTrackMusic(musicId);
        case FolderId::kZudorizidiRuzurazoSelection: return IsAutomationPartMusic(musicId);
        case FolderId::kAutomationCharts: return IsAutomationUsableChart(musicId, chart);
        case FolderId::kExtraTrack: return IsExtraStageListMusic(musicId);
        case FolderId::kMixSlot:
            return std::ranges::find(context.mixSlotMusics, static_cast<std::uint32_t>(musicId)) !=
                   context.mixSlotMusics.end();
        case FolderId::kBeginner: return EventParamContains(EventSwitchId::BEGINNER_MUSIC_FOLDER, musicId);
        case FolderId::kAlmost: return IsAlmostHighGrade(best) || IsAlmostPerfect(musicId, chart);
        case FolderId::kAlmostPerfect: return IsAlmostPerfect(musicId, chart);
        case FolderId::kAlmostS: return IsAlmostGrade(gamedata::ScoreGrade::S, best);
        case FolderId::kAlmostAAAPlus: return IsAlmostGrade(gamedata::ScoreGrade::AAAPlus, best);
        case FolderId::kAlmostAAA: return IsAlmostGrade(gamedata::ScoreGrade::AAA, best);
        case FolderId::kWeekly: return IsWeeklyMusic(musicId);
        default: return std::nullopt;
    }
}

/// A folder whose members need a chart record of their own: a music without one is left out.
bool NeedsChartRecord(int folderId) {
    return folderId == FolderId::kAlmost || (folderId >= FolderId::kAlmostS && folderId <= FolderId::kAlmostAAA);
}

// Tests one chart slot for the folders that list charts instead of musics. The caller has already
// dropped locked slots; radar kinds are counted by CountRadarHits and would be false here.
bool IsChartMember(int folderId, const MusicInfoEntry& music, int musicId, int chart) {
    const std::uint32_t flags = GetChartEntryLockFlags(&music, chart);
    const gamedata::MusicFolderKind kind = GetMusicFolderKind(folderId);
    switch (kind) {
        case gamedata::MusicFolderKind::Level:
            // The offset is the level itself: kFirstLevel + 17 holds charts of level 17.
            return gamedata::GetChartLevel(music, chart) == folderId - FolderId::kFirstLevel;
        // Either of the two bits is enough.
        case gamedata::MusicFolderKind::Special114: return (flags & kOnSaleMask) != 0;
        case gamedata::MusicFolderKind::KelvanceTarget: return IsChartInBestKelvance(musicId, chart);
        case gamedata::MusicFolderKind::Rival:
            // Rivals are numbered from 0, so the folder right after kRivals is rival 0. The
            // kRivalsEx folders count the same way.
            return IsRivalScoreAtLeastMine(musicId, chart, folderId - FolderId::kRivals - 1);
        case gamedata::MusicFolderKind::RivalEx:
            return IsRivalExScoreAtLeastMine(musicId, chart, folderId - FolderId::kRivalsEx - 1);
        case gamedata::MusicFolderKind::SkillAverage: return IsSkillAverageScoreAtLeastMine(musicId, chart);
        case gamedata::MusicFolderKind::SkillAverageEx: return IsSkillAverageExScoreAtLeastMine(musicId, chart);
        case gamedata::MusicFolderKind::CloudLink:
            return folderId == FolderId::kCloudLink ? IsLinkedRecordBetter(musicId, chart)
                                                    : IsLinkedRecordBetterFor(musicId, chart, folderId);
        case gamedata::MusicFolderKind::SkillLevel: {
            const auto& courses = gamedata::GameData<CSkillAnalyzerCourseData>();
            // The parent folder takes charts of courses of any level; kSkillLevels + 3 takes those
            // of level 3.
            return folderId == FolderId::kSkillLevels
                       ? courses.IsCourseChart(musicId, chart)
                       : courses.IsCourseChartOfLevel(folderId - FolderId::kSkillLevels, musicId, chart);
        }
        default: return false;
    }
}

/// The radar folders append a chart once for each of their axes that it meets.
int CountRadarHits(int folderId, const MusicInfoEntry& music, int musicId, int chart) {
    const bool effect = GetMusicFolderKind(folderId) == gamedata::MusicFolderKind::EffectRadar;
    const int parent = effect ? FolderId::kEffectRadar : FolderId::kPlayerRadar;
    int hits = 0;
    for (int i = 0; i < static_cast<int>(std::size(kRadarAxes)); ++i) {
        // The parent folder counts all six axes and a sub-folder only its own. A chart that meets
        // Notes and Peak scores 2 in the parent, but 1 in parent + 1, the Notes folder.
        if (folderId != parent && folderId != parent + 1 + i)
            continue;
        const RadarAxis axis = kRadarAxes[i];
        // The effect radar reads a per-chart bit mask in which the axis value is the bit number;
        // the player radar asks for the player's top charts on that axis.
        hits += effect ? ((music.radar_strongest[static_cast<std::size_t>(chart)] >> static_cast<int>(axis)) & 1) != 0
                       : PlayerRadarUtility::IsChartInPlayerRadarTop(axis, musicId, chart);
    }
    return hits;
}

// The requested difficulty plays no part: each unlocked slot is tested, so one music can appear
// several times.
void CollectChartFolder(std::vector<ChartSelection>& out, int folderId, const MusicInfoEntry& music, int musicId) {
    const gamedata::MusicFolderKind kind = GetMusicFolderKind(folderId);
    const bool radar = kind == gamedata::MusicFolderKind::EffectRadar || kind == gamedata::MusicFolderKind::PlayerRadar;
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (IsLocked(&music, chart))
            continue;
        // A plain membership test yields 0 or 1 here, so both kinds of folder share the loop that
        // appends.
        const int hits =
            radar ? CountRadarHits(folderId, music, musicId, chart) : IsChartMember(folderId, music, musicId, chart);
        for (int hit = 0; hit < hits; ++hit)
            Append(out, musicId, chart);
    }
}

void CollectMusicDatabase(std::vector<ChartSelection>& out, const FolderChartContext& context, int folderId,
                          int difficulty) {
    const CMusicInfoGameData& database = gamedata::GameData<CMusicInfoGameData>();
    const bool chartFolder = IsChartFolder(folderId);
    const int count = database.GetMusicCount();
    for (int position = 0; position < count; ++position) {
        const MusicInfoEntry* listed = database.GetMusicByIndex(position);
        // The listed entry only supplies an id, which is looked up again. When that finds nothing,
        // the music stays null and the default music id stands in for it.
        const MusicInfoEntry* music = listed ? FindMusic(listed->id) : nullptr;
        const int musicId = music ? music->id : GetDefaultMusicId();
        if (!PassesGeneralFilter(music, musicId, folderId))
            continue;
        if (musicId == kLeftOutWhileLocked && GetChartEntryLockFlags(music, gamedata::kChartNovice) != 0)
            continue;
        if (chartFolder) {
            if (music)
                CollectChartFolder(out, folderId, *music, musicId);
            continue;
        }
        // If all slots are locked the music is skipped, except in the two folders named below,
        // which keep the requested chart and leave the decision to their membership rule.
        int chart = difficulty;
        if (const std::optional<int> open = FallBack(music, difficulty))
            chart = *open;
        else if (folderId != FolderId::kZudorizidiRuzurazoSelection && folderId != FolderId::kAutomationCharts)
            continue;
        // The facts describe the chart chosen above, so after a fallback the clear, grade and
        // score folders judge the replacement chart, not the requested one.
        const ChartFacts facts = GetChartFacts(ChartSelection(musicId, chart));
        if (NeedsChartRecord(folderId) && !facts.record)
            continue;
        const std::optional<bool> member = IsMember(context, folderId, music, musicId, chart, facts);
        // The folder has no rule, so the rest of the scan runs as kAll and this music is appended.
        // That leaves PassesGeneralFilter unchanged for later musics, since the folders it treats
        // specially all have rules.
        if (!member) {
            folderId = FolderId::kAll;
        } else if (!*member) {
            continue;
        }
        Append(out, musicId, chart);
    }
}

}  // namespace

std::vector<ChartSelection> CollectFolderCharts(const FolderChartContext& context, std::uint32_t folder,
                                                std::optional<std::uint32_t> sort, std::uint32_t difficulty) {
    const int folderId = folder < static_cast<std::uint32_t>(kFolderIdCount) ? static_cast<int>(folder) : 0;
    // An unknown sort becomes 0, not none, so it still sorts: 9 turns into 0, which is then
    // replaced by the context's default sort.
    if (sort && *sort >= kSortCount)
        sort = 0;
    const int chart = difficulty < static_cast<std::uint32_t>(gamedata::kChartCount) ? static_cast<int>(difficulty) : 0;

    std::vector<ChartSelection> out;
    // Each range ends where the next block of ids begins, so moving a FolderId boundary changes
    // which collector handles the ids around it.
    if (folderId == FolderId::kZevuzovIzod)
        CollectBlasterList(out);
    else if (folderId >= FolderId::kEventPhases && folderId < FolderId::kZudaRozud)
        CollectUnlockPanel(out, folderId, chart);
    else if ((folderId >= FolderId::kZudaRozud && folderId < FolderId::kFirstGeneratedTrack) ||
             folderId == FolderId::kZudaRozudLast)
        CollectZudaRozud(out, folderId);
    else if (IsGeneratedTrackFolder(folderId))
        CollectGeneratedTracks(out, context, folderId, chart);
    else
        CollectMusicDatabase(out, context, folderId, chart);

    // Without a sort the collection order stands, which is the order of the table or key list
    // walked.
    if (sort) {
        SortCharts(out, *sort == 0 ? context.defaultSort : *sort);
    }
    return out;
}

}  // namespace MusicSelect
