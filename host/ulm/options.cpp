#include "host/ulm/options.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "host/zel/fs.h"
#include "host/zel/kept_file.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"

namespace {

constexpr std::string_view kCreditOptionPath = "/dev/nvram/ulm_credit_option.bin";
constexpr std::string_view kVirtualCoinOptionPath = "/dev/nvram/ulm_orbcoin_option.bin";
constexpr int kFailed = -1;

std::atomic<std::uint32_t> g_creditOptionWrites = 0;

/// The writes handed to another thread that have not run yet.
struct LaterWrites {
    zel::Mutex mutex;
    zel::Condition done;
    int pending = 0;
};

LaterWrites& GetLaterWrites() {
    static LaterWrites writes;
    return writes;
}

void WaitForLaterWrites() {
    LaterWrites& writes = GetLaterWrites();
    std::unique_lock lock(writes.mutex);
    writes.done.Wait(lock, [&] { return writes.pending == 0; });
}

/// Counts a write from its hand-over until it has run or its last copy is dropped.
class LaterWrite {
public:
    LaterWrite() {
        LaterWrites& writes = GetLaterWrites();
        const std::scoped_lock lock(writes.mutex);
        ++writes.pending;
    }
    ~LaterWrite() { End(); }
    LaterWrite(const LaterWrite&) = delete;
    LaterWrite& operator=(const LaterWrite&) = delete;

    void End() {
        if (!m_open.exchange(false))
            return;
        LaterWrites& writes = GetLaterWrites();
        const std::scoped_lock lock(writes.mutex);
        --writes.pending;
        writes.done.NotifyAll();
    }

private:
    std::atomic<bool> m_open = true;
};

template <class Record>
std::function<int()> Later(int (*write)(const Record&), const Record& record) {
    return [write, record, counted = std::make_shared<LaterWrite>()] {
        const int result = write(record);
        counted->End();
        return result;
    };
}

/// Read in every frame, by the checks whether a coin buys credits and a play may start.
zel::KeptFile& GetCreditOptionFile() {
    static zel::KeptFile file{std::string(kCreditOptionPath)};
    return file;
}

template <class Record>
int Store(std::string_view path, const Record& record) {
    return zel::WriteFile(path, std::string(record.begin(), record.end())) ? 0 : kFailed;
}

int StoreCreditOptions(const CreditOptionRecord& record) {
    const int result = Store(kCreditOptionPath, record);
    g_creditOptionWrites.fetch_add(1, std::memory_order_relaxed);
    return result;
}

/// A store of the wrong size is copied aside before the options are written over it.
int StoreVirtualCoinOptions(const VirtualCoinOptionRecord& record) {
    const std::optional<ZelFileStatus> status = zel_fs_stat(kVirtualCoinOptionPath);
    if (status && !status->isFolder && status->size != std::ssize(record) &&
        !zel::IsHeldDamaged(kVirtualCoinOptionPath))
        zel_log_warning("ulm", "%s is damaged: it is not %zu bytes; %s", std::string(kVirtualCoinOptionPath).c_str(),
                        record.size(), zel::SetFileAsideTellingWhere(kVirtualCoinOptionPath).c_str());
    return Store(kVirtualCoinOptionPath, record);
}

}  // namespace

int ulm_credit_get_option_blocking(CreditOptionRecord& record) {
    WaitForLaterWrites();
    return GetCreditOptionFile().ReadExactly(record) ? 0 : kFailed;
}

int ulm_credit_update_option_blocking(const CreditOptionRecord& record) {
    WaitForLaterWrites();
    return StoreCreditOptions(record);
}

std::uint32_t ulm_credit_option_writes() {
    return g_creditOptionWrites.load(std::memory_order_relaxed);
}

int ulm_orbcoin_get_option(VirtualCoinOptionRecord& record) {
    record = {};
    WaitForLaterWrites();
    // A damaged record that could not be copied aside still lies there; nothing is charged by it.
    if (!zel_fs_stat(kVirtualCoinOptionPath) || zel::IsHeldDamaged(kVirtualCoinOptionPath))
        return 0;
    // One past the record's size is read no further than that.
    const std::optional<std::string> bytes = zel::ReadFileStart(kVirtualCoinOptionPath, record.size() + 1);
    if (!bytes) {
        zel_log_warning("ulm", "%s cannot be read; the e-money options are not applied",
                        std::string(kVirtualCoinOptionPath).c_str());
        return kFailed;
    }
    // A store of the wrong size has lost the options: it answers as one that was never given any.
    if (bytes->size() != record.size()) {
        zel_log_warning("ulm", "%s is damaged: it is not %zu bytes; the e-money options are lost",
                        std::string(kVirtualCoinOptionPath).c_str(), record.size());
        return 0;
    }
    std::ranges::copy(*bytes, record.begin());
    return 0;
}

int ulm_orbcoin_set_option(const VirtualCoinOptionRecord& record) {
    WaitForLaterWrites();
    return StoreVirtualCoinOptions(record);
}

std::function<int()> ulm_credit_update_option_later(const CreditOptionRecord& record) {
    return Later(StoreCreditOptions, record);
}

std::function<int()> ulm_orbcoin_set_option_later(const VirtualCoinOptionRecord& record) {
    return Later(StoreVirtualCoinOptions, record);
}
