#pragma once

#include <vector>

#include "scene/music_select/model/folder_descriptor.h"

// The one folder tree of music select. Main thread only.

namespace MusicSelect {

inline constexpr int kFolderIdCount = 206;
inline constexpr int kTopLevelFolderCount = 57;

/// The 57 top-level folders, built on the first call and resolved for the player on every call.
const std::vector<FolderDescriptor>& GetFolderTree();
/// Fills the run-time fields of a folder that is shown and of the shown part of its sub-tree.
void ResolveFolderTree(FolderDescriptor& folder, const FolderDescriptor* parent);
void ResolveFolder(FolderDescriptor& folder, const FolderDescriptor* parent);

/// Whether the folder may be entered now, and why not.
FolderLock GetFolderAvailability(int folderId);
/// Whether the folder is shown at all; false outside 0 to 205.
bool IsFolderShown(int folderId);

/// Folders whose entries are single charts, so that their content does not follow the chosen difficulty.
bool IsChartFolder(int folderId);
/// Folders that count all their charts alike: the Zuda Rozud and Zevuzov izod courses and the sigma folder.
bool IsCourseFolder(int folderId);
/// The generated-track folders, which remember a chart of their own.
bool IsGeneratedTrackFolder(int folderId);
/// The Zevuzov izod and sigma phase folders, where only some charts of a music may be chosen.
bool IsRestrictedDifficultyFolder(int folderId);

/// Visits every folder that was shown at the last resolution, depth first, with its parent (null at the top level).
template <class Visit>
void ForEachShownFolder(const std::vector<FolderDescriptor>& folders, const FolderDescriptor* parent, Visit&& visit) {
    for (const FolderDescriptor& folder : folders) {
        if (!folder.available)
            continue;
        visit(folder, parent);
        ForEachShownFolder(folder.children, &folder, visit);
    }
}

}  // namespace MusicSelect
