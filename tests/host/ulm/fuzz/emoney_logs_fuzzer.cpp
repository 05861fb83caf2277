#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/ulm/orbcoin_logs.h"
#include "host/zel/log.h"

namespace {

/// What the log pages rely on: a table of at most its rows, whose amounts are known and above 0 or unknown.
void CheckDetail(const VirtualCoinLogDetail& detail) {
    if (detail.rows < 0 || detail.rows > VirtualCoinLogDetail::kRows ||
        detail.records.size() > static_cast<std::size_t>(VirtualCoinLogDetail::kRows))
        std::abort();
    for (const VirtualCoinLogRecord& record : detail.records) {
        if (record.consumed == 0 || record.consumed < -1 || record.supplied == 0 || record.supplied < -1)
            std::abort();
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-emoney-logs. Weak, since the folder's test binary holds the state
/// file fuzzer's too. An input is what the service's reply to the income log or a player's log holds, read as the
/// cabinet reads either.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
    const std::string body(reinterpret_cast<const char*>(data), size);
    const ZelTree tree = zel_property_read_memory("<reply>" + body + "</reply>");
    if (!tree)
        return 0;
    const ZelNode* reply = zel_property_search(tree.get(), "reply");
    const VirtualCoinIncomeLog log = ulm::ReadIncomeLog(reply);
    CheckDetail(log.detail);
    CheckDetail(ulm::ReadDetail(reply));
    return 0;
}
