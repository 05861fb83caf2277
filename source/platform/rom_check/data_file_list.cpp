/*
 * Turns the JSON catalogue into records and an index from path to position, accepting two sets of
 * member names.
 */
#include "platform/rom_check/data_file_list.h"

#include "platform/json.h"

namespace {

struct MemberNames {
    std::string_view path;
    std::string_view size;
    std::string_view sha1;
    std::string_view hashedPath;
    std::string_view hashedSha1;
};

constexpr MemberNames kShortNames = {"spath", "ssize", "ssha1", "dpath", "dsha1"};
constexpr MemberNames kLongNames = {"path", "size", "sha1", "hashed_path", "hashed_sha1"};

DataFileRecord ReadRecord(const JsonValue& file) {
    // The choice is made per record, by whether "path" is there, so one list may mix both forms,
    // but a single record is read with one set only.
    const MemberNames& names = file.Get(kLongNames.path).IsDefined() ? kLongNames : kShortNames;
    return {
        .path = file.Get(names.path).AsString(),
        .size = static_cast<std::uint64_t>(file.Get(names.size).AsInt()),
        .sha1 = file.Get(names.sha1).AsString(),
        .hashedPath = file.Get(names.hashedPath).AsString(),
        .hashedSha1 = file.Get(names.hashedSha1).AsString(),
    };
}

}  // namespace

bool DataFileList::Parse(std::string_view text) {
    const JsonValue document = JsonValue::Parse(text);
    *this = {.createdAt = document.Get("createdAt").AsInt()};

    const JsonValue& files = document.Get("files");
    for (const JsonValue& file : files.AsArray()) {
        records.push_back(ReadRecord(file));
        // Assignment lets a later duplicate win: with the same path at positions 0 and 3, the
        // index gives 3 while both records stay in the list.
        index[records.back().path] = records.size() - 1;
    }
    // An empty array still counts as success.
    return files.GetType() == JsonType::Array;
}
