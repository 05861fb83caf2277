#include <cstddef>
#include <cstdint>
#include <string_view>

#include "generator/waveinfo/wave_info.h"
#include "host/zel/log.h"

/// The entry point for libFuzzer: see scripts/fuzz-wave-info. The input is the text of a wave info file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
    ZudorizidiRuzurazo::WaveInfoTable table;
    ZudorizidiRuzurazo::LoadWaveInfoTableFromText(table, {reinterpret_cast<const char*>(data), size});
    for (const auto& [id, info] : table)
        ZudorizidiRuzurazo::FindWaveInfo(table, id);
    return 0;
}
