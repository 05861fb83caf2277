/*
 * Hands out wave-info tables by version and parses a file only when no table is stored for it yet.
 * A request holds the lock from the look-up to the insertion, and a table from a failed read is
 * stored too, so that file is not tried again. Reading ahead takes the same path on a worker
 * thread, just earlier.
 */
#include "generator/waveinfo/wave_info_store.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/zel/fs.h"
#include "host/zel/property.h"
#include "platform/property.h"
#include "platform/worker_pool.h"

namespace ZudorizidiRuzurazo {

const StoredWaveInfoTable& WaveInfoStore::Get(std::uint32_t version) {
    const std::scoped_lock lock(m_lock);
    if (const auto found = m_tables.find(version); found != m_tables.end())
        return found->second;
    StoredWaveInfoTable stored;
    const std::string path = GetWaveInfoPath(version);
    if (const std::optional<std::string> xml = zel::ReadDocument(path)) {
        stored.read = true;
        stored.complete = LoadWaveInfoTableFromText(stored.table, *xml);
        // A file that does not parse is logged with its line and reason, once.
        if (stored.table.empty())
            CZelProperty::Load(path);
    } else if (zel_fs_stat(path)) {
        // And one too large to be read, by its size.
        CZelProperty::Load(path);
    }
    return m_tables.emplace(version, std::move(stored)).first->second;
}

const WaveInfoTable& WaveInfoStore::GetOrFallback(std::uint32_t version, std::uint32_t fallback) {
    // Each call takes and releases the lock by itself, so the second does not nest in the first.
    // The fallback's table is returned even if it is incomplete or empty.
    const StoredWaveInfoTable& stored = Get(version);
    return stored.complete ? stored.table : Get(fallback).table;
}

void WaveInfoStore::ReadAhead(std::span<const std::uint32_t> versions) {
    // The task owns a copy of the versions, since the span's storage may be gone when it runs.
    GetBackgroundWorkerPool().Post([this, versions = std::vector(versions.begin(), versions.end())] {
        for (const std::uint32_t version : versions)
            Get(version);
    });
}

WaveInfoStore& GetWaveInfoStore() {
    static WaveInfoStore store;
    return store;
}

}  // namespace ZudorizidiRuzurazo
