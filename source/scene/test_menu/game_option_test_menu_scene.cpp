/*
 * Builds the menu page that edits the closing time and the continuation setting, working on
 * m_working instead of the cabinet's live settings. ReadValues and FactoryValues supply whole sets
 * of values, the state functions of the value rows change single fields of m_working, and
 * SaveValues writes a set back to the cabinet settings, stores it and resets the closing watch if
 * the closing changed. The Row numbers tie the item table, the row flags and DrawValue together,
 * so all of them depend on the same order.
 */
#include "scene/test_menu/game_option_test_menu_scene.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "platform/text/sjis.h"

using namespace test_menu;

namespace {

// Indexes into m_itemTable and the row numbers that DrawValue receives; they must follow the order
// of the table's first three entries.
enum Row : int { kShopCloseRow, kCloseTimeRow, kContinuationRow };

constexpr int kValueX = 600;
constexpr int kMinuteStep = 5;
constexpr int kMinutesPerHour = 60;

enum class ShopCloseStep { Choose, ClockNotSet };

const QZ2D::ColorF& ColorOf(bool isDefault) {
    return isDefault ? TestMenuColor::kDefault : TestMenuColor::kCursor;
}

void PrintValue(int y, const QZ2D::ColorF& color, const char* text, int font = FontManager::kDefaultFont) {
    FontManager::PrintEx(kValueX, y, color, font, TextAlign::kLeft, "%s", text);
}

}  // namespace

CGameOptionTestMenuScene::CGameOptionTestMenuScene()
    : m_itemTable{{
          {"SHOP CLOSE SETTING", &CGameOptionTestMenuScene::StateFuncShopClose, 0},
          {"SHOP CLOSE TIME", &CGameOptionTestMenuScene::StateFuncCloseTime, 0},
          {"CONTINUATION", &CGameOptionTestMenuScene::StateFuncContinuation, 0},
          {"", nullptr, ITEM_SPACER},
          {"FACTORY SETTINGS", &CGameOptionTestMenuScene::StateFuncFactory, 0},
          {"SAVE AND EXIT", &CGameOptionTestMenuScene::StateFuncSaveAndExit, 0},
          {"EXIT", &CGameOptionTestMenuScene::StateFuncExit, 0},
      }} {}

bool CGameOptionTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    StartPage("GAME OPTIONS", m_itemTable);
    return true;
}

GameOptionValues CGameOptionTestMenuScene::ReadValues() const {
    const gamedata::GameOptions& game = gamedata::GameData<CCabinetSettingGameData>().game;
    return {game.operationMode, game.shopClose, game.continuation};
}

GameOptionValues CGameOptionTestMenuScene::FactoryValues() const {
    return {};
}

bool CGameOptionTestMenuScene::SaveValues(const GameOptionValues& values) {
    gamedata::GameOptions& game = gamedata::GameData<CCabinetSettingGameData>().game;
    // Compared before the assignments below, since afterwards the old and new closing would be
    // equal.
    const bool closingChanged =
        game.shopClose.enabled != values.shopClose.enabled || game.shopClose.minute != values.shopClose.minute;
    // No value row of this page edits the mode; it is written back along with the rest of the set.
    game.operationMode = values.mode;
    game.shopClose = values.shopClose;
    game.continuation = values.continuation;
    // The result is kept so that the watch is still reset after the save, whether or not the save
    // succeeded.
    const bool saved = SaveGameOptions(game);
    if (closingChanged)
        ShopClosingUtilitySpace::GetShopClosingWatch().Reset();
    return saved;
}

void CGameOptionTestMenuScene::UpdateItemFlags() {
    // The time has a meaning only while closing is on. This must run again after each change of
    // the enabled flag, as StateFuncShopClose does, or the row's visibility lags behind.
    m_itemTable[kCloseTimeRow].flags = m_working.shopClose.enabled ? 0 : ITEM_HIDDEN;
}

