#pragma once

#include "host/zel/volumes/volume.h"

namespace zel {

/// A virtual path as a volume sees it.
struct Place {
    std::shared_ptr<Volume> volume;
    std::string path;

    explicit operator bool() const { return volume != nullptr; }
    std::optional<ZelFileStatus> Stat() const { return volume ? volume->Stat(path) : std::nullopt; }
    /// Null for a folder too.
    std::unique_ptr<File> OpenToRead() const;
};

/// Empty when no mount holds the path, or when its ".." leave the mount that it begins in.
Place Resolve(std::string_view path);

}  // namespace zel
