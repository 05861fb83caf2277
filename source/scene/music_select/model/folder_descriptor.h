#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MusicSelect {

/// How a folder looks and behaves in the list.
enum class FolderType : std::uint32_t {
    TopLevel = 0,
    SubFolder = 1,
    Switch = 2,  ///< Shows its musics in place, without entering.
    ZevuzovIzod = 3,
    SigmaExpanse = 4,
    ZudaRozud = 6,
    ZudaRozudTopCourse = 7,  ///< A course shown at the top level.
    ZudaRozudSecond = 8,
    ZudaRozudCourse = 9,  ///< A course inside a Zuda Rozud folder.
    Weekly = 10,
    None = 0xFFFFFFFF,
};

/// How far the player has come through a Zuda Rozud course.
struct FolderCourseProgress {
    std::uint32_t entriesWon = 0;
    std::uint32_t entryCount = 0;
    std::vector<std::uint32_t> completedSlots;  ///< Chart slots in the order 0, 1, 2, 4.
};

inline constexpr std::uint32_t kNoFolderSort = 0xFFFFFFFF;
inline constexpr std::uint32_t kNoFolderId = 0xFFFFFFFF;

/// One folder of the tree. Copied by value: panels and the open-folder stack hold their own copies.
struct FolderDescriptor {
    FolderType type = FolderType::TopLevel;
    std::string parentName;  ///< The parent's name; empty at the top level.
    std::string name;        ///< Decorated text.
    std::string caption;
    std::uint32_t folderId = 0;  ///< 0 to 205; several folders share one.
    std::uint32_t sortType = 1;  ///< kNoFolderSort when the folder names none.
    std::uint32_t sortGroup = 0;
    std::vector<FolderDescriptor> children;
    bool listed = false;  ///< Hidden from the list while it holds nothing.
    bool selectable = true;
    bool available = true;
    std::string lockMessage;
    std::optional<FolderCourseProgress> courseProgress;
};

/// Whether a folder may be entered now, and what it says when not.
struct FolderLock {
    bool selectable = true;
    std::string lockMessage;
};

/// Same type, texts, id, sort and group, and the same children in order. Flags and run-time texts take no part.
bool IsSameFolder(const FolderDescriptor& a, const FolderDescriptor& b);

/// What music panels and empty slots carry.
const FolderDescriptor& EmptyFolderDescriptor();
bool IsEmptyFolder(const FolderDescriptor& folder);

}  // namespace MusicSelect
