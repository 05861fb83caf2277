#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace zel {

/// A small file that is read again only once it may have changed, for a reader that looks at it in every frame. Where
/// the file lies on the host's disc, each read first takes the host file's status, which allocates nothing, and keeps
/// what it read last while the file is the same one, of the same kind, size and times. The host file is the one that
/// the path named when a mount last changed. A read made in the tick of the file system's clock in which the file last
/// changed is not kept, since a write later in that tick could leave its times as they were. In an image or in memory
/// every read reads. Thread-safe.
class KeptFile {
public:
    explicit KeptFile(std::string path) : m_path(std::move(path)) {}

    /// Copies the content into `bytes`: false, with `bytes` as they were, unless the file is there and holds exactly
    /// that many bytes. The file is read no further than one byte past them.
    bool ReadExactly(std::span<std::uint8_t> bytes);

private:
    /// What tells one state of a host file from another; all 0 for a file that is missing.
    struct Stamp {
        std::int64_t device = 0;
        std::int64_t inode = 0;
        std::int64_t mode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;

        bool operator==(const Stamp&) const = default;
    };

    /// Nothing where the host cannot tell.
    static std::optional<Stamp> TakeStamp(const std::string& hostPath);

    const std::string m_path;
    std::mutex m_lock;
    int m_placedAtMountChanges = -1;
    std::optional<std::string> m_hostPath;
    /// The state in which the content was read, while it can be kept.
    std::optional<Stamp> m_keptStamp;
    std::optional<std::string> m_content;
};

}  // namespace zel
