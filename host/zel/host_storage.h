#pragma once

#include <cstdint>
#include <optional>

// The room on the storage under the host folders, as the writers that go past the virtual file system (the log, the
// service's database) see it. Only FillHostStorage (fs.h) changes it: while that is on, the storage is full, and only
// what removals free from then on can be written.

namespace zel {

/// Whether `bytes` more can be written there; while the storage is full, those bytes are no longer free. Never logs,
/// so the log may ask.
bool TakeHostStorage(std::int64_t bytes);
/// Room that a removal or a smaller file gives back.
void ReturnHostStorage(std::int64_t bytes);
/// While the storage is full, the room that has been given back since; nothing otherwise.
std::optional<std::int64_t> GetFullHostStorageRoom();

}  // namespace zel
