#include "scene/test_menu/virtual_coin_menu_scenes.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/orbcoin.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "scene/test_menu/settings_required.h"
#include "scene/test_menu/virtual_coin_page_parts.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

constexpr framework::SceneId kNoScene = static_cast<framework::SceneId>(0x7fffffff);

struct MainRow {
    framework::SceneId scene;
    const char* label;
    bool needsService;
    int y;
};
constexpr MainRow kMainRows[] = {
    {framework::SceneId::VirtualCoinSettingTestMenu, "OPERATION SETTINGS", false, 196},
    {framework::SceneId::VirtualCoinSupplyTestMenu, "SUPPLY", true, 220},
    {framework::SceneId::VirtualCoinIncomeLogTestMenu, "INCOME LOG", true, 244},
    {framework::SceneId::VirtualCoinPlayerLogTestMenu, "PLAYER'S LOG", true, 268},
    {kNoScene, "EXIT", false, 316},
};
constexpr int kMainRowCount = std::ssize(kMainRows);

struct SettingRow {
    framework::SceneId scene;
    const char* label;
    int parameter;
    int y;
};
constexpr int kTaxAttention = 0;
constexpr SettingRow kSettingRows[] = {
    {framework::SceneId::VirtualCoinTaxRateTestMenu, "TAX RATE SETTING", 3, 100},
    {framework::SceneId::VirtualCoinPriceTestMenu, "PATTERN 1", 0, 148},
    {framework::SceneId::VirtualCoinPriceTestMenu, "PATTERN 2", 1, 172},
    {framework::SceneId::VirtualCoinPriceTestMenu, "PATTERN 3", 2, 196},
    {framework::SceneId::VirtualCoinScheduleTestMenu, "SCHEDULE", 3, 244},
    {kNoScene, "EXIT", 3, 292},
};
constexpr int kSettingRowCount = std::ssize(kSettingRows);

constexpr int kStatusX = 205;
constexpr int kStatusY = 100;
constexpr int kFreePlayY = 124;
constexpr int kMainWarningY = 364;
constexpr int kSettingWarningY = 340;

bool IsServiceAvailable() {
    return ulm_orbcoin_get_status() == UlmOrbcoinStatus::Usable;
}

bool IsAnyPriceOver500() {
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    return platform::IsJapanRegion() && HasScheduledPriceOver500(settings.virtualCoin, settings.coin);
}

void PrintLabel(int y, const QZ2D::ColorF& color, const char* label) {
    FontManager::PrintEx(kListX, y, color, FontManager::kDefaultFont, TextAlign::kLeft, "%s", label);
}

}  // namespace

bool CVirtualCoinMainTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTexts();
    m_cursor = 0;
    m_runner.Start(this, &CVirtualCoinMainTestMenuScene::StateFuncSelect);
    return true;
}

void CVirtualCoinMainTestMenuScene::SetTexts() {
    SetTitle(kVirtualCoinTitle);
    SetCaption(nullptr);
    SetHelpLines(kActionHelp);
}

void CVirtualCoinMainTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    if (childReturned) {
        TestMenuKeyTrigger = 0;
        if (m_cursor < 0 || m_cursor >= kMainRowCount || (kMainRows[m_cursor].needsService && !IsServiceAvailable()))
            m_cursor = 0;
        SetTexts();
    }
    m_runner.Update();
}

void CVirtualCoinMainTestMenuScene::MoveCursor(int direction) {
    do {
        m_cursor = (m_cursor + direction + kMainRowCount) % kMainRowCount;
    } while (kMainRows[m_cursor].needsService && !IsServiceAvailable());
}

void CVirtualCoinMainTestMenuScene::StateFuncSelect() {
    using namespace TestMenuKey;
    if (IsExecuteTriggered()) {
        if (kMainRows[m_cursor].scene == kNoScene)
            m_runner.ChangeState(&CVirtualCoinMainTestMenuScene::StateFuncExit);
        else
            ChangeChild(kMainRows[m_cursor].scene);
    } else if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) {
        MoveCursor(1);
    } else if (TestMenuKeyRepeat & KEY_BT_A) {
        MoveCursor(-1);
    }
}

