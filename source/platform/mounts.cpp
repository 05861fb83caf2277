/*
 * Ties each mount to the lifetime of an object. Both ways of mounting first release what the
 * object holds, then pass the new id to Hold, which records it for Unmount and the destructor. The
 * memory file mounter builds on two such mounts: one for the image, and an optional link that
 * points to it.
 */
#include "platform/mounts.h"

#include <atomic>
#include <cstdint>
#include <utility>

#include "host/zel/hash.h"
#include "host/zel/log.h"
#include "platform/clock.h"

namespace ZelX::Vfs {
namespace {

constexpr const char* kLogCategory = "ZelMountPoint";

std::string NewImagePath() {
    static std::atomic<std::uint32_t> mounterCount = 0;
    // The atomic count fills the bits from 32 up, so mounters created in the same millisecond
    // still differ: the second one at tick 5 gets 8589934597.
    const std::uint64_t number = std::uint64_t{++mounterCount} << 32 | platform::GetTickMs();
    return "/zelx/mem_file/" + std::to_string(number) + "/image.bin";
}

}  // namespace

ZelMountPoint::ZelMountPoint(std::string_view mountPoint, std::string_view source, std::string_view fsType,
                             std::string_view options) {
    Mount(mountPoint, source, fsType, options);
}

ZelMountPoint::~ZelMountPoint() {
    Unmount();
}

ZelMountId ZelMountPoint::Mount(std::string_view mountPoint, std::string_view source, std::string_view fsType,
                                std::string_view options) {
    Unmount();
    return Hold(mountPoint, zel_fs_mount(mountPoint, source, fsType, options));
}

ZelMountId ZelMountPoint::MountMemoryFile(std::string_view mountPoint, zel::SharedBytes content) {
    Unmount();
    return Hold(mountPoint, zel::MountMemoryFile(mountPoint, std::move(content)));
}

ZelMountId ZelMountPoint::Hold(std::string_view mountPoint, ZelMountId mountId) {
    m_mountPoint = mountPoint;
    m_mountId = mountId;
    if (!m_mountId)
        zel_log_warning(kLogCategory, "failed to mount %s", m_mountPoint.c_str());
    return m_mountId;
}

int ZelMountPoint::Unmount() {
    if (!m_mountId)
        return 0;
    const int result = zel_fs_umount(m_mountId);
    // The id is cleared only on success, so after a failure a later call or the destructor tries
    // again.
    if (result == 0)
        m_mountId = {};
    else
        zel_log_warning(kLogCategory, "failed to unmount %s", m_mountPoint.c_str());
    return result;
}

// Copies the bytes into a string of its own, so the caller's span need not outlive the
// constructor.
ZelMemFileMounter::ZelMemFileMounter(std::span<const std::byte> bytes, std::string_view linkPath)
    : ZelMemFileMounter(zel::SharedBytes(std::string(zel::AsText(bytes))), linkPath) {}

ZelMemFileMounter::ZelMemFileMounter(zel::SharedBytes bytes, std::string_view linkPath) : m_path(NewImagePath()) {
    m_imageMount.MountMemoryFile(m_path, std::move(bytes));
    if (linkPath.empty())
        return;
    // The link's source is the generated path, so this must run before m_path is replaced.
    m_linkMount.Mount(linkPath, m_path, "link");
    m_path = linkPath;
}

}  // namespace ZelX::Vfs
