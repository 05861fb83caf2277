/*
 * Wraps the virtual file system's calls for whole files and folders, and checks the form of
 * relative paths by their text alone, without touching the disk.
 */
#include "platform/files.h"

#include <algorithm>

#include "host/zel/fs.h"

WholeFileResult ReadWholeFile(std::string_view path) {
    const zel::ScopedFile file(path);
    if (!file)
        return {file.Get().value};
    const auto status = zel_fs_fstat(file.Get());
    if (!status)
        return {kZelErrorIo};
    // Checked before the resize below, so a refused size costs no allocation.
    if (!zel::MayReadWhole(path, status->size))
        return {kZelErrorInvalid};

    WholeFileResult result;
    result.data.resize(static_cast<std::size_t>(status->size));
    const std::int64_t count = zel_fs_read(file.Get(), result.data);
    // A short read counts as an error, so data is not handed out cut off.
    if (count != status->size)
        return {count < 0 ? static_cast<int>(count) : kZelErrorIo};
    return result;
}

bool FileExists(std::string_view path) {
    return !path.empty() && zel_fs_stat(path);
}

bool FolderExists(std::string_view path) {
    const auto status = zel_fs_stat(path);
    return status && status->isFolder;
}

bool CreateFolderRecursive(std::string_view path) {
    // The result is ignored, as what counts is whether the folder is there afterwards.
    zel_fs_mkdir(path);
    return FolderExists(path);
}

namespace platform {

bool IsSafeRelativePath(std::string_view path) {
    const auto isForbidden = [](unsigned char byte) { return byte < ' ' || byte == ':' || byte == '\\'; };
    return !path.empty() && !path.starts_with('/') && path.find("..") == path.npos &&
           std::ranges::none_of(path, isForbidden);
}

bool IsSafeFileName(std::string_view name) {
    return IsSafeRelativePath(name) && name.find('/') == name.npos;
}

}  // namespace platform
