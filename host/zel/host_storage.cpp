/*
 * Keeps a pretended shortage of disk space, which writers consult before they write and report to
 * after they remove. While it is off, requests are granted and nothing is counted.
 */
#include "host/zel/host_storage.h"

#include <mutex>

#include "host/zel/fs.h"

namespace zel {
namespace {

struct Storage {
    std::mutex lock;
    bool full = false;
    std::int64_t room = 0;  ///< While full.
};

Storage& GetStorage() {
    static Storage storage;
    return storage;
}

}  // namespace

void FillHostStorage(bool full) {
    Storage& storage = GetStorage();
    const std::scoped_lock lock(storage.lock);
    storage.full = full;
    // Each switch, on or off, forgets the room given back before.
    storage.room = 0;
}

// All or nothing: with 100 bytes of room, a request for 60 leaves 40, and one for 50 is then
// refused and still leaves 40.
bool TakeHostStorage(std::int64_t bytes) {
    Storage& storage = GetStorage();
    const std::scoped_lock lock(storage.lock);
    if (!storage.full || bytes <= 0)
        return true;
    if (bytes > storage.room)
        return false;
    storage.room -= bytes;
    return true;
}

void ReturnHostStorage(std::int64_t bytes) {
    Storage& storage = GetStorage();
    const std::scoped_lock lock(storage.lock);
    if (storage.full && bytes > 0)
        storage.room += bytes;
}

std::optional<std::int64_t> GetFullHostStorageRoom() {
    Storage& storage = GetStorage();
    const std::scoped_lock lock(storage.lock);
    return storage.full ? std::optional(storage.room) : std::nullopt;
}

}  // namespace zel
