#pragma once

#include <string>
#include <string_view>

/// Which software last booted on this cabinet; tells which stored settings need converting.
struct LastBootRecord {
    static constexpr int kUnknownVersion = -1;
    static constexpr int kCurrentVersion = 5;
    /// The code of a boot whose record holds no code that can be read.
    static constexpr std::string_view kUnreadableCode = "ERROR";

    int major_version = kUnknownVersion;
    /// "NOEXIST" without a file, "ERROR" for a file that holds no code.
    std::string soft_id_code;
};

/// The boot before this one: read on first use, and unchanged by SaveLastBootRecord.
const LastBootRecord& GetLastBootRecord();
/// Records this boot. Writes nothing while the platform has no software identification.
void SaveLastBootRecord();

namespace gamedata {

/// Ends this boot: the next use reads the file again.
void ForgetLastBootRecord();

}  // namespace gamedata
