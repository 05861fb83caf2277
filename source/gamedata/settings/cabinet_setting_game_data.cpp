#include "gamedata/settings/cabinet_setting_game_data.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/last_boot_record.h"
#include "platform/config.h"

namespace {

/// Up to this version the attract-mode volume was a switch.
constexpr int kLastVersionWithAttractSwitch = 1;

bool g_backupDataInitialized = false;

bool IsOlderVersion(const LastBootRecord& lastBoot, int newest = LastBootRecord::kCurrentVersion - 1) {
    return lastBoot.major_version >= 0 && lastBoot.major_version <= newest;
}

/// Whether that software already had a price for premium time, going by the date at the end of its code.
bool KnewPremiumTime(std::string_view softIdCode) {
    constexpr std::size_t kDatePosition = 10;
    constexpr std::int64_t kFirstRelease = 2019121800;
    if (!softIdCode.starts_with("QXR") || softIdCode.size() <= kDatePosition)
        return false;
    std::int64_t release = 0;
    std::from_chars(softIdCode.data() + kDatePosition, softIdCode.data() + softIdCode.size(), release);
    return release >= kFirstRelease;
}

/// 0 when the clock was set back meanwhile.
std::uint32_t SecondsSince(std::uint32_t start) {
    return std::max(static_cast<std::int32_t>(gamedata::GetCabinetTime() - start), 0);
}

}  // namespace

void CCabinetSettingGameData::Initialize() {
    const LastBootRecord& lastBoot = GetLastBootRecord();
    // A block that cannot be loaded keeps these defaults.
    Reset();
    gamedata::ResetClockSettings(clock);
    book = {};

    gamedata::LoadCabinetBlock(monitor);
    gamedata::LoadCabinetBlock(camera);
    gamedata::LoadCabinetBlock(game.shopClose);
    gamedata::LoadCabinetBlock(game.continuation);
    gamedata::LoadCabinetBlock(clock);
    LoadCoinSettings(coin);
    // A boot whose record was damaged may well have known premium time: its price stays as the coin options hold it,
    // where the default would take the place of the operator's.
    if (lastBoot.soft_id_code != LastBootRecord::kUnreadableCode && !KnewPremiumTime(lastBoot.soft_id_code))
        gamedata::SetStartCredits(coin, &CoinSettings::premiumTimeStart, CoinSettings().premiumTimeStart);
    LoadVirtualCoinSettings(virtualCoin);
    gamedata::LoadCabinetBlock(tax);
    gamedata::LoadCabinetBlock(sound);
    if (IsOlderVersion(lastBoot, kLastVersionWithAttractSwitch) && sound.attractVolume == 1)
        sound.attractVolume = SoundSettings::kMaxAttractVolume;
    gamedata::LoadCabinetBlock(network);
    gamedata::LoadCabinetBlock(eco);
    gamedata::LoadCabinetBlock(printer);
    ApplyPrinterSettings(printer);
    if (!IsOlderVersion(lastBoot))
        gamedata::LoadCabinetBlock(io);
    ApplyIoCalibration(io);
    gamedata::LoadCabinetBlock(book);
    StartActiveTime();
    gamedata::LoadCabinetBlock(switchCounters);

    const std::uint32_t now = gamedata::GetWallClockTime();
    gamedata::ResetPremiumStartRemaining(virtualCoin, now);
    QueueBootSaves(lastBoot, now);
    PostInitialize();
    // Until the operator has renewed the settings, the next boot must ask again.
    if (!updateRequest.pending)
        SaveLastBootRecord();
}

// Written in this order on the settings' save thread, so that the boot does not wait for the storage: the prices, the
// I/O block of an older version, the coin settings, the e-money block, and its prices again, as saving it applies them.
void CCabinetSettingGameData::QueueBootSaves(const LastBootRecord& lastBoot, std::uint32_t now) {
    const std::optional<VirtualCoinOptionRecord> prices = MakeVirtualCoinOptions(virtualCoin, coin, now);
    if (prices)
        QueueVirtualCoinOptions(*prices);
    if (IsOlderVersion(lastBoot)) {
        updateRequest = {SettingsUpdateRequest::kCoinOptions | SettingsUpdateRequest::kVirtualCoin, true};
        gamedata::QueueCabinetBlock(io);
    }
    QueueCoinSettings(coin);
    gamedata::QueueCabinetBlock(virtualCoin);
    if (prices)
        QueueVirtualCoinOptions(*prices);
}

void CCabinetSettingGameData::Clear() {
    SaveBookkeeping();
}

