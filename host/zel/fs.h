#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The virtual file system. Paths are UTF-8 and may use either slash; relative ones start at the root. Paths with
// a drive letter or a leading ".." lie in the state folder. Nothing reaches outside the mounts. Thread-safe.

/// Failures, as the negative results of the calls below.
enum ZelError : int {
    kZelErrorNotFound = -2,
    kZelErrorIo = -5,
    kZelErrorBadHandle = -9,
    kZelErrorDenied = -13,
    kZelErrorExists = -17,
    kZelErrorInvalid = -22,
};

/// Above 0 when valid; otherwise it holds a ZelError.
template <typename Tag>
struct ZelHandle {
    int value = 0;
    explicit operator bool() const { return value > 0; }
    bool operator==(const ZelHandle&) const = default;
};
using ZelMountId = ZelHandle<struct ZelMountTag>;
using ZelFile = ZelHandle<struct ZelFileTag>;

enum class ZelOpen {
    Read = 1,
    /// Creates or replaces. The new content takes the old one's place, whole, when the file is closed.
    Write = 50,
    /// Creates or truncates at once, and each write lands at once: for logs that must outlive a crash.
    WriteThrough,
    Append,
};

enum class ZelSeek { Start = 0, Current = 1, End = 2 };

struct ZelFileStatus {
    std::int64_t size = 0;
    bool isFolder = false;
    /// When the file was last written, in milliseconds since 1970 on the host's own clock; 0 where it is not known.
    std::int64_t modifiedMs = 0;
};

/// Mounts `source`, a virtual path, at `mountPoint`. `type` is "fs" (a folder), "link" (a file or folder),
/// "imagefs" (a zip file, read-only) or "ramfs" (empty, in memory). The longest, then latest, mount point wins.
/// A "ramfs" with data is made with zel::MountMemoryFile. The options mean nothing to this host.
ZelMountId zel_fs_mount(std::string_view mountPoint, std::string_view source, std::string_view type,
                        std::string_view options = {});
int zel_fs_umount(ZelMountId mount);
int zel_fs_umount_by_name(std::string_view mountPoint);

ZelFile zel_fs_open(std::string_view path, ZelOpen flags = ZelOpen::Read);
/// The number of bytes read; fewer than asked only at the end.
std::int64_t zel_fs_read(ZelFile file, std::span<std::byte> buffer);
std::int64_t zel_fs_write(ZelFile file, std::span<const std::byte> data);
/// The new position.
std::int64_t zel_fs_lseek(ZelFile file, std::int64_t offset, ZelSeek origin);
std::optional<ZelFileStatus> zel_fs_fstat(ZelFile file);
/// Negative when written data could not be stored; the old file is then untouched.
int zel_fs_close(ZelFile file);

std::optional<ZelFileStatus> zel_fs_stat(std::string_view path);
/// Makes the folder and those above it; kZelErrorExists when it is there already.
int zel_fs_mkdir(std::string_view path);
int zel_fs_remove(std::string_view path);
/// Removes an empty folder.
int zel_fs_rmdir(std::string_view path);
int zel_fs_copy(std::string_view from, std::string_view to);
/// Removes everything in a folder except the entries with these names.
int zel_fs_clean_dir(std::string_view folder, std::span<const std::string> keep = {});
/// The names in a folder, sorted, without "." and "..".
std::optional<std::vector<std::string>> zel_fs_readdir(std::string_view folder);

/// The absolute form of a path; nothing when it climbs above the root.
std::optional<std::string> zel_fs_normalize_path(std::string_view path);
/// Where a path lies on the host; nothing inside an image or in memory. The virtual calls do not take the result.
std::optional<std::string> zel_fs_host_path(std::string_view path);
/// The bytes that can still be written beside a file, on the storage that holds its folder; nothing where that is not
/// known (inside an image, in memory).
std::optional<std::int64_t> zel_fs_free_bytes(std::string_view path);

