/*
 * Runs one fuzzer input through the loaders of the cabinet's settings, with nothing checked beyond
 * their getting through it. The input is split into a binary record and a text, and the same text
 * goes into every settings file before the loaders run on freshly made objects. The folder must be
 * mounted before the first write. It stays mounted for the whole process, so each input overwrites
 * the files that the last one left.
 */
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "gamedata/settings/bookkeeping.h"
#include "gamedata/settings/cabinet_blocks.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/coin_settings.h"
#include "gamedata/settings/virtual_coin_settings.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"

namespace {

constexpr std::size_t kCreditOptionBytes = std::tuple_size_v<CreditOptionRecord>;
constexpr const char* kBlockNames[] = {"monitor", "camera", "game",    "game2", "clock",      "tax",  "sound",
                                       "net",     "eco",    "printer", "io",    "switch_cnt", "book", "vcoin"};

/// A cabinet storage of the fuzzer's own, made once.
void MountStorage() {
    // The static's initialiser runs at the first call only; the process id in the path keeps
    // fuzzers that run side by side out of each other's files.
    static const bool mounted = [] {
        const std::filesystem::path root = "/tmp/settings-fuzzer-" + std::to_string(getpid());
        std::filesystem::create_directories(root / "dev/nvram");
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        zel::SetEnvString("/env/profile/soft_id_code", "QXR:J:F:A:2026010100");
        return true;
    }();
    (void)mounted;
}

template <class Block>
void LoadBlock() {
    Block block{};
    gamedata::LoadCabinetBlock(block);
}

// The comma fold loads the blocks one after another, in the order listed.
template <class... Blocks>
void LoadBlocks() {
    (LoadBlock<Blocks>(), ...);
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-settings. The first 64 bytes of an input are the credit
/// service's option record, the rest the text of every settings file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountStorage();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // An input shorter than the record is written as it is, so the reader also meets truncated and
    // empty records.
    zel::WriteFile("/dev/nvram/ulm_credit_option.bin", bytes.substr(0, kCreditOptionBytes));
    const std::string text = size > kCreditOptionBytes ? bytes.substr(kCreditOptionBytes) : std::string();
    for (const char* name : kBlockNames)
        zel::WriteFile("/dev/nvram/rb_" + std::string(name) + ".xml", text);
    zel::WriteFile("/dev/nvram/qm_coin.xml", text);

    LoadBlocks<gamedata::MonitorSettings, gamedata::CameraSettings, gamedata::ShopCloseSettings,
               gamedata::ContinueSettings, gamedata::ClockSettings, CTaxRateSettings, SoundSettings, NetworkSettings,
               gamedata::EcoSettings, gamedata::PrinterSettings, gamedata::IoCalibration, SwitchCounters,
               BookkeepingBlock>();
    VirtualCoinSettings virtualCoin;
    LoadVirtualCoinSettings(virtualCoin);
    CoinSettings coin;
    LoadCoinSettings(coin);
    gamedata::ReadCreditOptionRecord();
    return 0;
}
