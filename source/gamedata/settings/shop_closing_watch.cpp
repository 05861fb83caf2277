/*
 * Finds the next moment at which the shop closes and sorts the time left into the states that
 * decide whether a game may start. Reset fixes that moment and the enabled flag from the cabinet
 * settings; Update compares it with the cabinet clock. A changed setting has no effect until Reset
 * runs again.
 */
#include "gamedata/settings/shop_closing_watch.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"

namespace ShopClosingUtilitySpace {

namespace {

constexpr int kNoticeSeconds = 30 * gamedata::kSecondsPerMinute;
constexpr int kLastStartSeconds = 10 * gamedata::kSecondsPerMinute;

}  // namespace

void CShopClosingWatch::Reset() {
    const gamedata::ShopCloseSettings& settings = gamedata::GameData<CCabinetSettingGameData>().game.shopClose;
    const std::uint32_t now = gamedata::GetCabinetTime();
    int wait = static_cast<int>(settings.minute) * gamedata::kSecondsPerMinute -
               static_cast<int>(now % gamedata::kSecondsPerDay);
    // A time already past today means tomorrow's: at 23:30 with closing at 23:00, 82800 - 84600 is
    // -1800, which becomes 84600 seconds.
    if (wait < 0)
        wait += gamedata::kSecondsPerDay;
    m_closingTime = now + wait;
    m_enabled = settings.enabled;
    Update();
}

void CShopClosingWatch::Update() {
    const std::int32_t left = GetSecondsLeft();
    if (!m_enabled || left > kNoticeSeconds)
        m_state = ShopClosingState::Far;
    else if (left > kLastStartSeconds)
        m_state = ShopClosingState::Within30Minutes;
    else if (left > 0)
        m_state = ShopClosingState::Within10Minutes;
    else
        m_state = ShopClosingState::Closed;
}

std::int32_t CShopClosingWatch::GetSecondsLeft() const {
    // The unsigned difference is read as signed, so one second past closing gives -1 and not a
    // huge count.
    return static_cast<std::int32_t>(m_closingTime - gamedata::GetCabinetTime());
}

CShopClosingWatch& GetShopClosingWatch() {
    static CShopClosingWatch watch;
    return watch;
}

bool IsGameStartAllowed() {
    return GetShopClosingWatch().GetState() < ShopClosingState::Within10Minutes;
}

}  // namespace ShopClosingUtilitySpace
