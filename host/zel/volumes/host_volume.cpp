/*
 * Serves files from a list of folders on the host, laid over each other as one volume. Locate maps
 * each path to the first folder that has it, or to the last one, and the other methods work on the
 * host path it returns. HostFile wraps one descriptor and reports growth to the host storage
 * account before it writes. A plain write is collected in memory and reaches the disk through
 * Replace when the file is closed, so an interrupted save leaves the old file in place; the other
 * write modes change the file directly.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "host/zel/hash.h"
#include "host/zel/host_storage.h"
#include "host/zel/log.h"
#include "host/zel/volumes/volume.h"

namespace zel {
namespace {

constexpr mode_t kFileMode = 0644;

/// A file that is being saved. One that a crash left behind is hidden, and reused by the next save.
constexpr std::string_view kPartialSuffix = ".partial~";

class HostFile final : public File {
public:
    static std::unique_ptr<HostFile> Open(const std::string& hostPath, int flags) {
        const int descriptor = open(hostPath.c_str(), flags | O_CLOEXEC, kFileMode);
        return descriptor < 0 ? nullptr : std::make_unique<HostFile>(descriptor);
    }

    // Takes ownership of the descriptor, which must be open; the destructor closes it.
    explicit HostFile(int descriptor) : m_descriptor(descriptor) {}
    ~HostFile() override { close(m_descriptor); }

    std::int64_t Size() const override {
        struct stat status {};
        return fstat(m_descriptor, &status) == 0 ? status.st_size : 0;
    }

    std::int64_t ReadAt(std::int64_t position, std::span<std::byte> buffer) override {
        return Transfer(pread, position, buffer);
    }

    std::int64_t WriteAt(std::int64_t position, std::span<const std::byte> data) override {
        // Asks for the growth alone: 20 bytes at position 90 of a 100-byte file ask for 10. A
        // write that ends within the file asks for zero or less.
        if (!TakeHostStorage(position + std::ssize(data) - Size()))
            return kZelErrorIo;
        return Transfer(pwrite, position, data);
    }

    bool Flush() const { return fsync(m_descriptor) == 0; }

private:
    template <typename Call, typename Bytes>
    std::int64_t Transfer(Call call, std::int64_t position, Bytes bytes) const {
        std::int64_t done = 0;
        // The system may transfer less than requested, so this goes on until the buffer is done or
        // a call transfers nothing, as at the end of a file. A short result is therefore no error.
        // After a real error the bytes already transferred are not reported.
        while (done < std::ssize(bytes)) {
            const ssize_t count = call(m_descriptor, bytes.data() + done, bytes.size() - done, position + done);
            if (count == 0)
                break;
            if (count > 0)
                done += count;
            else if (errno != EINTR)
                return kZelErrorIo;
        }
        return done;
    }

    int m_descriptor;
};

std::string FolderOf(const std::string& hostPath) {
    // The path needs a slash; without one the whole path comes back.
    return hostPath.substr(0, hostPath.rfind('/'));
}

int Replace(const std::string& hostPath, const std::string& content) {
    // One lock for all saves in the process, because two saves of the same file would write to the
    // same partial file.
    static std::mutex oneAtATime;
    const std::scoped_lock lock(oneAtATime);
    const std::string partial = hostPath + std::string(kPartialSuffix);
    struct stat old {};
    // Taken before the rename, after which the old file's size can no longer be looked up by its
    // path.
    const std::int64_t oldSize = stat(hostPath.c_str(), &old) == 0 ? old.st_size : 0;
    const auto file = HostFile::Open(partial, O_WRONLY | O_CREAT | O_TRUNC);
    // The order matters: the content must be on the disk before the rename puts it in the old
    // file's place, or a crash could leave the new name with incomplete content. Until the rename
    // succeeds, the old file is untouched.
    if (!file || file->WriteAt(0, AsBytes(content)) != std::ssize(content) || !file->Flush() ||
        std::rename(partial.c_str(), hostPath.c_str()) != 0) {
        if (file)
            ReturnHostStorage(file->Size());
        unlink(partial.c_str());
        return kZelErrorIo;
    }
    // During the save both versions are accounted for. Replacing 300 bytes by 500 takes 500 first
    // and returns 300 now, a net growth of 200.
    ReturnHostStorage(oldSize);
    // The rename is an entry in the folder, so the folder must be flushed too for it to outlast a
    // crash. A failure here does not fail the save.
    if (const auto folder = HostFile::Open(FolderOf(hostPath), O_RDONLY))
        folder->Flush();
    // What a save has acknowledged, for checking that a crash right after it loses nothing.
    zel_log_misc("file", "saved %s, crc32 %08x", hostPath.c_str(), zel_crc32(0, AsBytes(content)));
    return 0;
}

class HostVolume final : public Volume {
public:
    HostVolume(std::vector<std::string> folders, Access access) : m_folders(std::move(folders)), m_access(access) {}

    std::optional<ZelFileStatus> Stat(const std::string& path) override {
        struct stat status {};
        if (stat(Locate(path).c_str(), &status) != 0)
            return std::nullopt;
        constexpr std::int64_t kNsPerMs = 1'000'000;
        constexpr std::int64_t kMsPerSecond = 1000;
        // Whole milliseconds: 2 s and 5,000,000 ns give 2005.
        const std::int64_t modified = status.st_mtim.tv_sec * kMsPerSecond + status.st_mtim.tv_nsec / kNsPerMs;
        return S_ISDIR(status.st_mode) ? ZelFileStatus{0, true, modified}
                                       : ZelFileStatus{status.st_size, false, modified};
    }

    std::vector<std::string> List(const std::string& folder) override {
        std::vector<std::string> names;
        // Goes through all folders, so a name present in two of them is listed twice. A folder
        // that is missing or unreadable adds nothing and does not stop the others.
        for (const std::string& top : m_folders) {
            std::error_code error;
            for (std::filesystem::directory_iterator entry(top + folder, error), end; !error && entry != end;
                 entry.increment(error)) {
                if (std::string name = entry->path().filename(); !name.ends_with(kPartialSuffix))
                    names.push_back(std::move(name));
            }
        }
        return names;
    }

    std::unique_ptr<File> OpenToRead(const std::string& path) override {
        return HostFile::Open(Locate(path), O_RDONLY);
    }

    std::optional<std::string> HostPath(const std::string& path) override { return Locate(path); }

    std::optional<std::int64_t> FreeBytes(const std::string& path) override {
        struct statvfs storage {};
        // A room reported by the storage account takes precedence over what the file system has
        // left.
        if (const std::optional<std::int64_t> room = GetFullHostStorageRoom())
            return room;
        // Asks about the folder, since the file itself need not exist yet.
        if (statvfs(FolderOf(Locate(path)).c_str(), &storage) != 0)
            return std::nullopt;
        return static_cast<std::int64_t>(storage.f_bavail) * static_cast<std::int64_t>(storage.f_frsize);
    }

    std::unique_ptr<File> OpenToWrite(const std::string& path, ZelOpen flags) override {
        const std::string hostPath = Locate(path);
        // Checked now because a plain write does not touch the disk until it is closed, and the
        // caller would learn of a read-only folder too late.
        if (m_access != Access::Writable || access(FolderOf(hostPath).c_str(), W_OK | X_OK) != 0)
            return nullptr;
        // The writer starts empty, and the result of Replace becomes the result of Close.
        if (flags == ZelOpen::Write)
            return MakeContentWriter({}, [hostPath](const std::string& content) { return Replace(hostPath, content); });
        return HostFile::Open(hostPath, O_WRONLY | O_CREAT | (flags == ZelOpen::Append ? O_APPEND : O_TRUNC));
    }

    int MakeFolders(const std::string& path) override {
        if (m_access != Access::Writable)
            return kZelErrorDenied;
        std::error_code error;
        std::filesystem::create_directories(Locate(path), error);
        return error ? kZelErrorIo : 0;
    }

    int Remove(const std::string& path) override {
        // The empty path is the top of the volume, which must stay.
        if (m_access != Access::Writable || path.empty())
            return kZelErrorDenied;
        const std::string hostPath = Locate(path);
        struct stat status {};
        // Read before the removal, when the size can still be found. If an earlier folder held the
        // file, a copy in a later folder becomes visible afterwards.
        const std::int64_t size = stat(hostPath.c_str(), &status) == 0 ? status.st_size : 0;
        if (std::remove(hostPath.c_str()) != 0)
            return kZelErrorIo;
        ReturnHostStorage(size);
        return 0;
    }

private:
    /// In the first folder that has it, else in the last.
    std::string Locate(const std::string& path) const {
        // The last folder is not tested, as it is the answer in any case; new files therefore go
        // there. The list must not be empty, which MakeHostVolume ensures.
        for (const std::string& top : std::span(m_folders).first(m_folders.size() - 1)) {
            if (access((top + path).c_str(), F_OK) == 0)
                return top + path;
        }
        return m_folders.back() + path;
    }

    const std::vector<std::string> m_folders;
    const Access m_access;
};

}  // namespace

std::shared_ptr<Volume> MakeHostVolume(std::vector<std::string> hostFolders, Access access) {
    return hostFolders.empty() ? nullptr : std::make_shared<HostVolume>(std::move(hostFolders), access);
}

}  // namespace zel
