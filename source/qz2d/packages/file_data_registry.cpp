/*
 * Maps package names to long-lived CFileData objects, loads them, and answers look-ups by name, id
 * or image. A name gets its object on the first request and keeps it, so a release changes only
 * the object's state. Image searches walk a separate list in load order, which is brought up to
 * date after a successful load and may hold released packages until then. The shared tables sit
 * behind one registry lock, and LoadFileData lets go of the package's lock before it takes that
 * one.
 */
#include <algorithm>
#include <deque>
#include <map>

#include "host/zel/missing.h"
#include "qz2d/immortal.h"
#include "qz2d/packages/file_data.h"

namespace QZ2D {
namespace {

/// Its lock is taken before a package's, and is not held during a load.
struct FileDataRegistry {
    std::mutex mutex;
    // A deque does not move its elements when it grows at the end, so the pointers handed out stay
    // good. A package's index is its id.
    std::deque<CFileData> byId;
    std::map<std::string, CFileData*, std::less<>> byName;
    std::vector<CFileData*> loadOrder;  ///< Oldest first.
    bool refCounting = false;
};

FileDataRegistry& Registry() {
    static auto& registry = MakeImmortal<FileDataRegistry>();
    return registry;
}

CFileData& Register(std::string_view name) {
    FileDataRegistry& registry = Registry();
    const std::scoped_lock lock(registry.mutex);
    CFileData*& package = registry.byName[std::string(name)];
    if (!package)
        package = &registry.byId.emplace_back(static_cast<int>(registry.byId.size()), registry.refCounting);
    return *package;
}

CFileData* FindRegistered(std::string_view name) {
    FileDataRegistry& registry = Registry();
    const std::scoped_lock lock(registry.mutex);
    const auto found = registry.byName.find(name);
    return found == registry.byName.end() ? nullptr : found->second;
}

}  // namespace

CFileData* LoadFileData(std::string_view prefix, std::string_view name, int level, bool inMemory) {
    CFileData& package = Register(name);
    auto packageLock = package.Lock();
    // Read before Load changes the state. A load that is only counted finds the package loaded,
    // and it keeps its place in the order.
    const bool wasEmpty = package.GetState() == CFileData::State::Empty;
    if (!package.Load(prefix, name, level, inMemory))
        return nullptr;
    packageLock.unlock();

    FileDataRegistry& registry = Registry();
    const std::scoped_lock lock(registry.mutex);
    if (wasEmpty) {
        // Releases leave the list alone, so a package that was emptied and loaded again still has
        // its old entry. That entry goes first, and the package then counts as the newest.
        std::erase(registry.loadOrder, &package);
        registry.loadOrder.push_back(&package);
    }
    std::erase_if(registry.loadOrder,
                  [](const CFileData* other) { return other->GetState() == CFileData::State::Empty; });
    return &package;
}

CFileData* FindFileData(std::string_view name) {
    CFileData* package = FindRegistered(name);
    if (!package)
        return nullptr;
    // Waits for a load on another thread, so that the caller gets nothing half read.
    const auto lock = package->Lock();
    return package->GetState() == CFileData::State::Empty ? nullptr : package;
}

CFileData* FindFileDataById(int id) {
    FileDataRegistry& registry = Registry();
    const std::scoped_lock lock(registry.mutex);
    return id >= 0 && id < std::ssize(registry.byId) ? &registry.byId[id] : nullptr;
}

CFileData* FindTexture(std::string_view imageName) {
    FileDataRegistry& registry = Registry();
    const std::scoped_lock lock(registry.mutex);
    const auto found = std::ranges::find_if(registry.loadOrder, [&](const CFileData* package) {
        return package->IsLoaded() && package->HasTexture(imageName);
    });
    return found == registry.loadOrder.end() ? nullptr : *found;
}

VEM_BITMAP_INFO FindBitmapInfo(std::string_view imageName) {
    if (const CFileData* package = FindTexture(imageName))
        return package->GetBitmapInfo(imageName);
    zel::ReportMissing("picture", imageName);
    return {};
}

std::vector<CFileData*> ListFileData() {
    FileDataRegistry& registry = Registry();
    const std::scoped_lock lock(registry.mutex);
    std::vector<CFileData*> packages;
    for (CFileData& package : registry.byId)
        packages.push_back(&package);
    return packages;
}

void EnableFileDataRefCounting() {
    FileDataRegistry& registry = Registry();
    const std::scoped_lock lock(registry.mutex);
    // Set under the lock that Register takes, so a package made meanwhile cannot miss it.
    registry.refCounting = true;
    for (CFileData& package : registry.byId)
        package.SetRefCounted(true);
}

}  // namespace QZ2D
