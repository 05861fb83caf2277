#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// One data file. Digests are SHA-1, as 40 hexadecimal digits.
struct DataFileRecord {
    /// Below the data tree's root, beginning with a slash.
    std::string path;
    std::uint64_t size = 0;
    std::string sha1;
    /// The file in the form in which it is stored.
    std::string hashedPath;
    std::string hashedSha1;
};

/// The catalogue of the data files, which ships beside them as a JSON text.
struct DataFileList {
    static constexpr std::string_view kFileName = "/__metadata.metatxt";

    /// Replaces the content; false, leaving no records, when the text has no "files" array.
    bool Parse(std::string_view text);

    std::int64_t createdAt = 0;
    std::vector<DataFileRecord> records;
    /// From a path to the position of its last record.
    std::map<std::string, std::size_t> index;
};
