#pragma once

#include <cstdint>

#include "gamedata/base_game_data.h"
#include "gamedata/settings/bookkeeping.h"
#include "gamedata/settings/cabinet_blocks.h"
#include "gamedata/settings/coin_settings.h"
#include "gamedata/settings/virtual_coin_settings.h"

struct LastBootRecord;

/// Asks the operator to renew settings that an older version left behind.
struct SettingsUpdateRequest {
    static constexpr std::uint32_t kCoinOptions = 2;
    static constexpr std::uint32_t kVirtualCoin = 4;
    std::uint32_t mask = 0;
    bool pending = false;
};

/// The operator's settings and the bookkeeping. Whoever changes a block saves it, with
/// SaveCabinetBlock or the block's own function. Main thread only.
class CCabinetSettingGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::CabinetSetting;

    /// Loads every block, converts those of older versions and hands settings to the devices.
    void Initialize() override;
    /// Saves the bookkeeping.
    void Clear() override;
    /// Factory settings, except for the clock and the bookkeeping. Saves nothing.
    void Reset() override;

    /// Begins an interval of active time and rolls the day history forward.
    void StartActiveTime();
    /// Adds the running interval to the active time, begins the next and saves the block.
    bool SaveBookkeeping();
    void StartPlayTime();
    /// Adds the running play to the play times.
    void EndPlayTime();

    gamedata::MonitorSettings monitor;
    gamedata::CameraSettings camera;
    gamedata::GameOptions game;
    gamedata::ClockSettings clock;
    CoinSettings coin;
    VirtualCoinSettings virtualCoin;
    CTaxRateSettings tax;
    SoundSettings sound;
    BookkeepingBlock book;
    NetworkSettings network;
    gamedata::EcoSettings eco;
    gamedata::PrinterSettings printer;
    gamedata::IoCalibration io;
    SwitchCounters switchCounters;
    SettingsUpdateRequest updateRequest;

private:
    /// The boot's saves of the prices and of the blocks that it may have changed, queued for the save thread.
    void QueueBootSaves(const LastBootRecord& lastBoot, std::uint32_t now);
};

namespace gamedata {

/// The live record's mode; normal while there is no record.
OperationMode GetOperationMode();
/// Whether the cabinet runs in its normal mode, where credits are timed and paid, rather than for an event.
bool IsNormalOperation();

}  // namespace gamedata

/// Saves both stored blocks of the options, even when the first fails.
bool SaveGameOptions(const gamedata::GameOptions& options);
/// Hands the block to the printer and saves it.
bool SavePrinterSettings(gamedata::PrinterSettings& printer);
/// Whether the configuration allows printing at all.
bool IsPrinterEnabled();
/// The operator's switch, unless the configuration or the operation mode forbids printing.
bool GetEffectivePrinterUse(const gamedata::PrinterSettings& printer);

/// Writes the factory settings over the stored blocks, but for the switch counters. The live record
/// is not touched, and need not exist.
void InitializeBackupData();
/// True from InitializeBackupData until FinishBackupDataInitialization.
bool BackupDataInitialized();

namespace gamedata {

/// Once the registry exists: after InitializeBackupData, resets and saves the coin and e-money
/// settings too, which need the services running.
void FinishBackupDataInitialization();

}  // namespace gamedata
