/*
 * Implements two e-money pages of the test menu. The tax page edits a working copy of the tax
 * block through the settings-page base; saving it writes the tax block and then the e-money block,
 * and a changed mode flags each price pattern for attention. Its phase goes another way: it is
 * stored at once while TEST is held. The supply page is a small state machine. Selecting changes
 * an amount only in the scene, and the service receives it when the supply state starts, or is
 * given the starting amount again when the operator declines to set the change.
 */
#include "scene/test_menu/virtual_coin_tax_supply_scenes.h"

#include <algorithm>
#include <limits>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/log.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "scene/test_menu/settings_required.h"
#include "scene/test_menu/virtual_coin_page_parts.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using TaxPage = CVirtualCoinTaxRateTestMenuScene;

// These are indexes into m_itemTable, so a row added or moved there has to be followed here.
enum TaxRow : int { kWarningRow = 1, kTaxRateRow = 4, kPhaseRow = 9 };
// Index 0 of the attention flags belongs to the tax page; SaveValues sets those from 1 up, one for
// each price pattern.
constexpr int kTaxAttention = 0;
constexpr int kValueX = 600;
constexpr QZ2D::ColorF kYellow{1, 1, 0, 1};
constexpr std::uint32_t kPhaseShownFrames = 300;
// The phase steps at held frame 600 and then every 120 frames (720, 840 and so on), as 600 is
// itself a multiple of 120.
constexpr std::uint32_t kPhaseStepFrom = 600;
constexpr std::uint32_t kPhaseStepFrames = 120;
constexpr int kExplanationY = 400;
constexpr int kNoticeY = 570;

// The supply page.
enum SupplyRow : int { kValueRow, kClearRow, kSetRow, kExitRow, kSupplyRowCount };
struct SupplyEntry {
    const char* label;
    int y;
};
// Indexed by SupplyRow, so the entries have to stay in the order of that enum.
constexpr SupplyEntry kSupplyRows[kSupplyRowCount] = {
    {"EXTRA Vorlix", 100}, {"CLEAR", 172}, {"SET AND EXIT", 196}, {"EXIT", 220}};
constexpr int kFastHoldFrames = 30;
constexpr int kFastStep = 5;
constexpr int kSupplyValueX = 334;
constexpr int kSetMessageY = 124;

}  // namespace

CVirtualCoinTaxRateTestMenuScene::CVirtualCoinTaxRateTestMenuScene()
    : m_itemTable{{
          {"Vorlixの税率設定を行います。"_sjis, nullptr, ITEM_LABEL},
          {"注意！ この設定を行うと即座にVorlixコンテンツの価格設定が変更されます"_sjis, nullptr, ITEM_LABEL},
          {"", nullptr, ITEM_SPACER},
          {"", nullptr, ITEM_SPACER},
          {"TAX RATE", &TaxPage::StateFuncTaxRate, 0},
          {"", nullptr, ITEM_SPACER},
          {"SAVE AND EXIT", &TaxPage::StateFuncSaveAndExit, 0},
          {"EXIT", &TaxPage::StateFuncExit, 0},
          {"", nullptr, ITEM_SPACER},
          {"PHASE", nullptr, ITEM_LABEL | ITEM_HIDDEN},
      }} {}

bool CVirtualCoinTaxRateTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    StartPage(kVirtualCoinTitle, m_itemTable);
    SetCaption("OPERATION SETTINGS\nTAX RATE SETTING");
    // Opening this page is what settles its own attention flag, whether or not anything is changed
    // on it.
    VirtualCoinAttentionFlags()[kTaxAttention] = false;
    m_testHeldFrames = 0;
    return true;
}

void CVirtualCoinTaxRateTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CSettingsTestMenuScene::OnUpdate(childReturned, result);
    CountTestHold();
}