namespace zel {

/// The largest file that is read whole, ten times the largest that the data tree holds. A damaged file of any size
/// would otherwise take as much memory, or stop the game.
inline constexpr std::int64_t kLargestWholeFile = std::int64_t{256} << 20;
/// Whether a file of `size` bytes may be read whole; one that may not is logged with its path and size.
bool MayReadWhole(std::string_view path, std::int64_t size);

/// The content of a file; nothing for one larger than kLargestWholeFile, which is logged.
std::optional<std::string> ReadFile(std::string_view path);
/// At most the first `largest` bytes of a file, for a reader that needs no more: a file of any size takes no more
/// memory than that.
std::optional<std::string> ReadFileStart(std::string_view path, std::size_t largest);
/// Replaces a file, whole or not at all. Its folder must exist. A damaged file that is held is not replaced.
bool WriteFile(std::string_view path, std::string_view content);
/// Copies a damaged file aside untouched, as `path.damaged-SECONDS`, before anything is written in its place; the
/// copy's name, or an empty text where it cannot be made. The file is then held: WriteFile writes nothing over it
/// (and logs so, once) until a later write can make the copy first, which is logged with the copy's name.
std::string SetFileAside(std::string_view path);
/// SetFileAside, in the log's words for where the file lies: "it is kept as COPY", or that it is left where it is and
/// not written over until a copy can be made.
std::string SetFileAsideTellingWhere(std::string_view path);
/// Whether a damaged file is held, as SetFileAside leaves one that it cannot copy.
bool IsHeldDamaged(std::string_view path);

/// Closes its file when it goes.
class ScopedFile {
public:
    explicit ScopedFile(std::string_view path, ZelOpen flags = ZelOpen::Read) : m_file(zel_fs_open(path, flags)) {}
    ~ScopedFile() { zel_fs_close(m_file); }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    explicit operator bool() const { return static_cast<bool>(m_file); }
    ZelFile Get() const { return m_file; }

private:
    ZelFile m_file;
};

/// Bytes that stay where they are for as long as any copy of this lives, which shares them without copying.
class SharedBytes {
public:
    SharedBytes() = default;
    /// Takes the text over.
    explicit SharedBytes(std::string text);
    /// Bytes that `owner` keeps in place.
    SharedBytes(std::shared_ptr<const void> owner, std::span<const std::byte> bytes)
        : m_owner(std::move(owner)), m_bytes(bytes) {}

    explicit operator bool() const { return m_owner != nullptr; }
    std::span<const std::byte> Get() const { return m_bytes; }

private:
    std::shared_ptr<const void> m_owner;
    std::span<const std::byte> m_bytes;
};

/// Makes `content` readable as the file `mountPoint`, for instance to mount it as an image.
ZelMountId MountMemoryFile(std::string_view mountPoint, std::string content);
/// The same without a copy: the mount holds the bytes in place while it lasts.
ZelMountId MountMemoryFile(std::string_view mountPoint, SharedBytes content);
/// The bytes of a file that a memory mount holds, shared with it; nothing for any other file, which must be read.
std::optional<SharedBytes> ShareMemoryFile(std::string_view path);

/// Paths with a drive letter lie below this folder ("E:\a" is "/drive/e/a"), as do those that begin with "..".
inline constexpr std::string_view kDriveRoot = "/drive";

enum class Access { ReadOnly, Writable };

/// For the launcher and tests: the only way to bring a host folder in. Of several, the first that has a file wins.
ZelMountId MountHostFolders(std::string_view mountPoint, std::vector<std::string> hostFolders, Access access);
void UnmountAll();
int MountCount();
/// How many mounts have been made or removed since the start, so that a caller may keep where a path lies until it
/// changes.
int MountChanges();
/// For tests: while on, the storage under the host folders is full, for every writer on it: a write that needs more
/// room fails as on a full disk (a file written whole keeps what it held), until removals give room back.
void FillHostStorage(bool full);
/// For tests: while on, an image cannot be mounted, as when the drive fails after the boot.
void FailImageMounts(bool fail);

}  // namespace zel
