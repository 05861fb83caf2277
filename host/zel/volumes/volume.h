#pragma once

#include <functional>
#include <memory>

#include "host/zel/fs.h"

// What stands behind a mount. Private to the virtual file system.

namespace zel {

class File {
public:
    virtual ~File() = default;

    virtual std::int64_t Size() const = 0;
    virtual std::int64_t ReadAt(std::int64_t /*position*/, std::span<std::byte>) { return kZelErrorDenied; }
    virtual std::int64_t WriteAt(std::int64_t /*position*/, std::span<const std::byte>) { return kZelErrorDenied; }
    virtual int Close() { return 0; }
};

/// Empty for none.
using Content = SharedBytes;

/// Paths are normalised, begin with "/" and are empty for the volume's top.
class Volume {
public:
    virtual ~Volume() = default;

    virtual std::optional<ZelFileStatus> Stat(const std::string& path) = 0;
    /// The names in a folder, in any order and perhaps repeated.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
    virtual std::unique_ptr<File> OpenToRead(const std::string& path) = 0;
    /// A file's bytes where the volume holds them whole in memory; empty otherwise.
    virtual Content Share(const std::string& /*path*/) { return {}; }
    virtual std::optional<std::string> HostPath(const std::string& /*path*/) { return std::nullopt; }
    virtual std::optional<std::int64_t> FreeBytes(const std::string& /*path*/) { return std::nullopt; }

    virtual std::unique_ptr<File> OpenToWrite(const std::string& /*path*/, ZelOpen) { return nullptr; }
    virtual int MakeFolders(const std::string& /*path*/) { return kZelErrorDenied; }
    /// Removes a file or an empty folder.
    virtual int Remove(const std::string& /*path*/) { return kZelErrorDenied; }
};

std::shared_ptr<Volume> MakeHostVolume(std::vector<std::string> hostFolders, Access access);
/// Null when the file is not a zip.
std::shared_ptr<Volume> MakeZipVolume(std::unique_ptr<File> image);
/// An empty folder or, given content, a single file.
std::shared_ptr<Volume> MakeMemoryVolume(Content content = {});

std::unique_ptr<File> MakeContentReader(Content content);
/// Gathers what is written after `start` and hands it to `store` on closing.
std::unique_ptr<File> MakeContentWriter(std::string start, std::function<int(std::string)> store);

}  // namespace zel
