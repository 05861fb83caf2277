#pragma once

#include <span>
#include <string>

struct AppealCardInfo;

// The folders by which the appeal-card picker narrows its cards, and the groups of folders. Main thread only.

namespace scene {

namespace AppealCardFolders {
inline constexpr int kCount = 11;
inline constexpr int kGroupCount = 5;
inline constexpr int kAll = 0;
inline constexpr int kFavourites = 9;
inline constexpr int kRecent = 10;

/// Empty for a number outside 0 to 10.
std::string GetAppealCardFolderName(int folder);
/// -1 for a number outside 0 to 10.
int GetAppealCardFolderGroup(int folder);
std::string GetGroupName(int group);
/// The folders of a group, in folder order.
std::span<const int> GetGroupFolders(int group);
bool Contains(int folder, const AppealCardInfo& card);
}  // namespace AppealCardFolders

/// Whether the picker lists the card: it is out, and the player owns it or everybody may use it.
bool IsAppealCardShown(const AppealCardInfo& card);

}  // namespace scene
