/*
 * Fills a buffer from a file that must have exactly the buffer's size, and reads the file again
 * only when its stamp, its host path or the mounts may have changed.
 */
#include "host/zel/kept_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "host/zel/fs.h"

namespace zel {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

std::int64_t Nanoseconds(const timespec& time) {
    return std::int64_t{time.tv_sec} * kNsPerSecond + time.tv_nsec;
}

/// The clock that the file system stamps its changes by.
std::int64_t FileClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return Nanoseconds(now);
}

}  // namespace

// A missing file is a known state with an empty stamp. Any other failure gives no stamp, so
// nothing is kept on the strength of it.
std::optional<KeptFile::Stamp> KeptFile::TakeStamp(const std::string& hostPath) {
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0)
        return errno == ENOENT ? std::optional(Stamp{}) : std::nullopt;
    return Stamp{static_cast<std::int64_t>(status.st_dev),
                 static_cast<std::int64_t>(status.st_ino),
                 static_cast<std::int64_t>(status.st_mode),
                 status.st_size,
                 Nanoseconds(status.st_mtim),
                 Nanoseconds(status.st_ctim)};
}

bool KeptFile::ReadExactly(std::span<std::uint8_t> bytes) {
    const std::scoped_lock lock(m_lock);
    if (const int changes = MountChanges(); changes != m_placedAtMountChanges) {
        m_placedAtMountChanges = changes;
        m_hostPath = zel_fs_host_path(m_path);
        m_keptStamp.reset();
    }
    // Taken before the status, so that a change after it is stamped at this time or later.
    const std::int64_t readAt = FileClockNs();
    const std::optional<Stamp> stamp = m_hostPath ? TakeStamp(*m_hostPath) : std::nullopt;
    // Two empty optionals compare equal, so without the test of `stamp` a file that cannot be
    // checked would be answered from old content.
    if (!stamp || stamp != m_keptStamp) {
        // One byte more than wanted shows a file that is too long: for 16 bytes up to 17 are read,
        // and 17 fails the size test below.
        m_content = ReadFileStart(m_path, bytes.size() + 1);
        // A file changed in the same clock step as this read could change again under an equal
        // stamp, so the stamp is kept only when the change is strictly older.
        m_keptStamp = stamp && stamp->changedNs < readAt ? stamp : std::nullopt;
    }
    if (!m_content || m_content->size() != bytes.size())
        return false;
    std::ranges::copy(*m_content, bytes.begin());
    return true;
}

}  // namespace zel