// Counts the frames with TEST down; other frames leave the count as it is, since only OnAttach
// sets it back to 0. The count first reveals the phase row and later steps the phase.
void CVirtualCoinTaxRateTestMenuScene::CountTestHold() {
    if (!(TestMenuKeyHold & TestMenuKey::KEY_TEST))
        return;
    ++m_testHeldFrames;
    if (m_testHeldFrames >= kPhaseShownFrames)
        m_itemTable[kPhaseRow].flags = ITEM_LABEL;
    if (m_testHeldFrames < kPhaseStepFrom || m_testHeldFrames % kPhaseStepFrames != 0)
        return;
    // The phase wraps from kMaxPhase to 0. Both copies receive it, so the step alone makes no
    // difference between the stored and the edited values.
    m_original.phase = (m_original.phase + 1) % (CTaxRateSettings::kMaxPhase + 1);
    m_working.phase = m_original.phase;
    CTaxRateSettings& tax = gamedata::GameData<CCabinetSettingGameData>().tax;
    // Stores m_original and not m_working, so that a tax mode still being edited is not saved
    // along with the phase.
    tax = m_original;
    if (!gamedata::SaveCabinetBlock(tax))
        zel_log_warning("TestMenu", "the tax phase was not saved");
}

CTaxRateSettings CVirtualCoinTaxRateTestMenuScene::ReadValues() const {
    return gamedata::GameData<CCabinetSettingGameData>().tax;
}

CTaxRateSettings CVirtualCoinTaxRateTestMenuScene::FactoryValues() const {
    // The phase is kept, because the default mode depends on it: going back to the defaults resets
    // the mode only.
    return {m_working.phase, CTaxRateSettings::DefaultModeOf(m_working.phase)};
}

bool CVirtualCoinTaxRateTestMenuScene::SaveValues(const CTaxRateSettings& values) {
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    // Compared with the mode the page started from. Prices change with the mode, so each pattern
    // is marked to be looked at again.
    if (values.mode != m_original.mode) {
        for (int pattern = 1; pattern <= VirtualCoinSettings::kPatternCount; ++pattern)
            VirtualCoinAttentionFlags()[pattern] = true;
    }
    settings.tax = values;
    const bool saved = gamedata::SaveCabinetBlock(settings.tax);
    // The e-money save stands before "&& saved" so that it runs even when the tax block could not
    // be saved; the result is true only if both were.
    return SaveVirtualCoinSettings(settings.virtualCoin, settings.coin, gamedata::GetWallClockTime()) && saved;
}

const char* CVirtualCoinTaxRateTestMenuScene::UnsavedQuestion() const {
    return "設定が変更されていますが、保存しますか？"_sjis;
}

const char* CVirtualCoinTaxRateTestMenuScene::ConfirmQuestion() const {
    return "TAX RATEを変更しますが、本当によろしいですか？"_sjis;
}

const QZ2D::ColorF& CVirtualCoinTaxRateTestMenuScene::LabelColor(int row) const {
    return row == kWarningRow ? kYellow : TestMenuColor::kNormal;
}

// With just two modes, either direction key switches to the other one.
void CVirtualCoinTaxRateTestMenuScene::StateFuncTaxRate() {
    if (ValueKeyDirection() != 0)
        m_working.mode = m_working.mode == gamedata::TaxMode::NotUsed ? gamedata::TaxMode::Ratio108To105
                                                                      : gamedata::TaxMode::NotUsed;
}

void CVirtualCoinTaxRateTestMenuScene::DrawValue(int row, int y) {
    if (row == kTaxRateRow) {
        // The colour tells whether the edited mode is the default of the current phase, not
        // whether it has been changed.
        const bool isDefault = m_working.mode == CTaxRateSettings::DefaultModeOf(m_working.phase);
        FontManager::PrintEx(kValueX, y, isDefault ? TestMenuColor::kDefault : TestMenuColor::kCursor,
                             FontManager::kDefaultFont, TextAlign::kLeft, "%s", TaxModeText(m_working.mode));
    } else if (row == kPhaseRow) {
        FontManager::PrintEx(kValueX, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, "%u",
                             m_original.phase);
    }
}

