#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// Something that a job's result depends on.
struct Input {
    enum class Kind : char {
        File = 'f',     ///< The bytes of a file under content/, or its absence.
        Listing = 'l',  ///< The names of the files below a folder of content/.
        Code = 'c',     ///< The builder's own code: a file or folder of the project.
    };
    Kind kind = Kind::File;
    std::string path;

    auto operator<=>(const Input&) const = default;
};

/// The content/ folder as it was when the build began. Paths are relative to it. Any thread.
class Sources {
public:
    explicit Sources(std::string projectFolder);

    bool Exists(const std::string& path) const { return m_files.contains(path); }
    /// Throws a SourceError for a file that does not exist.
    const std::string& Read(const std::string& path) const;
    /// Every file below the folder, at any depth, whose name ends in the suffix; sorted.
    std::vector<std::string> Files(const std::string& folder, std::string_view suffix = {}) const;
    /// The folders directly inside the folder; sorted.
    std::vector<std::string> Folders(const std::string& folder) const;

    /// Changes whenever the input does, and is the same in every checkout of the same sources.
    std::string Fingerprint(const Input& input) const;

private:
    std::string Describe(const Input& input) const;

    std::string m_projectFolder;
    std::map<std::string, std::string> m_files;
    mutable std::mutex m_mutex;
    mutable std::map<Input, std::string> m_fingerprints;
};

/// "a/b" of "a/b/c.xml"; empty when the path has no folder.
std::string FolderOf(const std::string& path);
/// "c.xml" of "a/b/c.xml".
std::string FileNameOf(const std::string& path);

}  // namespace content
