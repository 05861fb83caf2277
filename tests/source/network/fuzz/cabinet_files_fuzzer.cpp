#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "gamedata/data_table.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/coin_settings.h"
#include "gamedata/settings/last_boot_record.h"
#include "gamedata/settings/virtual_coin_settings.h"
#include "host/cabinet/cabinet.h"
#include "host/cabinet/card_printer.h"
#include "host/cabinet/player_controls.h"
#include "host/display/input.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "network/reports/rom_check_record.h"
#include "network/service/request_nodes.h"

namespace {

constexpr std::size_t kEmoneyOptionBytes = std::tuple_size_v<VirtualCoinOptionRecord>;
/// Each file that the cabinet reads of its own or of the install, beside the settings and the tables.
constexpr const char* kTextFiles[] = {
    "/001ROM.txt",          "/dev/nvram/qm_lb.xml",     "/dev/nvram/qm_rc.xml",
    "/mnt/orb3-config.xml", "/drive/printer/media.txt", "/drive/player_card.txt",
};
constexpr std::uint32_t kNoon = 1767268800;

/// A cabinet file system of the fuzzer's own, made once.
void MountStorage() {
    static const bool mounted = [] {
        const std::filesystem::path root = "/tmp/cabinet-files-fuzzer-" + std::to_string(getpid());
        for (const char* folder : {"dev/nvram", "mnt", "drive/printer"})
            std::filesystem::create_directories(root / folder);
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        zel::SetEnvString("/env/profile/soft_id_code", "QXR:J:F:A:2026010100");
        zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
        // The prices that the option record is checked against come from the cabinet's records.
        CreateGameDataRegistry();
        return true;
    }();
    (void)mounted;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-cabinet-files. The first 128 bytes of an input are the e-money
/// option record, the rest the text of every other file.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountStorage();
    // Each input starts from storage of its own: a damaged record that the last one set aside is gone.
    zel_fs_clean_dir("/dev/nvram");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    zel::WriteFile("/dev/nvram/ulm_orbcoin_option.bin", bytes.substr(0, kEmoneyOptionBytes));
    const std::string text = size > kEmoneyOptionBytes ? bytes.substr(kEmoneyOptionBytes) : std::string();
    for (const char* path : kTextFiles)
        zel::WriteFile(path, text);

    gamedata::ForgetDataTables();
    (void)GetRomVersionText();
    gamedata::ForgetLastBootRecord();
    (void)GetLastBootRecord();
    (void)network::GetRomCheckText();
    (void)network::HasClientKey();
    (void)MakeVirtualCoinOptions(VirtualCoinSettings{}, CoinSettings{}, kNoon);
    (void)cabinet::printer::GetMedia();
    cabinet::PlayerControls().Handle({display::InputEvent::Kind::Key, 'I', 1});
    cabinet::SetCard(std::nullopt);
    return 0;
}
