#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json.h"
#include "platform/rom_check/data_file_list.h"

namespace {

/// The ROM check's list of the data files: each path indexes its last record, and a list refused has none.
void CheckDataFileList(std::string_view text) {
    DataFileList list;
    if (!list.Parse(text) && !list.records.empty())
        std::abort();
    for (const auto& [path, position] : list.index) {
        if (position >= list.records.size() || list.records[position].path != path)
            std::abort();
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-json. An input is a text as the data tree or the service gives
/// it. What is read from it is written, in each of the writer's forms, as a text that reads back to the same writing,
/// and it is read as the ROM check's list of the data files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDataFileList(text);
    const JsonValue value = JsonValue::Parse(text);
    if (!value.IsDefined())
        return 0;
    for (const auto& [singleLine, compact] :
         {std::pair(false, false), std::pair(true, false), std::pair(false, true)}) {
        const std::string written = value.ToString(singleLine, compact);
        if (JsonValue::Parse(written).ToString(singleLine, compact) != written)
            std::abort();
    }
    return 0;
}
