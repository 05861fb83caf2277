/*
 * Compares folder descriptors by value through their whole subtree, and supplies the one shared
 * descriptor that stands for no folder.
 */
#include "scene/music_select/model/folder_descriptor.h"

#include <algorithm>

namespace MusicSelect {

bool IsSameFolder(const FolderDescriptor& a, const FolderDescriptor& b) {
    return a.type == b.type && a.name == b.name && a.caption == b.caption && a.folderId == b.folderId &&
           a.sortType == b.sortType && a.sortGroup == b.sortGroup &&
           std::ranges::equal(a.children, b.children, IsSameFolder);
}

const FolderDescriptor& EmptyFolderDescriptor() {
    // Built on first use and shared from then on. A default-constructed descriptor is not equal to
    // it, having type TopLevel, id 0 and sort 1.
    static const FolderDescriptor empty = [] {
        FolderDescriptor folder;
        folder.type = FolderType::None;
        folder.folderId = kNoFolderId;
        folder.sortType = kNoFolderSort;
        folder.listed = false;
        return folder;
    }();
    return empty;
}

bool IsEmptyFolder(const FolderDescriptor& folder) {
    return IsSameFolder(folder, EmptyFolderDescriptor());
}

}  // namespace MusicSelect
