/*
 * Edits the credits and coin rate of the cabinet in a working copy, m_working, and writes them to
 * the cabinet settings on saving. The row under the cursor decides which field a key press changes
 * and which limits hold for it, with PriceOf linking rows to fields for both stepping and drawing.
 * Free play, the region, the application mode and the use of the printer decide which rows are
 * shown; UpdateItemFlags hides or disables rows, while IsRemoved names those the list leaves out.
 */
#include "scene/test_menu/coin_test_menu_scene.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/virtual_coin_prices.h"
#include "platform/config.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "scene/test_menu/virtual_coin_page_parts.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

// These values index m_itemTable, so they must change together with the order of the entries in
// the constructor. Row 14 is a spacer and the rows after 15 are a spacer and the closing actions,
// which need no name here.
enum Row : int {
    kFreePlayRow = 0,
    kFreeFirstPlayRow = 1,
    kSlotSpacerRow = 2,
    kCoinSlotRow = 3,
    kLightRow = 4,
    kArenaRow = 5,
    kStandardRow = 6,
    kBlasterRow = 7,
    kParadiseRow = 8,
    kPremiumTimeRow = 9,
    kMegamixRow = 10,
    kPrintSpacerRow = 11,
    kCardPrintRow = 12,
    kPremiumOptionRow = 13,
    kGeneratorRow = 15,
};

constexpr int kValueX = 600;
// Lines kept free for the participation notice before the warning about high prices.
constexpr int kNoticeLines = 3;

/// The rows that FREE PLAY empties.
constexpr Row kPaidRows[] = {kFreeFirstPlayRow, kCoinSlotRow,  kLightRow,         kArenaRow,
                             kStandardRow,      kBlasterRow,   kParadiseRow,      kPremiumTimeRow,
                             kMegamixRow,       kCardPrintRow, kPremiumOptionRow, kGeneratorRow};

/// The field that a price row edits.
int CoinSettings::*PriceOf(int row) {
    switch (row) {
        case kLightRow: return &CoinSettings::lightStart;
        case kArenaRow: return &CoinSettings::arenaBattleStart;
        case kStandardRow: return &CoinSettings::standardStart;
        case kBlasterRow: return &CoinSettings::blasterStart;
        case kParadiseRow: return &CoinSettings::paradiseStart;
        case kPremiumTimeRow: return &CoinSettings::premiumTimeStart;
        case kMegamixRow: return &CoinSettings::megamixBattleStart;
        case kCardPrintRow: return &CoinSettings::cardPrint;
        case kPremiumOptionRow: return &CoinSettings::premiumOption;
        case kGeneratorRow: return &CoinSettings::generator;
        // Null marks a row without a price. DrawValue tests for it and draws nothing, while
        // StateFuncPrice does not test, so a row may use that function only if it has a case
        // above.
        default: return nullptr;
    }
}

// A string_view need not end in a zero, so its length is passed as the precision, which printf
// formats expect as an int.
void PrintValue(int y, const QZ2D::ColorF& color, std::string_view text) {
    FontManager::PrintEx(kValueX, y, color, FontManager::kDefaultFont, TextAlign::kLeft, "%.*s",
                         static_cast<int>(text.size()), text.data());
}

}  // namespace

// The order must match Row. The arena row has no state function, in keeping with UpdateItemFlags,
// which always disables it.
CCoinTestMenuScene::CCoinTestMenuScene()
    : m_itemTable{{
          {"FREE PLAY", &CCoinTestMenuScene::StateFuncFreePlay, 0},
          {"FREE FIRST PLAY", &CCoinTestMenuScene::StateFuncFreeFirstPlay, 0},
          {"", nullptr, ITEM_SPACER},
          {"COIN SLOT", &CCoinTestMenuScene::StateFuncCoinSlot, 0},
          {"LIGHT START", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"ARENA BATTLE START", nullptr, 0},
          {"STANDARD START", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"BLASTER START", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"PARADISE START", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"PREMIUM TIME START", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"MEGAMIX BATTLE START", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"", nullptr, ITEM_SPACER},
          {"CARD PRINT", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"PREMIUM OPTION", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"", nullptr, ITEM_SPACER},
          {"HALVORIN GENERATOR", &CCoinTestMenuScene::StateFuncPrice, 0},
          {"", nullptr, ITEM_SPACER},
          {"FACTORY SETTINGS", &CCoinTestMenuScene::StateFuncFactory, 0},
          {"SAVE AND EXIT", &CCoinTestMenuScene::StateFuncSaveAndExit, 0},
          {"EXIT", &CCoinTestMenuScene::StateFuncExit, 0},
      }} {}

