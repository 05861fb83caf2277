#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "host/vem/package_format.h"

/// The entry point for libFuzzer: see scripts/fuzz-packages. An input is a graphics package's package.bin. A
/// package that is read is sound by the checks and reads back as itself once written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto package = vem::format::Read(std::span(data, size), error);
    if (!package) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (!vem::format::Validate(*package).empty())
        std::abort();
    std::string again;
    if (vem::format::Read(vem::format::Write(*package), again) != package)
        std::abort();
    return 0;
}
