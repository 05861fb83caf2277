/*
 * Tests a package by mounting its file as an image and letting the player's check read it there,
 * and gives the first fault as text.
 */
#include "qz2d/packages/package_check.h"

#include <atomic>
#include <optional>

#include "host/vem/vem.h"
#include "host/zel/fs.h"
#include "platform/text/format.h"
#include "qz2d/engine.h"
#include "qz2d/packages/package_catalogue.h"

namespace qz2d {

std::string FindPackageFault(std::string_view name) {
    const std::string path = GetIfsPath(QZ2D::kGraphicsRoot, name);
    const std::optional<ZelFileStatus> status = zel_fs_stat(path);
    if (!status)
        return "is missing";
    if (status->isFolder)
        return "is a folder";
    static std::atomic<int> checks = 0;
    // The counter gives each check a mount point of its own, such as
    // "/mnt/qz2d/check1/data/graphics/a.ifs", so two threads can check the same package.
    const std::string mountPoint = FormatString("/mnt/qz2d/check%d%s", ++checks, path.c_str());
    const ZelMountId image = zel_fs_mount(mountPoint, path, "imagefs");
    if (!image)
        return "is no archive (cut short, empty or damaged)";
    const std::string fault = vemu_ngp_check(mountPoint);
    zel_fs_umount(image);
    return fault.empty() ? fault : "is damaged: " + fault;
}

}  // namespace qz2d
