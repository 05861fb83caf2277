/*
 * Maps paths of the virtual file system to places in volumes. Normalise brings a path into one
 * form, and Resolve finds the mount with the longest matching point and appends the rest of the
 * path to the mount's source. Mounting resolves the source through the mounts that exist at that
 * moment and keeps the resulting volume and path, so later changes to the table do not redirect
 * it. A single locked table holds the mounts, and a counter that can be read without the lock
 * tells of each change.
 */
#include "host/zel/volumes/mounts.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

namespace zel {
namespace {

std::atomic<bool> g_imagesUnreadable = false;
// Relaxed order is enough, because the number guards no other data; the table has its own lock.
std::atomic<int> g_mountChanges = 0;

struct Mount {
    ZelMountId id;
    std::string point;  ///< Empty for the root.
    Place source;
};

struct MountTable {
    std::mutex lock;
    std::vector<Mount> mounts;
    // Counts up and is not reset by UnmountAll, so an old id does not come to mean a new mount.
    int lastId = 0;

    // The caller must hold the lock, and the pointer is valid until the table changes.
    const Mount* Holding(std::string_view path) const {
        const Mount* best = nullptr;
        for (const Mount& mount : mounts) {
            const std::size_t length = mount.point.size();
            // A point matches whole names: "/a" holds "/a" and "/a/b" but not "/ab". The longest
            // point wins, and among equal ones the latest mount, which hides the earlier until it
            // is removed.
            if (path.starts_with(mount.point) && (path.size() == length || path[length] == '/') &&
                (!best || length >= best->point.size()))
                best = &mount;
        }
        return best;
    }
};

MountTable& GetTable() {
    // Never destroyed: the destructors of other statics still unmount.
    static MountTable& table = *new MountTable;
    return table;
}

struct NormalPath {
    std::string path;        ///< Empty for the root.
    std::string climbStart;  ///< Where the first ".." was applied; the path itself when there is none.
};

std::optional<NormalPath> Normalise(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string path;
    std::optional<std::string> climbStart;
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        // The drive letter is put in lower case, so "C:\x" and "c:/x" give the same path.
        path = std::string(kDriveRoot) + '/' + static_cast<char>(std::tolower(text[0]));
        text.remove_prefix(2);
    } else if (text.starts_with("../") || text.starts_with("..\\")) {
        path = std::string(kDriveRoot) + "/parent";
        // Leading climbs fold into one: "../../a" and "../a" both end up as "a" below the parent
        // folder.
        while (text.starts_with("../") || text.starts_with("..\\"))
            text.remove_prefix(3);
    }
    // No ".." may go above this length, so a path cannot climb out of its drive, the parent folder
    // or the root; trying to makes it invalid.
    const std::size_t floor = path.size();
    while (!text.empty()) {
        const std::string_view name = text.substr(0, text.find_first_of("/\\"));
        // The last name has no separator after it, hence the limit.
        text.remove_prefix(std::min(name.size() + 1, text.size()));
        if (name == "..") {
            if (path.size() == floor)
                return std::nullopt;
            // Keeps the first value only. "/a/b/../c" gives the path "/a/c" and the climb start
            // "/a/b".
            climbStart = climbStart.value_or(path);
            path.erase(path.rfind('/'));
        } else if (!name.empty() && name != ".") {
            path.append("/").append(name);
        }
    }
    return NormalPath{path, climbStart.value_or(path)};
}

ZelMountId AddMount(std::string_view mountPoint, Place source) {
    const auto point = Normalise(mountPoint);
    // A bad mount point is reported as invalid, a missing source as not found.
    if (!point || !source)
        return {point ? kZelErrorNotFound : kZelErrorInvalid};
    MountTable& table = GetTable();
    const std::scoped_lock lock(table.lock);
    g_mountChanges.fetch_add(1, std::memory_order_relaxed);
    return table.mounts.emplace_back(Mount{{++table.lastId}, point->path, std::move(source)}).id;
}

template <typename Matches>
int RemoveLatestMount(Matches matches) {
    MountTable& table = GetTable();
    // Let go of after the lock: a volume's last reference may free a file's whole content, which would keep every
    // other thread from resolving a path meanwhile.
    Mount removed;
    {
        const std::scoped_lock lock(table.lock);
        const auto found = std::find_if(table.mounts.rbegin(), table.mounts.rend(), matches);
        if (found == table.mounts.rend())
            return kZelErrorNotFound;
        removed = std::move(*found);
        // A reverse iterator's base points one element further on, so it is advanced first to get
        // the element itself.
        table.mounts.erase(std::next(found).base());
        g_mountChanges.fetch_add(1, std::memory_order_relaxed);
    }
    return 0;
}

}  // namespace

