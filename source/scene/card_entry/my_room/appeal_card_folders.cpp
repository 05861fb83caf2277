/*
 * Sorts appeal cards into numbered folders, and the folders into groups. Folder numbers index the
 * tables here and are matched again in the switches, so moving a folder means changing both.
 * Numbers outside the ranges yield an empty name, an empty span, -1 or no match rather than an
 * error.
 */
#include "scene/card_entry/my_room/appeal_card_folders.h"

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/rules/appeal_cards.h"
#include "gamedata/text/localized_text.h"

namespace scene {

namespace AppealCardFolders {

namespace {

/// The category folders show the cards of one genre bit each, in bit order.
constexpr int kFirstGenreFolder = 1;
constexpr int kEditionFolders = 6;
constexpr int kFirstEditionFolder = 3;
// The thousands digit of a card id picks its edition folder: 12045 gives 12, then 2, and so folder
// 5. Digits 6 to 9 match no edition folder.
constexpr int kCardsPerEdition = 1000;
constexpr int kEditionCycle = 10;

// Indexed by folder, this is the inverse of kGroups, so the two must agree. Folder 8, say, is in
// group 2, whose list runs from 3 to 8.
constexpr int kGroupOf[kCount] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 3, 4};
constexpr int kGroupAll[] = {0};
constexpr int kGroupCategory[] = {1, 2};
constexpr int kGroupSeries[] = {3, 4, 5, 6, 7, 8};
constexpr int kGroupFavourites[] = {9};
constexpr int kGroupRecent[] = {10};
// The spans point at the constant arrays above, which last for the whole run, so callers may keep
// them.
constexpr std::span<const int> kGroups[kGroupCount] = {kGroupAll, kGroupCategory, kGroupSeries, kGroupFavourites,
                                                       kGroupRecent};

constexpr const char* kEditionNames[kEditionFolders] = {"KIOSKEN",      "II -VESTERGLOW-", "III DUNMORROW",
                                                        "IV SKELDRIFT", "PLUMEWARD",       "TARNWELD"};
/// The second partner of the collaboration folders.
constexpr char kSecondPartnerName[] = "INKWELL ATELIER";

bool IsFolder(int folder) {
    return folder >= 0 && folder < kCount;
}

}  // namespace

std::string GetAppealCardFolderName(int folder) {
    switch (folder) {
        case kAll: return "ALL";
        case 1: return GetLocalizedText(gamedata::TextId::CardFolderCollaboration);
        case 2: return kSecondPartnerName;
        case kFavourites: return GetLocalizedText(gamedata::TextId::CardFolderFavourites);
        case kRecent: return GetLocalizedText(gamedata::TextId::CardFolderRecent);
        default:
            return folder >= kFirstEditionFolder && folder < kFirstEditionFolder + kEditionFolders
                       ? kEditionNames[folder - kFirstEditionFolder]
                       : "";
    }
}

int GetAppealCardFolderGroup(int folder) {
    // Passed on to the two group functions below, -1 gives an empty name and an empty span.
    return IsFolder(folder) ? kGroupOf[folder] : -1;
}

std::string GetGroupName(int group) {
    switch (group) {
        case 0: return "ALL";
        case 1: return GetLocalizedText(gamedata::TextId::CardGroupCategory);
        case 2: return GetLocalizedText(gamedata::TextId::CardGroupSeries);
        case 3: return GetLocalizedText(gamedata::TextId::CardFolderFavourites);
        case 4: return GetLocalizedText(gamedata::TextId::CardFolderRecent);
        default: return {};
    }
}

std::span<const int> GetGroupFolders(int group) {
    return group >= 0 && group < kGroupCount ? kGroups[group] : std::span<const int>{};
}

bool Contains(int folder, const AppealCardInfo& card) {
    switch (folder) {
        case kAll: return true;
        case kFirstGenreFolder:
        // Folder 1 tests the bit of value 1, folder 2 the bit of value 2.
        case kFirstGenreFolder + 1: return card.HasGenre(1u << (folder - kFirstGenreFolder));
        case kFavourites: return IsAppealCardFavourite(card.id);
        case kRecent: return IsAppealCardRecentlyUsed(card.id);
        default:
            // The range check keeps other numbers out: without it folder 12 would take card 9000,
            // as 9 equals 12 - 3.
            return folder >= kFirstEditionFolder && folder < kFirstEditionFolder + kEditionFolders &&
                   card.id / kCardsPerEdition % kEditionCycle == folder - kFirstEditionFolder;
    }
}

}  // namespace AppealCardFolders

bool IsAppealCardShown(const AppealCardInfo& card) {
    return IsAppealCardUsable(card.id, false, true);
}

}  // namespace scene
