#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/zel/fs.h"
#include "print/print_history.h"

namespace {

constexpr const char* kHistoryPath = "/dev/nvram/rc_history.xml";

/// A cabinet storage of the fuzzer's own, made once.
void MountStorage() {
    static const bool mounted = [] {
        const std::filesystem::path root = "/tmp/print-history-fuzzer-" + std::to_string(getpid());
        std::filesystem::create_directories(root / "dev/nvram");
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        return true;
    }();
    (void)mounted;
}

bool IsSame(const PrintHistoryEntry& a, const PrintHistoryEntry& b) {
    return a.card_id == b.card_id && a.print_id == b.print_id && a.remain == b.remain && a.print_time == b.print_time &&
           a.options.option_str == b.options.option_str && a.options.option_int == b.options.option_int &&
           a.oc_type == b.oc_type && a.oc_param == b.oc_param;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-print-history. An input is the text of the history file. What
/// the list reads from it, it writes and reads again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountStorage();
    zel::WriteFile(kHistoryPath, std::string(reinterpret_cast<const char*>(data), size));
    PrintHistoryList read;
    read.Load();
    if (std::ssize(read.entries) > PrintHistoryList::kSlotCount)
        std::abort();

    read.changed = true;
    if (!read.Save())
        return 0;
    PrintHistoryList again;
    again.Load();
    if (again.entries.size() != read.entries.size() || again.test_count != read.test_count ||
        again.total_count != read.total_count)
        std::abort();
    for (std::size_t n = 0; n < read.entries.size(); ++n) {
        if (!IsSame(again.entries[n], read.entries[n]))
            std::abort();
    }
    return 0;
}
