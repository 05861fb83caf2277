/*
 * Holds every file under content/ in memory from construction on, so the jobs of one build see the
 * same sources even if somebody edits them meanwhile. Reading and listing are answered from that
 * sorted map. Fingerprints condense an input to a digest, kept for the jobs that share it; code is
 * read from the disk when its fingerprint is first asked for.
 */
#include "tools/content/frame/sources.h"

#include <algorithm>
#include <filesystem>

#include "tools/content/frame/files.h"
#include "tools/content/frame/source_error.h"

namespace content {
namespace {

namespace fs = std::filesystem;

/// By path relative to the folder. Editors' hidden and backup files are left out.
std::map<std::string, std::string> ReadFolder(const fs::path& folder) {
    if (!fs::is_directory(folder))
        throw std::runtime_error("there is no folder " + folder.string());
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (!entry.is_regular_file() || name.starts_with('.') || name.ends_with('~'))
            continue;
        auto bytes = ReadFile(entry.path());
        if (!bytes)
            throw std::runtime_error("cannot read " + entry.path().string());
        files[entry.path().lexically_relative(folder)] = std::move(*bytes);
    }
    return files;
}

}  // namespace

Sources::Sources(std::string projectFolder)
    : m_projectFolder(std::move(projectFolder)), m_files(ReadFolder(fs::path(m_projectFolder) / "content")) {}

const std::string& Sources::Read(const std::string& path) const {
    const auto found = m_files.find(path);
    if (found == m_files.end())
        throw SourceError({path}, "there is no such file");
    // Refers to the stored text; nothing is copied.
    return found->second;
}

std::vector<std::string> Sources::Files(const std::string& folder, std::string_view suffix) const {
    // With the slash, "songs" does not also match "songs2/x". In the sorted map the matching paths
    // stand together, so the loop starts at the first and stops after the last.
    const std::string prefix = folder + "/";
    std::vector<std::string> paths;
    for (auto it = m_files.lower_bound(prefix); it != m_files.end(); ++it) {
        if (!it->first.starts_with(prefix))
            break;
        if (it->first.ends_with(suffix))
            paths.push_back(it->first);
    }
    return paths;
}

std::vector<std::string> Sources::Folders(const std::string& folder) const {
    std::vector<std::string> folders;
    for (const std::string& path : Files(folder)) {
        // The search starts behind the folder's own slash. For "songs", the path
        // "songs/x/song.xml" gives "songs/x", while "songs/list.xml" lies directly in the folder
        // and gives nothing.
        const auto slash = path.find('/', folder.size() + 1);
        if (slash != std::string::npos)
            folders.push_back(path.substr(0, slash));
    }
    // Cutting the paths can upset their order: "s/a-b/x" comes before "s/a/x", since '-' sorts
    // before '/', yet "s/a" comes before "s/a-b".
    std::ranges::sort(folders);
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

std::string Sources::Fingerprint(const Input& input) const {
    // Held during the hashing too, so threads that ask for the same input compute it once.
    const std::scoped_lock lock(m_mutex);
    auto found = m_fingerprints.find(input);
    if (found == m_fingerprints.end())
        found = m_fingerprints.emplace(input, Sha1(Describe(input))).first;
    return found->second;
}

std::string Sources::Describe(const Input& input) const {
    std::string text;
    switch (input.kind) {
        // The sign keeps an empty file, "+", apart from a missing one, "-".
        case Input::Kind::File: return Exists(input.path) ? "+" + Read(input.path) : "-";
        case Input::Kind::Listing:
            // Only the paths count, so a changed file matters just to jobs that also read it.
            for (const std::string& path : Files(input.path))
                text += path + '\n';
            break;
        case Input::Kind::Code: {
            const fs::path path = fs::path(m_projectFolder) / input.path;
            if (!fs::is_directory(path))
                return ReadFile(path).value_or("");
            // Names are included, so renaming a code file changes the fingerprint as well.
            for (const auto& [name, bytes] : ReadFolder(path))
                text += name + '\n' + bytes;
            break;
        }
    }
    return text;
}

std::string FolderOf(const std::string& path) {
    // "/data/a" gives "/data", and "/data" gives an empty text, which ends the loop in
    // RemoveOrphans.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace content
