#include "host/service/storage_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "host/zel/host_storage.h"

namespace service {
namespace {

constexpr const char* kName = "quillmarrow-host-storage";

/// Ours is laid first; the system's file follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* system;
};

sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_vfs = {};

sqlite3_file* System(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->system;
}

const sqlite3_io_methods& Methods(sqlite3_file* file) {
    return *System(file)->pMethods;
}

int Close(sqlite3_file* file) {
    return Methods(file).xClose(System(file));
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Methods(file).xRead(System(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_int64 size = 0;
    if (const int status = Methods(file).xFileSize(System(file), &size); status != SQLITE_OK)
        return status;
    if (!zel::TakeHostStorage(std::max<sqlite3_int64>(offset + amount - size, 0)))
        return SQLITE_FULL;
    return Methods(file).xWrite(System(file), data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Methods(file).xTruncate(System(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    return Methods(file).xSync(System(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Methods(file).xFileSize(System(file), size);
}

int Lock(sqlite3_file* file, int level) {
    return Methods(file).xLock(System(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Methods(file).xUnlock(System(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* held) {
    return Methods(file).xCheckReservedLock(System(file), held);
}

int FileControl(sqlite3_file* file, int operation, void* argument) {
    return Methods(file).xFileControl(System(file), operation, argument);
}

int SectorSize(sqlite3_file* file) {
    return Methods(file).xSectorSize(System(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Methods(file).xDeviceCharacteristics(System(file));
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return Methods(file).xShmMap(System(file), region, size, extend, memory);
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Methods(file).xShmLock(System(file), offset, count, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Methods(file).xShmBarrier(System(file));
}

int ShmUnmap(sqlite3_file* file, int remove) {
    return Methods(file).xShmUnmap(System(file), remove);
}

/// Without memory mapping, every write to the database goes through Write.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** memory) {
    *memory = nullptr;
    return SQLITE_OK;
}

int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

constexpr sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    ours->system = reinterpret_cast<sqlite3_file*>(ours + 1);
    const int status = g_system->xOpen(g_system, name, ours->system, flags, outFlags);
    // SQLite closes only a file that has its methods.
    ours->base.pMethods = ours->system->pMethods ? &kMethods : nullptr;
    return status;
}

}  // namespace

void UseHostStorageForDatabases() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_system = sqlite3_vfs_find(nullptr);
        g_vfs = *g_system;
        g_vfs.iVersion = std::min(g_system->iVersion, 3);
        g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_system->szOsFile;
        g_vfs.zName = kName;
        g_vfs.xOpen = Open;
        sqlite3_vfs_register(&g_vfs, 1);
    });
}

}  // namespace service
