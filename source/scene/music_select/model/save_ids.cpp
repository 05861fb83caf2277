/*
 * Translates folder ids and sort types to the numbers stored with the player's settings, and back.
 * Folder conversion walks a table of runs in either direction; on the way to a save id, parent
 * folders are first swapped for a sub-folder. Sort conversion indexes a small table one way and
 * searches it the other. A separate function lists the sorts on offer, which depends on the game
 * mode, start type and configuration.
 */
#include "scene/music_select/model/save_ids.h"

#include "gamedata/credit_state.h"
#include "gamedata/stage/stage_rules.h"
#include "platform/config.h"
#include "scene/music_select/model/sort_orders.h"

namespace MusicSelect {

namespace {

/// Consecutive save ids that stand for consecutive folder ids.
struct SaveIdRun {
    std::uint32_t firstSaveId;
    std::uint32_t lastSaveId;
    std::uint32_t firstFolderId;
};

// The runs cover save ids 0 to 201 without gap or overlap, so a new folder needs a new id at the
// end. Save id 10 falls in {8, 49, 20} and gives folder 20 + (10 - 8) = 22.
constexpr SaveIdRun kRuns[] = {
    {0, 6, 0},       {7, 7, 8},       {8, 49, 20},     {50, 50, 64},    {51, 51, 63},    {52, 74, 65},
    {75, 75, 115},   {76, 76, 101},   {77, 78, 103},   {79, 79, 110},   {80, 80, 114},   {81, 82, 88},
    {83, 83, 100},   {84, 92, 117},   {93, 97, 105},   {98, 100, 90},   {101, 101, 102}, {102, 103, 138},
    {104, 105, 93},  {106, 108, 111}, {109, 109, 145}, {110, 113, 140}, {114, 114, 7},   {115, 115, 9},
    {116, 116, 95},  {117, 121, 127}, {122, 123, 96},  {124, 133, 10},  {134, 134, 62},  {135, 145, 146},
    {146, 146, 144}, {147, 148, 98},  {149, 150, 132}, {151, 153, 157}, {154, 160, 161}, {161, 161, 160},
    {162, 162, 168}, {163, 174, 170}, {175, 177, 134}, {178, 187, 182}, {188, 188, 137}, {189, 201, 193},
};

/// Folders that only hold sub-folders are stored as their first sub-folder.
constexpr struct {
    std::uint32_t folderId;
    std::uint32_t storedAs;
} kStoredAsSubFolder[] = {{116, 117}, {126, 127}, {169, 170}, {192, 137}};

// Indexed by sort type. The values must stay distinct, or ConvertSaveIdToSort would return the
// lower sort for both.
constexpr std::uint32_t kSortSaveIds[kSortCount] = {kDefaultSortSaveId, 0, 1, 2, 3, 4, 5, 7};

bool IsExScoreRateSortAllowed() {
    if (IsSpecialGaugeRule() || CurrentGameMode() == gamedata::GameMode::MegamixBattle)
        return true;
    const gamedata::StartType start = CurrentStartType();
    return IsAppModeWLK(GetApplicationConfig()) && start != gamedata::StartType::Light &&
           start != gamedata::StartType::ArenaLight && start != gamedata::StartType::SingleLight;
}

}  // namespace

int ConvertSaveIdToFolder(std::uint32_t saveId) {
    for (const SaveIdRun& run : kRuns) {
        if (saveId >= run.firstSaveId && saveId <= run.lastSaveId)
            return static_cast<int>(run.firstFolderId + (saveId - run.firstSaveId));
    }
    return -1;
}

std::uint32_t ConvertFolderToSaveId(std::uint32_t folderId) {
    for (const auto& row : kStoredAsSubFolder) {
        // Folder 116 becomes 117, which is stored as 84, so reading it back gives 117. No
        // replacement is itself a key here, so the loop needs no break.
        if (row.folderId == folderId)
            folderId = row.storedAs;
    }
    for (const SaveIdRun& run : kRuns) {
        const std::uint32_t length = run.lastSaveId - run.firstSaveId;
        if (folderId >= run.firstFolderId && folderId <= run.firstFolderId + length)
            return run.firstSaveId + (folderId - run.firstFolderId);
    }
    // Unknown ids share save id 0 with folder 0, so a caller can't tell them apart.
    return 0;
}

std::uint32_t ConvertSortToSaveId(std::uint32_t sort) {
    return sort < kSortCount ? kSortSaveIds[sort] : kDefaultSortSaveId;
}

std::uint32_t ConvertSaveIdToSort(std::uint32_t saveId) {
    for (std::uint32_t sort = 0; sort < kSortCount; ++sort) {
        if (kSortSaveIds[sort] == saveId)
            return sort;
    }
    return 0;
}

std::vector<std::uint32_t> GetAllowedSorts() {
    std::vector<std::uint32_t> sorts = {0, 1, 2, 3, 4, 5, 6};
    if (IsExScoreRateSortAllowed())
        sorts.push_back(static_cast<std::uint32_t>(SortType::ExScoreRate));
    return sorts;
}

}  // namespace MusicSelect