void CVirtualCoinMainTestMenuScene::StateFuncExit() {
    if (m_runner.IsFirstFrameOfState())
        ulm_orbcoin_abort();
    if (ulm_orbcoin_query_abort_status() == UlmOrbcoinResult::Done)
        Return();
}

void CVirtualCoinMainTestMenuScene::OnDraw() {
    const bool available = IsServiceAvailable();
    FontManager::PrintEx(kListX, kStatusY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                         "STATUS");
    FontManager::PrintEx(kStatusX, kStatusY, available ? TestMenuColor::kDefault : TestMenuColor::kCursor,
                         FontManager::kDefaultFont, TextAlign::kLeft, "%s", available ? "AVAILABLE" : "NOTAVAILABLE");
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    if (!available && (settings.game.operationMode != gamedata::OperationMode::Normal || settings.coin.freePlay))
        FontManager::PrintEx(kListX, kFreePlayY, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft,
                             "%s", "FREE PLAYがONです"_sjis);
    for (int row = 0; row < kMainRowCount; ++row) {
        const MainRow& entry = kMainRows[row];
        PrintLabel(entry.y,
                   row == m_cursor                    ? TestMenuColor::kCursor
                   : entry.needsService && !available ? TestMenuColor::kDisabled
                                                      : TestMenuColor::kNormal,
                   entry.label);
    }
    if (m_runner.Is(&CVirtualCoinMainTestMenuScene::StateFuncSelect) && IsVirtualCoinSettingRequired())
        DrawAttentionMarker(kMainRows[0].y, m_runner.GetFramesInState());
    if (IsAnyPriceOver500())
        DrawPriceOver500Warning(kMainWarningY);
    CBaseTestMenuScene::OnDraw();
}

bool CVirtualCoinSettingTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTexts();
    m_cursor = 0;
    m_runner.Start(this, &CVirtualCoinSettingTestMenuScene::StateFuncSelect);
    return true;
}

void CVirtualCoinSettingTestMenuScene::SetTexts() {
    SetTitle(kVirtualCoinTitle);
    SetCaption(kOperationSettings);
    SetHelpLines(kActionHelp);
}

void CVirtualCoinSettingTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    if (childReturned) {
        TestMenuKeyTrigger = 0;
        if (m_cursor >= kSettingRowCount)
            m_cursor = 0;
        SetTexts();
    }
    m_runner.Update();
}

void CVirtualCoinSettingTestMenuScene::StateFuncSelect() {
    using namespace TestMenuKey;
    if (IsExecuteTriggered()) {
        const SettingRow& row = kSettingRows[m_cursor];
        if (row.scene == kNoScene)
            Return();
        else
            ChangeChild(row.scene, row.parameter);
    } else if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) {
        m_cursor = (m_cursor + 1) % kSettingRowCount;
    } else if (TestMenuKeyRepeat & KEY_BT_A) {
        m_cursor = (m_cursor + kSettingRowCount - 1) % kSettingRowCount;
    }
}

void CVirtualCoinSettingTestMenuScene::OnDraw() {
    const std::array<bool, 4>& attention = VirtualCoinAttentionFlags();
    for (int row = 0; row < kSettingRowCount; ++row) {
        const SettingRow& entry = kSettingRows[row];
        PrintLabel(entry.y, row == m_cursor ? TestMenuColor::kCursor : TestMenuColor::kNormal, entry.label);
        const bool pattern = entry.scene == framework::SceneId::VirtualCoinPriceTestMenu;
        const bool owed = entry.scene == framework::SceneId::VirtualCoinTaxRateTestMenu ? attention[kTaxAttention]
                          : pattern                                                     ? attention[1 + entry.parameter]
                                                                                        : false;
        if (owed)
            DrawAttentionMarker(entry.y, m_runner.GetFramesInState());
    }
    if (IsAnyPriceOver500())
        DrawPriceOver500Warning(kSettingWarningY);
    CBaseTestMenuScene::OnDraw();
}
