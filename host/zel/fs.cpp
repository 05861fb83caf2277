/*
 * Turns a virtual path into a place on a mounted volume and hands the work to that volume. An
 * opened file is kept in a shared table under a number; later calls pass that number, and WithFile
 * finds the file and runs the action under the file's own lock. The whole-file helpers are built
 * on the same calls. WriteFile first asks MayReplace, which refuses to overwrite a damaged file
 * that SetFileAside could not copy, until a copy succeeds or the file is gone.
 */
#include "host/zel/fs.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "host/zel/hash.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "host/zel/volumes/mounts.h"

namespace {

struct OpenFile {
    std::unique_ptr<zel::File> file;
    std::mutex lock;
    std::int64_t position = 0;

    // Moves on by the bytes done and hands the count back. An error is negative and moves nothing:
    // from position 100, a count of 20 gives 120, while kZelErrorIo leaves 100 and is returned as
    // it is.
    std::int64_t Advance(std::int64_t count) {
        position += std::max<std::int64_t>(count, 0);
        return count;
    }
};

// The lock covers the map and `lastId`, not the work on the files. Ids count up from 1, so they
// fit the rule that a valid handle is above 0, and a closed one is not handed out again.
struct FileTable {
    std::mutex lock;
    std::map<int, std::shared_ptr<OpenFile>> files;
    int lastId = 0;
};

/// The damaged files, by their paths on the host, that could not be copied aside: none is written over until a copy
/// can be made. Each that has been refused a write once is in `logged`.
struct HeldFiles {
    std::mutex lock;
    // A file is here from the moment it is held; the value turns true when its first refused write
    // is logged.
    std::map<std::string, bool> logged;
};

HeldFiles& GetHeld() {
    static HeldFiles& held = *new HeldFiles;
    return held;
}

// Two virtual paths that lead to one host file share a hold. A path with no place on the host
// stands for itself.
std::string HeldKey(std::string_view path) {
    return zel_fs_host_path(path).value_or(std::string(path));
}

// The name ends in whole seconds: at 1234567 ms, `a.dat` goes to `a.dat.damaged-1234`. The copy
// reads the file whole, so one above kLargestWholeFile gives the empty text.
std::string CopyAside(std::string_view path) {
    constexpr std::int64_t kMsPerSecond = 1000;
    std::string aside = std::string(path) + ".damaged-" + std::to_string(zel_time_now_msec() / kMsPerSecond);
    return zel_fs_copy(path, aside) == 0 ? aside : std::string();
}

/// Whether a write may replace the file: one that is held is copied aside first, where that can be done now. The
/// copy is written by WriteFile, so it is made without the lock.
bool MayReplace(std::string_view path) {
    HeldFiles& held = GetHeld();
    const std::string key = HeldKey(path);
    {
        const std::scoped_lock lock(held.lock);
        const auto found = held.logged.find(key);
        if (found == held.logged.end())
            return true;
        // A file that has gone since holds nothing to lose.
        if (!zel_fs_stat(path)) {
            held.logged.erase(found);
            return true;
        }
    }
    const std::string aside = CopyAside(path);
    bool firstRefusal = false;
    {
        const std::scoped_lock lock(held.lock);
        // Looked up again, since another thread may have released the file while the lock was
        // open, and the earlier iterator with it.
        const auto found = held.logged.find(key);
        if (found == held.logged.end())
            return true;
        // std::exchange gives the old value: false at the first refusal, which is logged, and true
        // at later ones, which are not.
        if (aside.empty())
            firstRefusal = !std::exchange(found->second, true);
        else
            held.logged.erase(found);
    }
    const std::string name(path);
    if (!aside.empty())
        zel_log_info("fs", "the damaged %s is kept as %s; it is written over now", name.c_str(), aside.c_str());
    else if (firstRefusal)
        zel_log_warning("fs",
                        "%s is damaged and cannot be copied aside; it is not written over until a copy can be made",
                        name.c_str());
    return !aside.empty();
}

FileTable& GetTable() {
    // Never destroyed: the destructors of other statics still close their files.
    static FileTable& table = *new FileTable;
    return table;
}

template <typename Action>
std::int64_t WithFile(ZelFile handle, Action action) {
    std::unique_lock tableLock(GetTable().lock);
    const auto found = GetTable().files.find(handle.value);
    if (found == GetTable().files.end())
        return kZelErrorBadHandle;
    // This copy keeps the file alive if another thread closes the handle meanwhile. The table lock
    // is given up before the file's lock is taken, so a slow read does not hold up calls on other
    // files.
    const std::shared_ptr<OpenFile> open = found->second;
    tableLock.unlock();
    const std::scoped_lock lock(open->lock);
    return action(*open);
}

int RemoveEntry(std::string_view path, bool isFolder) {
    const zel::Place place = zel::Resolve(path);
    const auto status = place.Stat();
    if (!status)
        return kZelErrorNotFound;
    return status->isFolder == isFolder ? place.volume->Remove(place.path) : kZelErrorInvalid;
}

/// A plain removal comes first, so that a link to a folder goes without its target being emptied.
int RemoveTree(const std::string& path) {
    const zel::Place place = zel::Resolve(path);
    if (place && place.volume->Remove(place.path) == 0)
        return 0;
    // zel_fs_clean_dir calls back here for each entry, so a tree is emptied from the bottom up. A
    // failure below leaves this folder standing.
    const int result = zel_fs_clean_dir(path);
    return result < 0 ? result : zel_fs_rmdir(path);
}

}  // namespace

