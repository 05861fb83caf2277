#pragma once

#include <optional>
#include <string>

struct sqlite3;

// A service file that SQLite finds damaged is moved aside as it is, and a new file takes what can still be read.

namespace service {

struct Damage {
    std::string reason;     ///< As SQLite's check gives it.
    std::string asidePath;  ///< Where the damaged file now lies, untouched; its journal lies beside it.
};

/// Checks the file at the path, when there is one. A damaged one is renamed aside, journal and all.
std::optional<Damage> SetAsideIfDamaged(const std::string& hostPath);

/// Copies into the tables of `connection` every row that can be read from a copy of the damaged file, and logs,
/// table by table, what was recovered and where rows could not be read.
void RecoverRows(sqlite3* connection, const std::string& hostPath, const Damage& damage);

}  // namespace service