void CCabinetSettingGameData::Reset() {
    game = {};
    monitor = {};
    ResetCameraSettings(camera);
    ResetCoinSettings(coin);
    ResetVirtualCoinSettings(virtualCoin);
    tax = {};
    sound = {};
    network = {};
    ResetEcoSettings(eco);
    printer = {};
    io = {};
    switchCounters = {};
}

void CCabinetSettingGameData::StartActiveTime() {
    if (!book.enabled)
        return;
    book.activeTimeStart = gamedata::GetCabinetTime();
    UpdateDayHistory(book);
}

bool CCabinetSettingGameData::SaveBookkeeping() {
    if (book.enabled && book.activeTimeStart != 0)
        book.totals.activeTime += SecondsSince(book.activeTimeStart);
    StartActiveTime();
    return gamedata::SaveCabinetBlock(book);
}

void CCabinetSettingGameData::StartPlayTime() {
    if (book.enabled)
        book.playStart = gamedata::GetCabinetTime();
}

void CCabinetSettingGameData::EndPlayTime() {
    if (!book.enabled || book.playStart == 0)
        return;
    const std::uint32_t seconds = SecondsSince(book.playStart);
    book.playStart = 0;
    gamedata::BookkeepingTotals& totals = book.totals;
    totals.playTime += seconds;
    totals.longestPlayTime = std::max(totals.longestPlayTime, seconds);
    // A shortest time of 0 means none, so a play without a measurable length must not replace it.
    if (seconds != 0 && (totals.shortestPlayTime == 0 || seconds < totals.shortestPlayTime))
        totals.shortestPlayTime = seconds;
}

namespace gamedata {

OperationMode GetOperationMode() {
    const CCabinetSettingGameData* settings = FindGameData<CCabinetSettingGameData>();
    return settings ? settings->game.operationMode : OperationMode::Normal;
}

bool IsNormalOperation() {
    return GetOperationMode() == OperationMode::Normal;
}

}  // namespace gamedata

bool SaveGameOptions(const gamedata::GameOptions& options) {
    const bool savedContinuation = gamedata::SaveCabinetBlock(options.continuation);
    return gamedata::SaveCabinetBlock(options.shopClose) && savedContinuation;
}

bool SavePrinterSettings(gamedata::PrinterSettings& printer) {
    printer.mode = gamedata::PrinterSettings::kMode;
    ApplyPrinterSettings(printer);
    return gamedata::SaveCabinetBlock(printer);
}

bool IsPrinterEnabled() {
    const CApplicationConfig& config = GetApplicationConfig();
    const bool disabled = config.IsSet("DisablePrinter") || config.IsSet("debug_env/DISABLE_PRINTER");
    return !disabled || config.IsSet("debug_env/ENABLE_PRINTER");
}

bool GetEffectivePrinterUse(const gamedata::PrinterSettings& printer) {
    const gamedata::OperationMode mode = gamedata::GetOperationMode();
    return printer.usePrinter && IsPrinterEnabled() && mode != gamedata::OperationMode::Tournament &&
           mode != gamedata::OperationMode::SpecialEvent;
}

void InitializeBackupData() {
    CCabinetSettingGameData factory;
    factory.Reset();
    gamedata::ResetClockSettings(factory.clock);

    gamedata::SaveCabinetBlock(factory.monitor);
    gamedata::SaveCabinetBlock(factory.camera);
    SaveGameOptions(factory.game);
    gamedata::SaveCabinetBlock(factory.clock);
    g_backupDataInitialized = true;
    gamedata::SaveCabinetBlock(factory.tax);
    gamedata::SaveCabinetBlock(factory.sound);
    factory.SaveBookkeeping();
    gamedata::SaveCabinetBlock(factory.network);
    gamedata::SaveCabinetBlock(factory.eco);
    SavePrinterSettings(factory.printer);
    gamedata::SaveCabinetBlock(factory.io);
}

bool BackupDataInitialized() {
    return g_backupDataInitialized;
}

namespace gamedata {

void FinishBackupDataInitialization() {
    if (!g_backupDataInitialized)
        return;
    CCabinetSettingGameData& settings = GameData<CCabinetSettingGameData>();
    ResetCoinSettings(settings.coin);
    SaveCoinSettings(settings.coin);
    ResetVirtualCoinSettings(settings.virtualCoin);
    SaveVirtualCoinSettings(settings.virtualCoin, settings.coin, GetWallClockTime());
    g_backupDataInitialized = false;
}

}  // namespace gamedata
