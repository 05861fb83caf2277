/*
 * Builds the folder tree of music select from fixed ids and localized names, then brings it up to
 * date for the current player. BuildTree assembles the top-level folders from small group
 * builders; GetFolderTree keeps the result in a cache and runs ResolveFolderTree over each
 * top-level folder on every call. That pass changes the cached folders in place: it decides which
 * are shown, then ResolveFolder fills in locks, parent names, rival names and course progress
 * before the children are visited. The predicates at the end sort folder ids into classes for
 * other code, such as the statistics.
 */
#include "scene/music_select/model/folder_tree.h"

#include <cstdio>
#include <string>

#include "gamedata/data_table.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "gamedata/registry.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "platform/text/characters.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "scene/music_select/model/folder_names.h"

namespace MusicSelect {

namespace {

using enum FolderType;

constexpr std::uint32_t kTitle = 1;
constexpr std::uint32_t kLevel = 3;
constexpr std::uint32_t kDate = 4;
constexpr std::uint32_t kClear = 5;
constexpr std::uint32_t kGrade = 6;
constexpr std::uint32_t kExScore = 7;

constexpr std::size_t kRivalNameCharacters = 8;
// The folders take the ids 170 to 181; one more would land on 182, which ContestGroup already
// uses.
constexpr int kSkillLevelFolderCount = 12;
constexpr int kZudaRozudLastCourse = 10;
constexpr int kZudaRozudTopCourse = 9;
constexpr int kRuvoLinkKind = 3;

// The name goes through TranslateText, whereas the caption is stored as given. Run-time fields
// such as the lock and the parent name are left for ResolveFolder.
FolderDescriptor Folder(FolderType type, std::uint32_t id, std::string name, std::uint32_t sort, bool listed,
                        std::string caption = {}, std::vector<FolderDescriptor> children = {}) {
    FolderDescriptor folder;
    folder.type = type;
    folder.folderId = id;
    folder.name = gamedata::TranslateText(name);
    folder.caption = std::move(caption);
    folder.sortType = sort;
    folder.listed = listed;
    folder.children = std::move(children);
    return folder;
}

FolderDescriptor Sub(std::uint32_t id, std::string name, std::uint32_t sort, bool listed = true,
                     FolderType type = SubFolder) {
    return Folder(type, id, std::move(name), sort, listed);
}

std::string Text(gamedata::TextId id) {
    return GetLocalizedText(id);
}

// A course with no entry gives an empty title, so the format still prints. The format may hold one
// %s and no other conversion, and the buffer limits the result to 255 bytes.
std::string ZudaRozudName(int course, const char* format) {
    const ::ZudaRozudCourse* entry = GetZudaRozudCourse(course);
    char name[256];
    std::snprintf(name, sizeof name, format, entry ? entry->title.c_str() : "");
    return name;
}

// Ids fall as the list goes on: S is 56 and NO PLAY, the eleventh name, is 56 - 10 = 46. Inserting
// a name would shift the ids of those after it.
std::vector<FolderDescriptor> GradeGroup() {
    constexpr const char* kNames[] = {"S", "AAA+", "AAA", "AA+", "AA", "A+", "A", "B", "C", "D", "NO PLAY"};
    std::vector<FolderDescriptor> folders;
    for (std::uint32_t i = 0; i < std::size(kNames); ++i)
        folders.push_back(Sub(56 - i, kNames[i], kGrade));
    return folders;
}

std::vector<FolderDescriptor> ClearMarkGroup() {
    constexpr const char* kNames[] = {"PUC", "UC", "EXCESSIVE COMPLETE", "COMPLETE", "PLAYED", "NO MEDAL"};
    std::vector<FolderDescriptor> folders;
    for (std::uint32_t i = 0; i < std::size(kNames); ++i)
        folders.push_back(Sub(45 - i, kNames[i], kClear));
    return folders;
}

// Ids are written out because the order of the list differs from theirs: 7 stands between 2 and 3.
std::vector<FolderDescriptor> GenreGroup() {
    return {Sub(1, Text(gamedata::TextId::GenrePopAndAnime), kTitle),
            Sub(2, Text(gamedata::TextId::GenreFolkTales), kTitle),
            Sub(7, Text(gamedata::TextId::GenreSyntheticVoices), kTitle),
            Sub(3, std::string(kBrandGenreNames[0]), kTitle),
            Sub(4, std::string(kBrandGenreNames[1]), kTitle),
            Sub(5, "FLOOR", kTitle),
            Sub(6, "Torvin", kTitle),
            Sub(8, Text(gamedata::TextId::GenreOriginal), kTitle),
            Sub(9, Text(gamedata::TextId::GenreOther), kTitle)};
}

std::vector<FolderDescriptor> ContestGroup() {
    constexpr std::uint32_t kLateContests[] = {158, 168, 182, 184};
    const auto names = GetContestFolderNames();
    std::vector<FolderDescriptor> folders;
    // The names are read by position: id 63 takes names[0] and id 99 takes names[36], so the span
    // has to hold 41 names in the order of the ids.
    for (std::uint32_t id = 63; id <= 99; ++id)
        folders.push_back(Sub(id, std::string(names[id - 63]), kTitle));
    // The late contests carry on at index 37, so 158 takes names[37] and 184 takes names[40].
    for (std::size_t i = 0; i < std::size(kLateContests); ++i)
        folders.push_back(Sub(kLateContests[i], std::string(names[37 + i]), kTitle));
    return folders;
}

// Ids run from 57 to 62, between the grade folders and the contests, so a seventh name would
// collide with contest 63.
std::vector<FolderDescriptor> VersionGroup() {
    constexpr const char* kNames[] = {"QUILLMARROW KIOSKEN",       "QUILLMARROW II -vesterglow-",
                                      "QUILLMARROW III DUNMORROW", "QUILLMARROW IV SKELDRIFT",
                                      "QUILLMARROW PLUMEWARD",     "QUILLMARROW TARNWELD"};
    std::vector<FolderDescriptor> folders;
    for (std::uint32_t i = 0; i < std::size(kNames); ++i)
        folders.push_back(Sub(57 + i, kNames[i], kDate));
    return folders;
}

std::vector<FolderDescriptor> ReleaseYearGroup() {
    std::vector<FolderDescriptor> folders;
    const auto add = [&](std::uint32_t id, int year) {
        folders.push_back(Sub(id, std::string(gamedata::TranslateText(std::to_string(year) + "年"_sjis)), kDate));
    };
    // Id 146 is 2012 and 156 is 2022. The next id, 157, belongs to the mix slot folder, so 2023
    // and 2024 are given their ids one by one.
    for (std::uint32_t id = 146; id <= 156; ++id)
        add(id, 2012 + static_cast<int>(id - 146));
    add(159, 2023);
    add(183, 2024);
    return folders;
}

std::vector<FolderDescriptor> SkillLevelGroup() {
    const SkillLevelPanelStyles& styles = GetSkillLevelPanelStyles();
    std::vector<FolderDescriptor> folders;
    for (int level = 1; level <= kSkillLevelFolderCount; ++level) {
        // The last level shows the infinity sign for its number; the others are padded to two
        // digits, so level 1 reads 01.
        const std::string label = level == kSkillLevelFolderCount ? std::string("∞"_sjis) : FormatString("%02d", level);
        const std::string& title = FindSkillLevelText(styles, static_cast<std::uint32_t>(level)).name;
        folders.push_back(Sub(169 + static_cast<std::uint32_t>(level), "SKILL LEVEL " + label + " " + title, kTitle));
    }
    return folders;
}

// The first id is the folder over all rivals and the next three are one rival each; RivalIndexOf
// relies on these offsets. The numbered names are placeholders until ResolveFolder replaces them.
std::vector<FolderDescriptor> RivalGroup(std::uint32_t first, std::uint32_t sort) {
    return {Sub(first, "ALL", sort, false), Sub(first + 1, "好敵手1"_sjis, sort, false),
            Sub(first + 2, "好敵手2"_sjis, sort, false), Sub(first + 3, "好敵手3"_sjis, sort, false)};
}

// The six ids must be free in both places where this is called: 186 to 191 and 162 to 167. A
// seventh would reach 192 and 168, which other folders hold.
std::vector<FolderDescriptor> RadarGroup(std::uint32_t first) {
    constexpr const char* kNames[] = {"NOTES", "PEAK", "TSUMAMI", "TRICKY", "HAND-TRIP", "ONE-HAND"};
    std::vector<FolderDescriptor> folders;
    for (std::uint32_t i = 0; i < std::size(kNames); ++i)
        folders.push_back(Sub(first + i, kNames[i], kTitle));
    return folders;
}

std::vector<FolderDescriptor> LinkedServiceGroup() {
    return {Sub(106, "スコア"_sjis, kGrade, false), Sub(107, "スコアグレード"_sjis, kGrade, false),
            Sub(108, "クリアマーク"_sjis, kClear, false), Sub(109, "EXスコア"_sjis, kGrade, false)};
}

// Nine phases take the ids 117 to 125; IsRestrictedDifficultyFolder has 125 as its upper bound and
// depends on this range.
std::vector<FolderDescriptor> SigmaGroup() {
    constexpr const char* kPhases[] = {"-Phase.1-",  "-Phase.2-", "-Phase.3-", "-Phase.4-", "-Phase.5-",
                                       "-Phase.5+-", "-Phase.6-", "-Phase.7-", "-Phase.8-"};
    std::vector<FolderDescriptor> folders;
    for (std::uint32_t i = 0; i < std::size(kPhases); ++i)
        folders.push_back(Sub(117 + i, "ΣExpanse "_sjis + std::string(kPhases[i]), kTitle));
    return folders;
}

std::vector<FolderDescriptor> HexaGroup() {
    std::vector<FolderDescriptor> folders;
    // Course 0 becomes id 127 and course 8 id 135, right before folder 136 of the top course.
    for (int course = 0; course < kZudaRozudTopCourse; ++course)
        folders.push_back(Sub(127 + static_cast<std::uint32_t>(course), ZudaRozudName(course, "ZUDA ROZUD %s"), kTitle,
                              true, ZudaRozudCourse));
    return folders;
}

// The order of the pushes is the order in which ForEachShownFolder visits the folders. Several
// headings share id 0, so an id alone does not single out a top-level folder.
std::vector<FolderDescriptor> BuildTree() {
    std::vector<FolderDescriptor> tree;
    tree.push_back(Folder(TopLevel, 0, "ALL", kTitle, false, Text(gamedata::TextId::AllSongsHelp)));
    tree.push_back(Folder(Weekly, 205, "ウィークリー課題曲"_sjis, kTitle, true));
    constexpr const char* kRows[] = {"あ行"_sjis, "か行"_sjis, "さ行"_sjis, "た行"_sjis, "な行"_sjis,
                                     "は行"_sjis, "ま行"_sjis, "や行"_sjis, "ら行"_sjis, "わ行"_sjis};
    for (std::uint32_t row = 0; row < std::size(kRows); ++row)
        tree.push_back(Folder(TopLevel, 10 + row, kRows[row], kTitle, true));
    // Follows straight on from the rows, which end at 19: level 1 is id 20 and level 20 is id 39.
    for (std::uint32_t level = 1; level <= 20; ++level)
        tree.push_back(Folder(TopLevel, 19 + level, "LEVEL " + std::to_string(level), kLevel, true));
    tree.push_back(Folder(TopLevel, 104, GetEventMusicFolderText(), kTitle, true, Text(gamedata::TextId::EventHelp)));
    tree.push_back(Folder(TopLevel, 0, Text(gamedata::TextId::ScoreGradeFolder), kGrade, true, {}, GradeGroup()));
    tree.push_back(Folder(TopLevel, 194, Text(gamedata::TextId::AlmostFolder), kGrade, false, {},
                          {Sub(195, "ALMOST PUC", kGrade), Sub(197, "ALMOST S", kGrade),
                           Sub(198, "ALMOST AAA+", kGrade), Sub(199, "ALMOST AAA", kGrade)}));
    tree.push_back(Folder(TopLevel, 0, Text(gamedata::TextId::ClearMarkFolder), kClear, true, {}, ClearMarkGroup()));
    tree.push_back(Folder(TopLevel, 0, Text(gamedata::TextId::GenreFolder), kTitle, true,
                          Text(gamedata::TextId::GenreHelp), GenreGroup()));
    // The contest folder carries the id of a genre folder: save ids and cursor matching rely on it.
    tree.push_back(Folder(TopLevel, 5, Text(gamedata::TextId::ContestFolder), kTitle, true,
                          Text(gamedata::TextId::ContestHelp), ContestGroup()));
    tree.push_back(Folder(TopLevel, 0, Text(gamedata::TextId::VersionFolder), kDate, true,
                          Text(gamedata::TextId::VersionHelp), VersionGroup()));
    tree.push_back(Folder(TopLevel, 0, Text(gamedata::TextId::ReleaseYearFolder), kDate, true, {}, ReleaseYearGroup()));
    tree.push_back(Folder(TopLevel, 169, "SKILL LEVEL", kTitle, true, {}, SkillLevelGroup()));
    tree.push_back(Folder(TopLevel, 103, Text(gamedata::TextId::FavouritesFolder), kTitle, false,
                          Text(gamedata::TextId::FavouritesHelp)));
    // The heading and its first child ALL both have id 110, so the id alone does not tell them
    // apart; the EX score pair does the same with 200.
    tree.push_back(Folder(TopLevel, 110, Text(gamedata::TextId::RivalsFolder), kGrade, false,
                          Text(gamedata::TextId::RivalsHelp), RivalGroup(110, kGrade)));
    tree.push_back(Folder(TopLevel, 200, Text(gamedata::TextId::RivalsExScoreFolder), kExScore, false,
                          Text(gamedata::TextId::RivalsHelp), RivalGroup(200, kExScore)));
    tree.push_back(Folder(TopLevel, 193, "同スキルレベル平均"_sjis, kGrade, true));
    tree.push_back(Folder(TopLevel, 204, "同スキルレベル平均(EX-SCORE)"_sjis, kGrade, true));
    tree.push_back(Folder(TopLevel, 100, "KELVANCE", kTitle, false, Text(gamedata::TextId::KelvanceHelp)));
    tree.push_back(Folder(TopLevel, 185, "EFFECT RADAR", kTitle, false, {}, RadarGroup(186)));
    tree.push_back(
        Folder(TopLevel, 161, "PLAYER RADAR", kTitle, false, Text(gamedata::TextId::PlayerRadarHelp), RadarGroup(162)));
    tree.push_back(Folder(TopLevel, 105, std::string(kLinkedServiceName), kTitle, false, {}, LinkedServiceGroup()));
    tree.push_back(Folder(TopLevel, 157, "MIX SLOT", kTitle, false));
    tree.push_back(Folder(ZevuzovIzod, 115, "ZEVUZOV IZOD", kDate, false));
    tree.push_back(Folder(SigmaExpanse, 116, "ΣExpanse"_sjis, kTitle, false, {}, SigmaGroup()));
    tree.push_back(Folder(ZudaRozud, 126, "ZUDA ROZUD", kTitle, false, {}, HexaGroup()));
    tree.push_back(Folder(ZudaRozudTopCourse, 136, ZudaRozudName(kZudaRozudTopCourse, "ZUDA ROZUD %s"), kTitle, true));
    tree.push_back(Folder(ZudaRozudSecond, 192, "ZUDA ROZUD", kTitle, false, {},
                          {Sub(137, ZudaRozudName(kZudaRozudLastCourse, "%s"), kTitle, true, ZudaRozudCourse)}));
    tree.push_back(Folder(TopLevel, 143, "RECEIVED MIXES", kTitle, false));
    tree.push_back(Folder(TopLevel, 160, "初めての方へオススメ"_sjis, kDate, true));
    return tree;
}

bool IsRivalFolder(std::uint32_t id) {
    const gamedata::MusicFolderKind kind = GetMusicFolderKind(static_cast<int>(id));
    return kind == gamedata::MusicFolderKind::Rival || kind == gamedata::MusicFolderKind::RivalEx;
}

// Turns a folder id into an index into the rival list: 112 and 202 both give 1. The ALL folders
// 110 and 200 give -1 and so keep their names.
int RivalIndexOf(std::uint32_t id) {
    switch (id) {
        case 111:
        case 201: return 0;
        case 112:
        case 202: return 1;
        case 113:
        case 203: return 2;
        default: return -1;
    }
}

// An unlocked chart is not enough by itself: its unlock state has to be Unlocked as well, so a
// chart that is open on other terms does not count.
bool IsChartUnlockedForGood(int musicId, int chart) {
    return IsChartUnlocked(musicId, chart) && GetChartUnlockState(musicId, chart) == gamedata::UnlockState::Unlocked;
}

// Collects the musics of the course while counting its rows, then tests each slot over all of
// them. The count of entries won looks at the novice chart only, and one music that is missing or
// locked keeps a slot out of completedSlots. Slot 3 is not tested.
FolderCourseProgress ComputeCourseProgress(int course) {
    constexpr int kSlots[] = {0, 1, 2, 4};
    FolderCourseProgress progress;
    std::vector<int> musics;
    for (int entry = 1; entry < gamedata::kZudaRozudEntryCount; ++entry) {
        const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
        if (!row || row->course != course)
            continue;
        ++progress.entryCount;
        musics.push_back(row->musicId);
        if (FindMusic(row->musicId) && IsChartUnlockedForGood(row->musicId, gamedata::kChartNovice))
            ++progress.entriesWon;
    }
    for (const int slot : kSlots) {
        bool complete = true;
        for (const int music : musics)
            complete = complete && FindMusic(music) && IsChartUnlockedForGood(music, slot);
        if (complete)
            progress.completedSlots.push_back(static_cast<std::uint32_t>(slot));
    }
    return progress;
}

}  // namespace

// The returned reference is to the cached tree itself, so a later call changes what earlier
// callers see. Resolving runs each time because the card, the rivals and the open folders may have
// changed since.
const std::vector<FolderDescriptor>& GetFolderTree() {
    // Its names are taken from the data of the boot, in the language of the time, and kept while that data is.
    static gamedata::DataCache<std::vector<FolderDescriptor>> cache(BuildTree);
    std::vector<FolderDescriptor>& tree = *cache;
    for (FolderDescriptor& folder : tree)
        ResolveFolderTree(folder, nullptr);
    return tree;
}

void ResolveFolderTree(FolderDescriptor& folder, const FolderDescriptor* parent) {
    // The score-grade and clear-mark folders are taken for the rivals' folder while a guest is served.
    const bool hasCard = gamedata::GetPlayerInfo().hasCard;
    // Found by name because id 0 is shared with other headings.
    const bool isRecordFolder = folder.name == GetLocalizedText(gamedata::TextId::ScoreGradeFolder) ||
                                folder.name == GetLocalizedText(gamedata::TextId::ClearMarkFolder);
    // Both ids are accepted so that the change can be undone: a tree resolved for a guest holds
    // 110 here and goes back to 0 once a card is present.
    if (isRecordFolder && parent == nullptr && (folder.folderId == 0 || folder.folderId == 110))
        folder.folderId = hasCard ? 0 : 110;
    // Comes after the id change, since the new id decides whether the folder is shown.
    if (!IsFolderShown(static_cast<int>(folder.folderId))) {
        // The walks skip it with its sub-tree; its texts stay as they were.
        folder.available = false;
        return;
    }
    // The parent goes first: ResolveFolder may rename it, and the children copy its name into
    // parentName.
    ResolveFolder(folder, parent);
    for (FolderDescriptor& child : folder.children)
        ResolveFolderTree(child, &folder);
}

void ResolveFolder(FolderDescriptor& folder, const FolderDescriptor* parent) {
    const auto id = static_cast<int>(folder.folderId);
    FolderLock lock = GetFolderAvailability(id);
    folder.selectable = lock.selectable;
    folder.lockMessage = std::move(lock.lockMessage);
    // Brings back a folder that an earlier pass had hidden.
    folder.available = true;
    folder.parentName = parent ? parent->name : std::string();

    if (IsRivalFolder(folder.folderId)) {
        const int rival = RivalIndexOf(folder.folderId);
        const auto rivals = gamedata::GameData<CRivalGameData>().GetRivals();
        // An index of -1 or beyond the rivals present leaves the name as it is; with two rivals,
        // folder 113 has index 2 and is not renamed.
        if (rival >= 0 && static_cast<int>(rivals.size()) > rival)
            folder.name = std::string(
                platform::CutToCharacters(rivals[static_cast<std::size_t>(rival)].name, kRivalNameCharacters));
    }
    // The type test keeps sub-folders of the same kind from being given the service name too.
    if (GetMusicFolderKind(id) == gamedata::MusicFolderKind::CloudLink && folder.type == TopLevel)
        folder.name = std::string(gamedata::GetPlayerInfo().cloudRelation == kRuvoLinkKind ? kLinkedServiceAltName
                                                                                           : kLinkedServiceName);
    const int course = GetZudaRozudFolderIndex(id);
    if (course != gamedata::kNoZudaRozudCourse)
        folder.courseProgress = ComputeCourseProgress(course);
}

bool IsFolderShown(int folderId) {
    return folderId >= 0 && folderId < kFolderIdCount && IsMusicFolderOpen(folderId);
}

// ComputeFolderStatistics relies on this to reuse one result for all difficulties. ZevuzovIzod is
// also a course kind, so the two classes overlap.
bool IsChartFolder(int folderId) {
    switch (GetMusicFolderKind(folderId)) {
        case gamedata::MusicFolderKind::Level:
        case gamedata::MusicFolderKind::KelvanceTarget:
        case gamedata::MusicFolderKind::CloudLink:
        case gamedata::MusicFolderKind::Rival:
        case gamedata::MusicFolderKind::RivalEx:
        case gamedata::MusicFolderKind::Special114:
        case gamedata::MusicFolderKind::ZevuzovIzod:
        case gamedata::MusicFolderKind::PlayerRadar:
        case gamedata::MusicFolderKind::SkillLevel:
        case gamedata::MusicFolderKind::EffectRadar:
        case gamedata::MusicFolderKind::SkillAverage:
        case gamedata::MusicFolderKind::SkillAverageEx: return true;
        default: return false;
    }
}

bool IsCourseFolder(int folderId) {
    const gamedata::MusicFolderKind kind = GetMusicFolderKind(folderId);
    return kind == gamedata::MusicFolderKind::ZudaRozud || kind == gamedata::MusicFolderKind::ZevuzovIzod ||
           folderId == FolderId::kEventPhases;
}

bool IsGeneratedTrackFolder(int folderId) {
    return folderId >= 140 && folderId <= 143;
}

// The strict comparison leaves kEventPhases itself out; only the ids above it, up to 125, count.
bool IsRestrictedDifficultyFolder(int folderId) {
    return folderId == FolderId::kZevuzovIzod || (folderId > FolderId::kEventPhases && folderId <= 125);
}

}  // namespace MusicSelect
