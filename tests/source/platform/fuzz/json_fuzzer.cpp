#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json.h"

/// The entry point for libFuzzer: see scripts/fuzz-json. An input is a text as the data tree or the service gives
/// it. What is read from it is written, in each of the writer's forms, as a text that reads back to the same writing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const JsonValue value = JsonValue::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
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
