#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "generator/waveinfo/wave_info.h"
#include "host/zel/thread.h"

// The wave-info files are large (over a megabyte each) and do not change while the game runs, so each is parsed once
// and every reader shares the result.

namespace ZudorizidiRuzurazo {

/// A version's table as its file gave it.
struct StoredWaveInfoTable {
    WaveInfoTable table;
    /// The file could be read: without it the table is empty.
    bool read = false;
    /// Read, and no music had to take the "dummy" phrase set.
    bool complete = false;
};

/// Parses each version's file on its first request and keeps it for good; any thread. A request for a version that
/// another thread is parsing waits for that parse instead of making its own.
class WaveInfoStore {
public:
    const StoredWaveInfoTable& Get(std::uint32_t version);
    /// The version's table when its file was read whole, else the fallback version's.
    const WaveInfoTable& GetOrFallback(std::uint32_t version, std::uint32_t fallback);
    /// Parses the versions on the background worker, which leaves every later request only a look-up.
    void ReadAhead(std::span<const std::uint32_t> versions);

private:
    zel::Mutex m_lock;
    /// Its nodes stay where they are, so a reference handed out stays valid.
    std::map<std::uint32_t, StoredWaveInfoTable> m_tables;
};

/// The one that the track generator and its availability share.
WaveInfoStore& GetWaveInfoStore();

}  // namespace ZudorizidiRuzurazo
