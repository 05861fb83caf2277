#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/content/frame/sources.h"

namespace content {

struct BuiltFile {
    std::uint64_t size = 0;
    std::string sha1;
    bool operator==(const BuiltFile&) const = default;
};

/// What a job read and wrote when it last succeeded.
struct JobRecord {
    std::string settingsSha1;
    std::map<Input, std::string> inputs;  ///< With their fingerprints.
    std::map<std::string, BuiltFile> outputs;
};

/// The builder's memory, by job name. It holds no times and no paths of the machine, so a data
/// folder stays up to date when it is copied to another checkout.
using Manifest = std::map<std::string, JobRecord>;

std::string WriteManifest(const Manifest& manifest);
/// A damaged text gives an empty manifest, with which everything is built again.
Manifest ReadManifest(const std::string& text);

/// Where the game's ROM check finds the list of the files under /data.
inline constexpr char kDataFileListPath[] = "/data/__metadata.metatxt";
std::string WriteDataFileList(const Manifest& manifest);

}  // namespace content
