#pragma once

// Small helpers over the virtual file system. To read or write a whole text, see zel::ReadFile and zel::WriteFile.

#include <cstddef>
#include <string_view>
#include <vector>

struct WholeFileResult {
    /// 0, or the negative result of the call that failed.
    int status = 0;
    std::vector<std::byte> data;

    explicit operator bool() const { return status >= 0; }
};

WholeFileResult ReadWholeFile(std::string_view path);

bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

/// True when the folder exists or could be made, along with those above it.
bool CreateFolderRecursive(std::string_view path);

namespace platform {

/// Whether a path from outside (the service, a peer, a list) stays below the folder that it is appended to: it is
/// not empty or absolute, and holds no "..", drive colon, backslash or control character.
bool IsSafeRelativePath(std::string_view path);

/// The same for a single name, which holds no "/" either.
bool IsSafeFileName(std::string_view name);

}  // namespace platform
