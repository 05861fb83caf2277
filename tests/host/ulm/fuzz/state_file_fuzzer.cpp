#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/ulm/state_file.h"
#include "host/zel/fs.h"

namespace {

constexpr const char* kStatePath = "/dev/nvram/ulm_state.xml";

/// A cabinet storage of the fuzzer's own, made once.
void MountStorage() {
    static const bool mounted = [] {
        const std::filesystem::path root = "/tmp/state-file-fuzzer-" + std::to_string(getpid());
        std::filesystem::create_directories(root / "dev/nvram");
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        return true;
    }();
    (void)mounted;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-state-file. An input is the text of the library's state file.
/// What is read from it, damaged or not, is what the file holds afterwards: a second reading gives the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountStorage();
    zel::WriteFile(kStatePath, std::string(reinterpret_cast<const char*>(data), size));
    const ZelTree first = ulm::ReadStateFile(kStatePath);
    const ZelTree second = ulm::ReadStateFile(kStatePath);
    if (!first || !second || zel_property_write(first.get()) != zel_property_write(second.get()))
        std::abort();
    return 0;
}
