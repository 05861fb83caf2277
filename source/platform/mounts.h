#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "host/zel/fs.h"

namespace ZelX::Vfs {

/// Owns one mount of the virtual file system. Failures are logged.
class ZelMountPoint {
public:
    ZelMountPoint() = default;
    ZelMountPoint(std::string_view mountPoint, std::string_view source, std::string_view fsType,
                  std::string_view options = {});
    ~ZelMountPoint();
    ZelMountPoint(const ZelMountPoint&) = delete;
    ZelMountPoint& operator=(const ZelMountPoint&) = delete;

    /// Each releases the mount that is held first.
    ZelMountId Mount(std::string_view mountPoint, std::string_view source, std::string_view fsType,
                     std::string_view options = {});
    ZelMountId MountMemoryFile(std::string_view mountPoint, zel::SharedBytes content);

    /// 0, also when nothing is mounted; or the error, and the mount is kept.
    int Unmount();

    bool IsMounted() const { return static_cast<bool>(m_mountId); }
    const std::string& GetMountPoint() const { return m_mountPoint; }

private:
    ZelMountId Hold(std::string_view mountPoint, ZelMountId mountId);

    ZelMountId m_mountId;
    std::string m_mountPoint;
};

/// Makes some bytes readable as a file for as long as it lives, so that loaders can take them by path.
class ZelMemFileMounter {
public:
    /// Without a link path the file gets a path that no other has. The file is a copy of the bytes.
    explicit ZelMemFileMounter(std::span<const std::byte> bytes, std::string_view linkPath = {});
    /// The file is the shared bytes themselves, held in place until the file is unmounted.
    explicit ZelMemFileMounter(zel::SharedBytes bytes, std::string_view linkPath = {});

    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
    ZelMountPoint m_imageMount;
    ZelMountPoint m_linkMount;
};

}  // namespace ZelX::Vfs
