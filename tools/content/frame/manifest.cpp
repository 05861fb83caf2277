/*
 * Converts the build's records to text and back, and derives the game's file list from them. The
 * maps are sorted and the creation time is constant, so equal records give equal bytes.
 */
#include "tools/content/frame/manifest.h"

#include <iomanip>
#include <sstream>

namespace content {
namespace {

// A text that was cut off lacks this last word, which is how ReadManifest tells it from a complete
// one.
constexpr char kEndMark[] = "end";
/// Fixed (2026-01-01), so that equal sources give equal bytes.
constexpr std::int64_t kCreatedAt = 1767225600;

}  // namespace

std::string WriteManifest(const Manifest& manifest) {
    std::ostringstream text;
    for (const auto& [name, record] : manifest) {
        text << "job " << std::quoted(name) << ' ' << record.settingsSha1 << '\n';
        for (const auto& [input, fingerprint] : record.inputs) {
            text << "  in " << std::quoted(input.path) << ' ' << static_cast<char>(input.kind) << ' ' << fingerprint
                 << '\n';
        }
        for (const auto& [path, file] : record.outputs)
            text << "  out " << std::quoted(path) << ' ' << file.size << ' ' << file.sha1 << '\n';
    }
    text << kEndMark << '\n';
    return text.str();
}

Manifest ReadManifest(const std::string& text) {
    std::istringstream words(text);
    Manifest manifest;
    // Points to the job read last. A map's elements do not move when others are added, so it stays
    // valid. An "in" or "out" line before the first job finds it null and ends the reading.
    JobRecord* record = nullptr;
    for (std::string word, name; words >> word;) {
        if (word == kEndMark)
            return manifest;
        words >> std::quoted(name);
        if (word == "job") {
            record = &manifest[name];
            words >> record->settingsSha1;
        } else if (word == "in" && record) {
            char kind = 0;
            words >> kind;
            words >> record->inputs[{static_cast<Input::Kind>(kind), name}];
        } else if (word == "out" && record) {
            BuiltFile& file = record->outputs[name];
            words >> file.size >> file.sha1;
        } else {
            break;
        }
    }
    // Reached at an unknown word, a failed read or the end of the text without the end mark. What
    // was read so far is dropped, not returned in part.
    return {};
}

std::string WriteDataFileList(const Manifest& manifest) {
    constexpr std::string_view kRoot = "/data";
    // Gathered in a map first, so the list is ordered by path and not by job. "/data/font/a.ttf"
    // is listed as "/font/a.ttf", and files of the other trees are left out.
    std::map<std::string, BuiltFile> files;
    for (const auto& [name, record] : manifest) {
        for (const auto& [path, file] : record.outputs) {
            if (path.starts_with(kRoot))
                files[path.substr(kRoot.size())] = file;
        }
    }

    std::ostringstream text;
    text << "{\"createdAt\": " << kCreatedAt << ", \"files\": [";
    // Written before each entry and changed after the first, so that no comma follows the last
    // one.
    const char* separator = "\n";
    for (const auto& [path, file] : files) {
        // Files are stored as they are, so the stored form has the same path and digest.
        text << separator << "{\"path\": " << std::quoted(path) << ", \"size\": " << file.size
             << ", \"sha1\": " << std::quoted(file.sha1) << ", \"hashed_path\": " << std::quoted(path)
             << ", \"hashed_sha1\": " << std::quoted(file.sha1) << '}';
        separator = ",\n";
    }
    text << "\n]}\n";
    return text.str();
}

}  // namespace content
