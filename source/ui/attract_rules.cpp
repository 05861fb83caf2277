/*
 * Answers whether coins, cards and starts are accepted, around one shared flag, creditsStopped.
 * StopCreditsForDataError sets it and nothing clears it, so those refusals last as long as the
 * process. UpdateCoinBlocker joins the rules for coins and passes the result to the device. Asking
 * AreCoinsRefused is more than a query: it can record a data error and try to store coin settings
 * again.
 */
#include "ui/attract_rules.h"

#include <algorithm>

#include "framework/data_error.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "host/ulm/credit.h"
#include "io/card.h"
#include "io/coins.h"
#include "platform/screen.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/packages/package_loading.h"
#include "qzio/hub/device_hub.h"

using namespace ShopClosingUtilitySpace;

namespace {

bool creditsStopped = false;

}  // namespace

void UpdateCoinBlocker(bool force) {
    static std::pair<bool, std::uint32_t> last;
    // The answer is paired with the time, so a change in either one makes the pair differ and the
    // blocker is told again. AreCoinsRefused stands last because it has side effects, and is asked
    // only when the other two conditions allow coins.
    const std::pair now = {IsGameStartAllowed() && !IsNonStandardOperation() && !ui::AreCoinsRefused(),
                           gamedata::GetWallClockTime()};
    if (force || now != last)
        IOUtility::SetCoinBlocker(now.first);
    last = now;
}

namespace ui {

bool CanStartGame() {
    return !creditsStopped && (IsNonStandardOperation() || ulm_credit_confirm(UlmPlayType::kLightStart) == 0);
}

bool IsCardStartRequested() {
    return !creditsStopped && IOUtility::IsCardInserted() && IsGameStartAllowed();
}

bool IsShopClosed() {
    return GetShopClosingWatch().GetState() == ShopClosingState::Closed;
}

void StopCreditsForDataError() {
    creditsStopped = true;
}

bool AreCreditsStopped() {
    return creditsStopped;
}

bool AreCoinsRefused() {
    if (creditsStopped)
        return true;
    if (ulm_credit_takes_coins())
        return false;
    gamedata::ApplyLostCoinSettings(gamedata::GameData<CCabinetSettingGameData>().coin);
    // Recorded only when the kind differs, as each update of the coin blocker can come through
    // here.
    if (framework::GetDataErrorKind() != framework::DataErrorKind::General)
        framework::RecordDataError(framework::DataErrorKind::General);
    return true;
}

bool HasStoreInformation() {
    return GetExtendEntry(kStoreInformationKind, 0) != nullptr;
}

int GetAttractVolume() {
    constexpr int kVolumes[] = {0, 12, 25, 38, 50, 63, 76, 88, 101, 114, 127};
    // A setting of 4 gives 50. A setting above the maximum is cut to it before it indexes the
    // table.
    return kVolumes[std::min(gamedata::GameData<CCabinetSettingGameData>().sound.attractVolume,
                             SoundSettings::kMaxAttractVolume)];
}

void RestartCardReader() {
    CCardUnitDevice& cardUnit = IO::GetDeviceHub().GetCardUnit();
    // The card read before is dropped first, so that it cannot pass for the next one.
    cardUnit.ClearCard();
    cardUnit.StartRead();
}

bool LoadScenePackages(std::span<const int> packages) {
    if (GraphicUtility::LoadIfsList(packages))
        return true;
    framework::RecordDataError(framework::DataErrorKind::Graphic);
    return false;
}

void DrawDataError() {
    FontManager::PrintExPriority(platform::kMainScreenWidth / 2, platform::kMainScreenHeight / 2,
                                 QZ2D::MakeColorF(1, 0, 0, 1), FontManager::kOutlinedFont, TextAlign::kCentered, 0,
                                 "%s", framework::GetDataErrorText().c_str());
}

}  // namespace ui