void CGameOptionTestMenuScene::StateFuncShopClose() {
    using namespace TestMenuKey;
    // While the clock message shows, keys do nothing but dismiss it, and the return keeps that
    // same press from also toggling the value.
    if (m_runner.GetStep<ShopCloseStep>() == ShopCloseStep::ClockNotSet) {
        if ((TestMenuKeyTrigger & (KEY_START | KEY_SERVICE)) ||
            m_runner.GetFramesInStep() >= TestMenuLayout::kMessageFrames) {
            SetMessage(nullptr);
            m_runner.ChangeStep(ShopCloseStep::Choose);
        }
        return;
    }
    if (ValueKeyDirection() == 0)
        return;
    // Only switching on needs a set clock; switching off passes this test even with the clock
    // unset.
    if (!m_working.shopClose.enabled && !gamedata::GameData<CCabinetSettingGameData>().clock.isSet) {
        SetMessage("FIRST, SET THE CLOCK.  CLOCK ITEM IS IN MAIN MENU.", TestMenuColor::kCursor);
        m_runner.ChangeStep(ShopCloseStep::ClockNotSet);
        return;
    }
    m_working.shopClose.enabled = !m_working.shopClose.enabled;
    UpdateItemFlags();
}

void CGameOptionTestMenuScene::StateFuncCloseTime() {
    constexpr int kLastMinute = static_cast<int>(gamedata::ShopCloseSettings::kLatestMinute);
    if (const int direction = ValueKeyDirection()) {
        const int minute = static_cast<int>(m_working.shopClose.minute);
        // Counts in steps of five minutes, so a time off the grid snaps to it: 603 / 5 is 120, and
        // one step up gives 121 * 5 = 605, one step down 595.
        m_working.shopClose.minute =
            StepWrapped(minute / kMinuteStep, direction, 0, kLastMinute / kMinuteStep) * kMinuteStep;
    }
}

void CGameOptionTestMenuScene::StateFuncContinuation() {
    if (ValueKeyDirection() != 0) {
        std::int32_t& limit = m_working.continuation.limit;
        // A limit that is neither of the two named values becomes kUnlimited on the first press;
        // after that the row only switches between unlimited and off.
        limit = limit == gamedata::ContinueSettings::kUnlimited ? gamedata::ContinueSettings::kOff
                                                                : gamedata::ContinueSettings::kUnlimited;
    }
}

void CGameOptionTestMenuScene::DrawValue(int row, int y) {
    const GameOptionValues factory;
    switch (row) {
        case kShopCloseRow:
            PrintValue(y, ColorOf(!m_working.shopClose.enabled), m_working.shopClose.enabled ? "ON" : "OFF");
            break;
        case kCloseTimeRow: {
            // Minutes since midnight: 1290 is drawn as 21:30.
            const std::uint32_t minute = m_working.shopClose.minute;
            FontManager::PrintEx(kValueX, y, ColorOf(minute == factory.shopClose.minute), FontManager::kGrowingFont,
                                 TextAlign::kLeft, "%02u:%02u (24時間表記)"_sjis, minute / kMinutesPerHour,
                                 minute % kMinutesPerHour);
            break;
        }
        case kContinuationRow: {
            const std::int32_t limit = m_working.continuation.limit;
            const QZ2D::ColorF& color = ColorOf(limit == gamedata::ContinueSettings::kUnlimited);
            // A numeric limit is drawn as its number, since ON or OFF would hide that the row
            // holds another value.
            if (limit == gamedata::ContinueSettings::kUnlimited || limit == gamedata::ContinueSettings::kOff)
                PrintValue(y, color, limit == gamedata::ContinueSettings::kOff ? "OFF" : "ON");
            else
                FontManager::PrintEx(kValueX, y, color, FontManager::kDefaultFont, TextAlign::kLeft, "%d", limit);
            break;
        }
        default: break;
    }
}