ZelFile zel_fs_open(std::string_view path, ZelOpen flags) {
    const zel::Place place = zel::Resolve(path);
    if (!place)
        return {kZelErrorNotFound};
    auto open = std::make_shared<OpenFile>();
    // A folder cannot be written: `file` stays null and the result is kZelErrorDenied. A missing
    // file has no status, counts as no folder, and so goes on to be created.
    if (flags == ZelOpen::Read)
        open->file = place.OpenToRead();
    else if (!place.Stat().value_or(ZelFileStatus{}).isFolder)
        open->file = place.volume->OpenToWrite(place.path, flags);
    if (!open->file)
        return {flags == ZelOpen::Read ? kZelErrorNotFound : kZelErrorDenied};
    if (flags == ZelOpen::Append)
        open->position = open->file->Size();

    FileTable& table = GetTable();
    const std::scoped_lock lock(table.lock);
    table.files[++table.lastId] = std::move(open);
    return {table.lastId};
}

std::int64_t zel_fs_read(ZelFile file, std::span<std::byte> buffer) {
    return WithFile(file, [&](OpenFile& open) { return open.Advance(open.file->ReadAt(open.position, buffer)); });
}

std::int64_t zel_fs_write(ZelFile file, std::span<const std::byte> data) {
    return WithFile(file, [&](OpenFile& open) { return open.Advance(open.file->WriteAt(open.position, data)); });
}

std::int64_t zel_fs_lseek(ZelFile file, std::int64_t offset, ZelSeek origin) {
    return WithFile(file, [&](OpenFile& open) -> std::int64_t {
        const std::int64_t base = origin == ZelSeek::Start ? 0
                                  : origin == ZelSeek::End ? open.file->Size()
                                                           : open.position;
        // In a file of 100 bytes, End with -20 gives 80. End with -120 would give -20, so it fails
        // and the position stays as it was.
        std::int64_t target = 0;
        if (__builtin_add_overflow(base, offset, &target) || target < 0)
            return kZelErrorInvalid;
        return open.position = target;
    });
}

std::optional<ZelFileStatus> zel_fs_fstat(ZelFile file) {
    const std::int64_t size = WithFile(file, [](OpenFile& open) { return open.file->Size(); });
    return size < 0 ? std::nullopt : std::optional(ZelFileStatus{size, false});
}

// The entry goes even when Close fails, so the handle is spent either way. A handle from a failed
// open gives kZelErrorBadHandle and erases nothing, which lets ScopedFile close without checking.
int zel_fs_close(ZelFile file) {
    const std::int64_t result = WithFile(file, [](OpenFile& open) { return open.file->Close(); });
    const std::scoped_lock lock(GetTable().lock);
    GetTable().files.erase(file.value);
    return static_cast<int>(result);
}

std::optional<ZelFileStatus> zel_fs_stat(std::string_view path) {
    return zel::Resolve(path).Stat();
}

int zel_fs_mkdir(std::string_view path) {
    const zel::Place place = zel::Resolve(path);
    if (!place)
        return kZelErrorNotFound;
    return place.Stat() ? kZelErrorExists : place.volume->MakeFolders(place.path);
}

int zel_fs_remove(std::string_view path) {
    return RemoveEntry(path, false);
}

int zel_fs_rmdir(std::string_view path) {
    return RemoveEntry(path, true);
}