void CVirtualCoinTaxRateTestMenuScene::OnDraw() {
    CSettingsTestMenuScene::OnDraw();
    FontManager::PrintEx(
        kListX, kExplanationY, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft, "%s",
        "　TAX RATEの各モードは、次のとおりに価格の計算をします。\n\n・ NOT USE  従来の価格をそのまま使用する\n・ 108/105  従来の価格に108/105を乗算した、消費税8%価格を使用する"_sjis);
    DrawParticipationNotice(kNoticeY, NoticeCommas::With);
}

namespace test_menu {

int ClampSupplyAmount(int amount, int limit) {
    // A negative limit counts as 0, which also keeps the upper bound from falling below the lower
    // one, as std::clamp requires. A limit of 70000 becomes 65535; with a limit of -1 any amount
    // becomes 0.
    const int bound = std::min(std::max(limit, 0), static_cast<int>(std::numeric_limits<std::uint16_t>::max()));
    return std::clamp(amount, 0, bound);
}

}  // namespace test_menu

bool CVirtualCoinSupplyTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle(kVirtualCoinTitle);
    SetCaption("SUPPLY");
    m_cursor = kValueRow;
    m_holdFrames = 0;
    // A negative answer from the service is taken as 0. The start value is kept to detect a change
    // on EXIT and to hand back if the operator declines it.
    m_value = m_startValue = std::max(ulm_orbcoin_query_extra(), 0);
    UpdateHelp();
    m_runner.Start(this, &CVirtualCoinSupplyTestMenuScene::StateFuncSelect);
    return true;
}

void CVirtualCoinSupplyTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    // The states read the keys of the frame before, as the base samples them after.
    m_runner.Update();
    CBaseTestMenuScene::OnUpdate(childReturned, result);
}

void CVirtualCoinSupplyTestMenuScene::UpdateHelp() {
    SetHelpLines(m_cursor == kValueRow ? kValueHelp : kActionHelp);
}

// A fresh press changes the amount by 1. A key kept down does nothing more until its 30th held
// frame, and from then on moves the amount by 5 each frame. The down key is tested first, so it
// wins when both directions are pressed together.
void CVirtualCoinSupplyTestMenuScene::ChangeValue() {
    using namespace TestMenuKey;
    constexpr std::uint32_t kUp = KEY_BT_D | KEY_SERVICE;
    if (TestMenuKeyTrigger & KEY_BT_C) {
        --m_value;
        m_holdFrames = 0;
    } else if (TestMenuKeyTrigger & kUp) {
        ++m_value;
        m_holdFrames = 0;
    } else if (TestMenuKeyHold & (KEY_BT_C | kUp)) {
        // The counter stops at the threshold, so the comparison below stays true for as long as
        // the key is held.
        m_holdFrames = std::min(m_holdFrames + 1, kFastHoldFrames);
        if (m_holdFrames == kFastHoldFrames)
            m_value += TestMenuKeyHold & KEY_BT_C ? -kFastStep : kFastStep;
    } else {
        m_holdFrames = 0;
    }
    // Runs on each call, even without a key, so the amount also comes down if the service's limit
    // has dropped.
    m_value = ClampSupplyAmount(m_value, ulm_orbcoin_query_supply_limit());
}