bool CCoinTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    // Read once per visit, so the printing rows cannot change while the page is open. It is set
    // before StartPage because UpdateItemFlags and IsRemoved depend on it.
    m_printing = GetEffectivePrinterUse(gamedata::GameData<CCabinetSettingGameData>().printer);
    StartPage("COIN OPTIONS", m_itemTable);
    return true;
}

CoinSettings CCoinTestMenuScene::ReadValues() const {
    return gamedata::GameData<CCabinetSettingGameData>().coin;
}

CoinSettings CCoinTestMenuScene::FactoryValues() const {
    // Starts from the working copy, so a field that ResetCoinSettings leaves alone keeps its
    // present value and is not drawn as differing from the factory's.
    CoinSettings coin = m_working;
    ResetCoinSettings(coin);
    return coin;
}

bool CCoinTestMenuScene::SaveValues(const CoinSettings& values) {
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    // The settings in memory take the new values first, and they keep them even if storing fails.
    settings.coin = values;
    const bool saved = SaveCoinSettings(settings.coin);
    // The virtual coin settings are saved with the new coin settings as input, so this comes
    // second. The call stands before "&& saved" so that it runs even when the first save failed;
    // the result is true only if both succeeded.
    return SaveVirtualCoinSettings(settings.virtualCoin, settings.coin, gamedata::GetCabinetTime()) && saved;
}

void CCoinTestMenuScene::UpdateItemFlags() {
    // This loop assigns the flags and the steps after it only add to them, so it must come first.
    // It is also what brings the rows back when FREE PLAY is switched off.
    for (const Row row : kPaidRows)
        m_itemTable[row].flags = m_working.freePlay ? ITEM_HIDDEN : 0;
    const auto hide = [this](std::initializer_list<Row> rows) {
        for (const Row row : rows)
            m_itemTable[row].flags |= ITEM_HIDDEN;
    };
    if (IsAppModeQXR())
        hide({kMegamixRow, kArenaRow, kGeneratorRow});
    if (platform::IsJapanRegion())
        hide({kStandardRow, kBlasterRow, kPremiumTimeRow, kPremiumOptionRow});
    if (GetRegionCode() == platform::RegionCode::K)
        hide({kFreeFirstPlayRow});
    // Added with |=, so the row can be disabled and hidden at once.
    m_itemTable[kArenaRow].flags |= ITEM_DISABLED;
    if (!m_printing)
        hide({kCardPrintRow, kPremiumOptionRow});
}

// Not the same set as the hidden rows: FREE PLAY and the application mode hide rows without
// removing them. Without printing, the spacer and CARD PRINT are removed, but PREMIUM OPTION is
// only hidden, unless the region is Japan.
bool CCoinTestMenuScene::IsRemoved(int row) const {
    if (GetRegionCode() == platform::RegionCode::K && (row == kFreeFirstPlayRow || row == kSlotSpacerRow))
        return true;
    if (platform::IsJapanRegion() &&
        (row == kStandardRow || row == kBlasterRow || row == kPremiumTimeRow || row == kPremiumOptionRow))
        return true;
    return !m_printing && (row == kPrintSpacerRow || row == kCardPrintRow);
}

void CCoinTestMenuScene::StateFuncFreePlay() {
    // With two values, either direction means the other one.
    if (ValueKeyDirection() != 0) {
        m_working.freePlay = !m_working.freePlay;
        // The flags of the paid rows depend on freePlay and would otherwise still show the old
        // state.
        UpdateItemFlags();
    }
}