int zel_fs_copy(std::string_view from, std::string_view to) {
    const auto content = zel::ReadFile(from);
    if (!content)
        return kZelErrorNotFound;
    return zel::WriteFile(to, *content) ? 0 : kZelErrorIo;
}

// A failure does not stop the loop; the lowest code is returned, so -2 and -13 give -13. `keep` is
// compared with the names in this folder, not with those in its subfolders.
int zel_fs_clean_dir(std::string_view folder, std::span<const std::string> keep) {
    const auto names = zel_fs_readdir(folder);
    if (!names)
        return kZelErrorNotFound;
    int result = 0;
    for (const std::string& name : *names) {
        if (std::ranges::find(keep, name) == keep.end())
            result = std::min(result, RemoveTree(std::string(folder) + '/' + name));
    }
    return result;
}

std::optional<std::vector<std::string>> zel_fs_readdir(std::string_view folder) {
    const zel::Place place = zel::Resolve(folder);
    if (!place.Stat().value_or(ZelFileStatus{}).isFolder)
        return std::nullopt;
    std::vector<std::string> names = place.volume->List(place.path);
    // std::unique drops neighbours only, so the sort must come first: b, a, b becomes a, b.
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<std::string> zel_fs_host_path(std::string_view path) {
    const zel::Place place = zel::Resolve(path);
    return place ? place.volume->HostPath(place.path) : std::nullopt;
}

std::optional<std::int64_t> zel_fs_free_bytes(std::string_view path) {
    const zel::Place place = zel::Resolve(path);
    return place ? place.volume->FreeBytes(place.path) : std::nullopt;
}

namespace zel {

bool MayReadWhole(std::string_view path, std::int64_t size) {
    if (size <= kLargestWholeFile)
        return true;
    zel_log_warning("file", "%.*s is %lld bytes, more than the %lld that a file read whole may have; it is not read",
                    static_cast<int>(path.size()), path.data(), static_cast<long long>(size),
                    static_cast<long long>(kLargestWholeFile));
    return false;
}

std::optional<std::string> ReadFile(std::string_view path) {
    const auto status = zel_fs_stat(path);
    if (status && !MayReadWhole(path, status->size))
        return std::nullopt;
    return ReadFileStart(path, kLargestWholeFile);
}

std::optional<std::string> ReadFileStart(std::string_view path, std::size_t largest) {
    const auto file = Resolve(path).OpenToRead();
    if (!file)
        return std::nullopt;
    // The smaller of the two sizes: of a 5000-byte file with `largest` 4096, 4096 bytes are read.
    // A shorter read gives nothing, not a partial text.
    std::string content(std::min<std::uint64_t>(static_cast<std::uint64_t>(file->Size()), largest), '\0');
    if (file->ReadAt(0, std::as_writable_bytes(std::span(content))) != std::ssize(content))
        return std::nullopt;
    return content;
}

bool WriteFile(std::string_view path, std::string_view content) {
    if (!MayReplace(path))
        return false;
    const ZelFile file = zel_fs_open(path, ZelOpen::Write);
    // After a failed open this gives kZelErrorBadHandle, which equals no size, not even 0 for
    // empty content. The content takes its place at the close, so that result counts as well.
    const bool written = zel_fs_write(file, AsBytes(content)) == std::ssize(content);
    return zel_fs_close(file) == 0 && written;
}

std::string SetFileAside(std::string_view path) {
    std::string aside = CopyAside(path);
    // A folder in its place is not written over by a file, so it needs no hold.
    const std::optional<ZelFileStatus> status = zel_fs_stat(path);
    if (aside.empty() && status && !status->isFolder) {
        HeldFiles& held = GetHeld();
        const std::scoped_lock lock(held.lock);
        // A file that is held already keeps its entry, so a refusal that has been logged is not
        // logged again.
        held.logged.emplace(HeldKey(path), false);
    }
    return aside;
}

std::string SetFileAsideTellingWhere(std::string_view path) {
    const std::string aside = SetFileAside(path);
    return aside.empty() ? "it cannot be copied aside, so it is left where it is and not written over until a copy can "
                           "be made"
                         : "it is kept as " + aside;
}

bool IsHeldDamaged(std::string_view path) {
    HeldFiles& held = GetHeld();
    const std::scoped_lock lock(held.lock);
    return held.logged.contains(HeldKey(path));
}

}  // namespace zel