std::unique_ptr<File> Place::OpenToRead() const {
    const auto status = Stat();
    return status && !status->isFolder ? volume->OpenToRead(path) : nullptr;
}

Place Resolve(std::string_view path) {
    const auto normal = Normalise(path);
    // Normalise would turn an empty path into the root, so it is refused separately.
    if (!normal || path.empty())
        return {};
    MountTable& table = GetTable();
    const std::scoped_lock lock(table.lock);
    const Mount* mount = table.Holding(normal->path);
    // A ".." must not lead from one mount into another. With mounts at the root and at "/a", the
    // path "/a/../b" starts its climb in "/a" but ends in the root's mount, so it resolves to
    // nothing.
    if (!mount || (normal->climbStart != normal->path && table.Holding(normal->climbStart) != mount))
        return {};
    // For a mount at "/m" with the source path "/x", "/m/f" becomes "/x/f" in the source's volume.
    return {mount->source.volume, mount->source.path + normal->path.substr(mount->point.size())};
}

ZelMountId MountMemoryFile(std::string_view mountPoint, std::string content) {
    return MountMemoryFile(mountPoint, SharedBytes(std::move(content)));
}

ZelMountId MountMemoryFile(std::string_view mountPoint, SharedBytes content) {
    // The content becomes the top of its own volume, so the mount point itself is the file.
    return AddMount(mountPoint, {MakeMemoryVolume(std::move(content))});
}

std::optional<SharedBytes> ShareMemoryFile(std::string_view path) {
    const Place place = Resolve(path);
    const auto status = place.Stat();
    if (!status || status->isFolder)
        return std::nullopt;
    SharedBytes bytes = place.volume->Share(place.path);
    // A volume may have no bytes to share even though the file exists; the caller then has to read
    // it.
    return bytes ? std::optional(std::move(bytes)) : std::nullopt;
}

ZelMountId MountHostFolders(std::string_view mountPoint, std::vector<std::string> hostFolders, Access access) {
    return AddMount(mountPoint, {MakeHostVolume(std::move(hostFolders), access)});
}

void UnmountAll() {
    const std::scoped_lock lock(GetTable().lock);
    GetTable().mounts.clear();
    g_mountChanges.fetch_add(1, std::memory_order_relaxed);
}

void FailImageMounts(bool fail) {
    g_imagesUnreadable = fail;
}

int MountCount() {
    const std::scoped_lock lock(GetTable().lock);
    return static_cast<int>(GetTable().mounts.size());
}

int MountChanges() {
    return g_mountChanges.load(std::memory_order_relaxed);
}

}  // namespace zel

ZelMountId zel_fs_mount(std::string_view mountPoint, std::string_view source, std::string_view type, std::string_view) {
    // Handled before the source is resolved, because a memory volume has none.
    if (type == "ramfs")
        return zel::AddMount(mountPoint, {zel::MakeMemoryVolume()});
    const zel::Place place = zel::Resolve(source);
    if (type == "imagefs")
        return zel::g_imagesUnreadable ? ZelMountId{kZelErrorNotFound}
                                       : zel::AddMount(mountPoint, {zel::MakeZipVolume(place.OpenToRead())});
    if (type != "fs" && type != "link")
        return {kZelErrorInvalid};

    // Every drive exists, as a folder that is made when it is first wanted.
    if (place && zel_fs_normalize_path(source)->rfind('/') == zel::kDriveRoot.size() && source[1] == ':')
        place.volume->MakeFolders(place.path);
    const auto status = place.Stat();
    // "fs" accepts folders alone; "link" also accepts a single file.
    if (!status || (type == "fs" && !status->isFolder))
        return {kZelErrorNotFound};
    return zel::AddMount(mountPoint, place);
}

int zel_fs_umount(ZelMountId id) {
    return zel::RemoveLatestMount([&](const zel::Mount& mount) { return mount.id == id; });
}

int zel_fs_umount_by_name(std::string_view mountPoint) {
    const auto point = zel::Normalise(mountPoint);
    // An invalid mount point matches nothing and so ends as not found. If several mounts share the
    // point, one call removes the latest of them.
    return zel::RemoveLatestMount([&](const zel::Mount& mount) { return point && mount.point == point->path; });
}

std::optional<std::string> zel_fs_normalize_path(std::string_view path) {
    const auto normal = zel::Normalise(path);
    if (!normal)
        return std::nullopt;
    // Inside this code the root is the empty path; callers get it as "/".
    return normal->path.empty() ? "/" : normal->path;
}
