/*
 * Reads a whole file into a memory file system and links the given path to the copy.
 */
#include "qz2d/packages/memory_mount.h"

#include <atomic>

#include "host/zel/time.h"
#include "platform/text/format.h"

namespace QZ2D {

bool MemoryMount::MountFileInMemory(const std::string& linkPoint, const std::string& filePath) {
    static std::atomic<int> copies = 0;
    UnmountInMemory();
    auto content = zel::ReadFile(filePath);
    if (!content)
        return false;
    // The counter keeps the paths of two mounts apart even within one millisecond.
    const std::string path =
        FormatString("/mnt/qz2d/rmp_%d_%d/image.bin", ++copies, static_cast<int>(zel_time_tick_msec()));
    m_memory = zel::MountMemoryFile(path, std::move(*content));
    if (m_memory)
        m_link = zel_fs_mount(linkPoint, path, "link");
    return m_memory && m_link;
}

void MemoryMount::UnmountInMemory() {
    // The link points into the memory copy, so it goes first. An id whose unmount fails is kept
    // for another try.
    for (ZelMountId* mount : {&m_link, &m_memory})
        if (*mount && zel_fs_umount(*mount) >= 0)
            *mount = {};
}

}  // namespace QZ2D