// Moving the cursor takes precedence over changing the value or executing a row. On the value row
// the execute key does nothing, as that branch goes to ChangeValue.
void CVirtualCoinSupplyTestMenuScene::StateFuncSelect() {
    using namespace TestMenuKey;
    const int before = m_cursor;
    if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) {
        m_cursor = (m_cursor + 1) % kSupplyRowCount;
    } else if (TestMenuKeyRepeat & KEY_BT_A) {
        // Adding the row count first avoids a negative remainder: from row 0, (0 + 4 - 1) % 4
        // gives 3, the last row.
        m_cursor = (m_cursor + kSupplyRowCount - 1) % kSupplyRowCount;
    } else if (m_cursor == kValueRow) {
        ChangeValue();
    } else if (IsExecuteTriggered()) {
        // CLEAR only zeroes the amount on the page; the service hears of it through SET AND EXIT
        // or a yes to the question. EXIT leaves at once if the amount equals the one at the start.
        if (m_cursor == kClearRow)
            m_value = 0;
        else if (m_cursor == kSetRow)
            m_runner.ChangeState(&CVirtualCoinSupplyTestMenuScene::StateFuncSupply);
        else if (m_value == m_startValue)
            Return();
        else
            m_runner.ChangeState(&CVirtualCoinSupplyTestMenuScene::StateFuncAskSet);
    }
    if (m_cursor != before)
        UpdateHelp();
}

void CVirtualCoinSupplyTestMenuScene::StateFuncSupply() {
    // The supply must be sent once only, while the state goes on running to keep its message on
    // screen.
    if (m_runner.IsFirstFrameOfState()) {
        // Clamped again because the limit is asked for anew and may differ from the one at the
        // last edit.
        ulm_orbcoin_supply_extra(ClampSupplyAmount(m_value, ulm_orbcoin_query_supply_limit()));
        zel_log_misc("test_menu", "supply: extra %d", ulm_orbcoin_query_extra());
    }
    if (m_runner.GetFramesInState() >= kMessageFrames)
        Return();
}

// Opens the question, waits for the prompt to close, then either moves on to the supply state or
// shows that nothing was modified before leaving.
void CVirtualCoinSupplyTestMenuScene::StateFuncAskSet() {
    using Step = AskStep;
    switch (m_runner.GetStep<Step>()) {
        case Step::Open:
            OpenPrompt("YOU HAVE NOT SET YET. SET CHANGES NOW?");
            m_runner.ChangeStep(Step::Wait);
            break;
        case Step::Wait:
            if (IsPromptOpen())
                break;
            if (IsYesChosen()) {
                m_runner.ChangeState(&CVirtualCoinSupplyTestMenuScene::StateFuncSupply);
            } else {
                // A refusal sends the starting amount to the service again; m_value keeps the
                // edited amount, which stays on display.
                ulm_orbcoin_supply_extra(m_startValue);
                m_runner.ChangeStep(Step::NoModification);
            }
            break;
        case Step::NoModification:
            if (m_runner.GetFramesInStep() >= kMessageFrames)
                Return();
            break;
    }
}

void CVirtualCoinSupplyTestMenuScene::OnDraw() {
    for (int row = 0; row < kSupplyRowCount; ++row) {
        FontManager::PrintEx(kListX, kSupplyRows[row].y,
                             row == m_cursor ? TestMenuColor::kCursor : TestMenuColor::kNormal,
                             FontManager::kDefaultFont, TextAlign::kLeft, "%s", kSupplyRows[row].label);
    }
    FontManager::PrintEx(kSupplyValueX, kSupplyRows[kValueRow].y, kYellow, FontManager::kDefaultFont, TextAlign::kRight,
                         "%5d", m_value);
    // The message depends on the runner's current state, so it needs no flag of its own and ends
    // with the state. Its line lies between the value row and CLEAR.
    if (m_runner.Is(&CVirtualCoinSupplyTestMenuScene::StateFuncSupply))
        FontManager::PrintEx(kListX, kSetMessageY, TestMenuColor::kCursor, FontManager::kOutlinedFont, TextAlign::kLeft,
                             "SET EXTRA Vorlix %5d ", m_value);
    if (m_runner.Is(&CVirtualCoinSupplyTestMenuScene::StateFuncAskSet) &&
        m_runner.GetStep<AskStep>() == AskStep::NoModification)
        DrawTestMenuMessage("NO MODIFICATION", TestMenuColor::kNormal);
    CBaseTestMenuScene::OnDraw();
}