void CCoinTestMenuScene::StateFuncFreeFirstPlay() {
    if (ValueKeyDirection() != 0)
        m_working.freeFirstPlay = !m_working.freeFirstPlay;
}

void CCoinTestMenuScene::StateFuncCoinSlot() {
    // coinRate is an index into kCoinRates, so the last valid value is the size less one.
    if (const int direction = ValueKeyDirection())
        SetCoinRate(m_working,
                    StepWrapped(m_working.coinRate, direction, 0, static_cast<int>(gamedata::kCoinRates.size()) - 1));
}

void CCoinTestMenuScene::StateFuncPrice() {
    const int direction = ValueKeyDirection();
    if (direction == 0)
        return;
    const int highest = gamedata::GetHighestCreditValue();
    // Never null here, since the rows that use this function all have a field in PriceOf.
    int CoinSettings::*field = PriceOf(m_cursor);
    const int value = m_working.*field;
    // The cases differ in their lowest value and their setter. Card print and generator have
    // minimums worked out from the other settings, while light start and premium option go down to
    // 0.
    switch (m_cursor) {
        case kLightRow: SetLightStartCredits(m_working, StepWrapped(value, direction, 0, highest)); break;
        case kCardPrintRow:
            SetCardPrintCredits(m_working, StepWrapped(value, direction, GetCardPrintMinimum(m_working), highest));
            break;
        case kGeneratorRow:
            SetGeneratorCredits(m_working, StepWrapped(value, direction, GetGeneratorMinimum(m_working), highest));
            break;
        case kPremiumOptionRow:
            gamedata::SetPremiumOptionCredits(m_working, StepWrapped(value, direction, 0, highest));
            break;
        default:
            // The other starts cannot be stepped below LIGHT START: with that at 2, STANDARD START
            // runs from 2 to the highest value.
            gamedata::SetStartCredits(m_working, field, StepWrapped(value, direction, m_working.lightStart, highest));
            break;
    }
}

void CCoinTestMenuScene::DrawValue(int row, int y) {
    const CoinSettings factory = FactoryValues();
    const bool disabled = m_itemTable[row].flags & ITEM_DISABLED;
    const auto colorOf = [disabled](bool isDefault) -> const QZ2D::ColorF& {
        // Disabled wins over the other colours; a value equal to the factory's has the default
        // colour, a changed one the cursor's.
        return disabled ? TestMenuColor::kDisabled : isDefault ? TestMenuColor::kDefault : TestMenuColor::kCursor;
    };
    if (row == kFreePlayRow || row == kFreeFirstPlayRow) {
        const bool on = row == kFreePlayRow ? m_working.freePlay : m_working.freeFirstPlay;
        const bool factoryOn = row == kFreePlayRow ? factory.freePlay : factory.freeFirstPlay;
        PrintValue(y, colorOf(on == factoryOn), on ? "ON" : "OFF");
    } else if (row == kCoinSlotRow) {
        PrintValue(y, colorOf(m_working.coinRate == factory.coinRate), gamedata::kCoinRates[m_working.coinRate].text);
    } else if (int CoinSettings::*field = PriceOf(row)) {
        PrintValue(y, colorOf(m_working.*field == factory.*field), GetCreditText(m_working.*field));
    }
}

void CCoinTestMenuScene::OnDraw() {
    CSettingsTestMenuScene::OnDraw();
    // One line more than the list has, which leaves a gap between the list and the notice. The
    // position follows the list, whose length varies with the removed rows.
    const int belowList = kListY + kLineHeight * (GetListLines() + 1);
    DrawParticipationNotice(belowList);
    if (platform::IsJapanRegion() && HasCreditPriceOver500(m_working))
        FontManager::PrintEx(kCentreX, belowList + kLineHeight * kNoticeLines, TestMenuColor::kCursor,
                             FontManager::kGrowingFont, TextAlign::kCenter, "%s",
                             "500円を超える価格設定があります"_sjis);
}
