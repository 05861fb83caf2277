/*
 * Runs the top page of the test menu from one table of rows, whose flags decide which rows are
 * drawn and which the cursor may enter. A state runner first waits for an orbcoin abort to finish
 * and only then handles keys. In that second state the flags are refreshed before the keys are
 * read, so the key handler acts on a selectable row. Choosing a row either opens a child scene or,
 * for the mode rows, returns from the menu. The flags live in the file-level table and outlast the
 * scene, so OnAttach rebuilds them and a child's return does so again.
 */
#include "scene/test_menu/main_test_menu_scene.h"

#include <algorithm>

#include "framework/display_settings.h"
#include "framework/test_mode.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/virtual_coin_prices.h"
#include "gamedata/switches/event_params.h"
#include "host/ulm/orbcoin.h"
#include "host/ulm/system.h"
#include "io/input.h"
#include "network/reports/cabinet_status.h"
#include "platform/config.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "qzio/hub/switches.h"
#include "scene/test_menu/settings_required.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

// A hidden row takes no line on the screen, while a disabled one is still drawn but skipped by the
// cursor.
constexpr std::uint32_t kHidden = 1;
constexpr std::uint32_t kDisabled = 2;
constexpr std::int32_t kBlankTarget = static_cast<std::int32_t>(0x80000000u);
// IsSelectableRow tests only for kBlankTarget, so this spacer is kept from the cursor by its
// flags: UpdateItemFlags makes it either hidden or disabled, never 0.
constexpr std::int32_t kCampaignSpacerTarget = static_cast<std::int32_t>(0x80000001u);
// StateFuncSelect handles the three mode targets itself. The target of any other selectable row is
// cast to a SceneId, so it has to be a scene number.
constexpr std::int32_t kTournamentTarget = -6;
constexpr std::int32_t kEventTarget = -4;
constexpr std::int32_t kGameTarget = -5;
constexpr std::int32_t kEndTarget = -11;

struct MainMenuEntry {
    std::int32_t target;
    const char* label;
    std::uint32_t flags;
};

/// Rows that the flags address by their place.
enum Row : int {
    kPrinterRow = 7,
    kEcoRow = 9,
    kVirtualCoinRow = 13,
    kUpdateRow = 15,
    kQcRow = 18,
    kCampaignRow = 20,
    kPrizeConfirmRow = 21,
    kPrizeStockRow = 22,
    kCampaignSpacerRow = 23,
    kTournamentRow = 24,
    kEventRow = 25,
    kGameRow = 26,
};

// The order is tied to the Row values: inserting a row near the top without renumbering them would
// put flags on the wrong rows. The kEndTarget entry is found by OnAttach to count the rows, 27
// here, and is never drawn, so its null label is not used.
MainMenuEntry g_rows[] = {
    {47, "I/O CHECK", 0},
    {56, "SCREEN CHECK", 0},
    {57, "COLOR CHECK", 0},
    {58, "ROM CHECK", 0},
    {59, "IC CARD CHECK", 0},
    {76, "SOUND OPTIONS", 0},
    {77, "GAME OPTIONS", 0},
    {63, "PRINTER OPTIONS", 0},
    {66, "COIN OPTIONS", 0},
    {67, "ECOMODE OPTIONS", 0},
    {60, "NETWORK OPTIONS", 0},
    {64, "BOOKKEEPING", 0},
    {65, "CLOCK", 0},
    {68, "VIRTUAL COIN", 0},
    {84, "ALL FACTORY SETTINGS", 0},
    {78, "UPDATE SETTINGS", 0},
    {79, "SYSTEM INFORMATION", 0},
    {80, "SOFTWARE LICENSE INFORMATION", 0},
    {85, "QC MODE", 0},
    {kBlankTarget, "", 0},
    {83, "キャンペーン在庫確認"_sjis, 0},
    {81, "キャンペーン当選確認"_sjis, 0},
    {82, "キャンペーン在庫状況"_sjis, 0},
    {kCampaignSpacerTarget, "", 0},
    {kTournamentTarget, "TORNVALE MODE", 0},
    {kEventTarget, "EVENT MODE", 0},
    {kGameTarget, "GAME MODE", 0},
    {kEndTarget, nullptr, 0},
};

int g_attachCount = 0;
/// The other input that toggles the forced demo loop where the second coin slot is missing.
constexpr IO::Switch kFirstUnconnectedSwitch = static_cast<IO::Switch>(12);

// The hidden gesture that shows the QC row: hold the ten-key's 0 and 9, press TEST three times, then hold it.
constexpr int kGestureKeys[] = {0, 9};
constexpr int kGesturePresses = 3;
// The longest gap, in frames, between two presses of the gesture; the next constant is how long
// the final hold lasts.
constexpr std::uint32_t kGesturePressFrames = 30;
constexpr std::uint32_t kGestureHoldFrames = 120;

constexpr std::uint32_t kBlinkFrames = 40;
constexpr int kNoticeX = 64;
constexpr int kUpdateNoticeX = 300;
constexpr QZ2D::ColorF kForceDemoLoopColor{1, 0.5f, 0.5f, 1};
constexpr int kProgressX = 100;
constexpr int kProgressY = 850;
constexpr int kBarX = 130;
constexpr int kBarY = 880;
constexpr int kBarWidth = 800;
constexpr int kBarHeight = 20;
// A full bar of 800 pixels stands for 100 percent, so this is pixels for each percent.
constexpr float kProgressPerPixel = 8;
// Printed with one decimal, 99.94 gives 99.9, whereas 99.97 would round up to 100.0 before the
// update is complete.
constexpr float kShownProgressCap = 99.94f;
// A marker above any real percentage. DrawProgress compares with it exactly, which works because
// UpdateModeItems assigns this same constant.
constexpr float kProgressComplete = 101;
constexpr int kProgressPriority = 30;
constexpr int kFramePriority = 31;
constexpr int kProgressBoxes = 1024;

bool IsSelectableRow(const MainMenuEntry& row) {
    return row.target != kBlankTarget && !(row.flags & (kHidden | kDisabled));
}

// Replaces all flags of the row. A caller that wants to add a flag to those already set has to use
// |= on the table instead, as UpdateItemFlags does for the mode rows.
void SetFlags(int row, std::uint32_t flags) {
    g_rows[row].flags = flags;
}

bool IsStandAlonePermitted() {
    const CApplicationConfig& config = GetApplicationConfig();
    return config.IsSet("build_config/STAND_ALONE_PERMITTED") || config.IsSet("debug_env/STAND_ALONE_PERMITTED");
}

// Takes back one new play if a play start is still recorded when the menu opens. Clearing
// playStart afterwards keeps the same play from being subtracted again at the next attach.
void FixUpStartedPlay() {
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    // The check for a count above zero keeps the subtraction from taking the total below zero.
    if (settings.book.playStart != 0 && settings.book.totals.newPlays > 0)
        --settings.book.totals.newPlays;
    settings.book.playStart = 0;
    settings.SaveBookkeeping();
}

bool HasPriceOver500() {
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    return HasCreditPriceOver500(settings.coin) || HasScheduledPriceOver500(settings.virtualCoin, settings.coin);
}

}  // namespace

bool CMainTestMenuScene::OnAttach(const framework::SceneValue& param) {
    DebugDumpPrintf("CMainTestMenuScene::OnAttach %d", g_attachCount);
    CrashReportPrintf("CMainTestMenuScene::OnAttach %d", g_attachCount);
    ++g_attachCount;
    CBaseTestMenuScene::OnAttach(param);
    framework::GetDisplaySettings().clearColor = framework::DisplaySettings::kDefaultClearColor;
    // The menu opens in the abort state, so keys choose nothing until the abort has reported Done.
    m_runner.Start(this, &CMainTestMenuScene::StateFuncAbortOrbcoin);
    // The cursor, the row count and m_showQcRow must be set before UpdateItemFlags, which looks up
    // the cursor's row, may call MoveCursor and shows or hides the QC row.
    m_cursor = 0;
    m_rowCount = static_cast<int>(std::ranges::find(g_rows, kEndTarget, &MainMenuEntry::target) - g_rows);
    SetHelpLines(kActionHelp);
    framework::GetTestModeState().switchEnabled = false;
    FixUpStartedPlay();
    // The mode falls back to Normal on entry; only leaving through the tournament or event row
    // changes it here, and GAME MODE keeps what is set.
    gamedata::GameData<CCabinetSettingGameData>().game.operationMode = gamedata::OperationMode::Normal;
    m_showQcRow = IsQcMode();
    m_gestureStep = 0;
    m_gestureFrames = 0;
    m_progress = -1;
    UpdateItemFlags(true);
    m_progressBar.Create(kProgressPriority, kProgressBoxes);
    m_progressFrame.Create(kFramePriority, kProgressBoxes);
    m_forceDemoLoop = false;
    ulm_orb3_download_unlimit(true);
    return true;
}

void CMainTestMenuScene::OnDetach() {
    // The attract demo's music picker then offers every chart, the closed ones too.
    if (auto* musics = gamedata::FindGameData<CMusicInfoGameData>())
        musics->SetOperatorFlag(m_forceDemoLoop);
    // Balances the call in OnAttach, so the unlimited download does not stay on after the menu is
    // left.
    ulm_orb3_download_unlimit(false);
    m_progressBar.Destroy();
    m_progressFrame.Destroy();
    CBaseTestMenuScene::OnDetach();
    CrashReportPrintf("CMainTestMenuScene::OnDetach");
}

void CMainTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    ReportCabinetStatus();
    if (IO::IsSwitchTriggered(IO::Switch::SecondCoin) || IO::IsSwitchTriggered(kFirstUnconnectedSwitch))
        m_forceDemoLoop = !m_forceDemoLoop;
    if (childReturned) {
        // Drops the key press that may have closed the child page; otherwise StateFuncSelect,
        // which runs later in this same update, could take it as a choice and open the row again.
        TestMenuKeyTrigger = 0;
        SetTitle("MAIN MENU");
        SetHelpLines(kActionHelp);
        framework::GetTestModeState().switchEnabled = false;
        // The child may have changed settings that the row flags depend on, such as free play for
        // the event row, so the full rebuild runs again.
        UpdateItemFlags(true);
    }
    UpdateQcGesture();
    m_runner.Update();
}

// Requests the abort once, on the state's first frame, then polls every frame until the host
// reports Done.
void CMainTestMenuScene::StateFuncAbortOrbcoin() {
    if (m_runner.IsFirstFrameOfState())
        ulm_orbcoin_abort();
    if (ulm_orbcoin_query_abort_status() == UlmOrbcoinResult::Done)
        m_runner.ChangeState(&CMainTestMenuScene::StateFuncSelect);
}

void CMainTestMenuScene::StateFuncSelect() {
    using namespace TestMenuKey;
    // Done before the keys are read, because a row may have become hidden or disabled since the
    // last frame and must not be chosen.
    UpdateItemFlags(false);
    if (TestMenuKeyTrigger & (KEY_START | KEY_SERVICE)) {
        const std::int32_t target = g_rows[m_cursor].target;
        auto& game = gamedata::GameData<CCabinetSettingGameData>().game;
        if (target == kTournamentTarget || target == kEventTarget || target == kGameTarget) {
            game.operationMode = target == kTournamentTarget ? gamedata::OperationMode::Tournament
                                 : target == kEventTarget    ? gamedata::OperationMode::Event
                                                             : game.operationMode;
            Return();
            return;
        }
        // The progress display is hidden and the unlimited download stopped while a child page is
        // open. The last branch below turns both on again in the first frame without a key.
        SetProgressVisible(false);
        ulm_orb3_download_unlimit(false);
        ChangeChild(static_cast<framework::SceneId>(target));
    } else if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) {
        MoveCursor(1);
    } else if (TestMenuKeyRepeat & KEY_BT_A) {
        MoveCursor(-1);
    } else {
        SetProgressVisible(true);
        ulm_orb3_download_unlimit(true);
    }
}

// Steps in the given direction, wrapping at both ends, until it meets a selectable row. If there
// is none, the cursor stays where it is.
void CMainTestMenuScene::MoveCursor(int direction) {
    int next = m_cursor;
    for (int tries = 0; tries < m_rowCount; ++tries) {
        // Adding m_rowCount keeps the left side from going negative: with 27 rows, moving up from
        // row 0 gives (0 - 1 + 27) % 27 = 26.
        next = (next + direction + m_rowCount) % m_rowCount;
        if (IsSelectableRow(g_rows[next])) {
            m_cursor = next;
            return;
        }
    }
}

// With rebuild set, it also works out the flags that depend on configuration, region, event
// switches and free play. The rest is cheap enough to follow every frame: the QC row, the mode
// rows and the update row.
void CMainTestMenuScene::UpdateItemFlags(bool rebuild) {
    if (rebuild) {
        const CApplicationConfig& config = GetApplicationConfig();
        const bool printerOff = config.IsSet("DisablePrinter") || config.IsSet("debug_env/DISABLE_PRINTER");
        // debug_env/ENABLE_PRINTER wins over both settings that turn the printer off.
        SetFlags(kPrinterRow, printerOff && !config.IsSet("debug_env/ENABLE_PRINTER") ? kHidden : 0);
        const std::uint32_t japanOnly = platform::IsJapanRegion() ? 0 : kHidden;
        SetFlags(kEcoRow, japanOnly);
        SetFlags(kVirtualCoinRow, japanOnly);
        SetFlags(kEventRow, gamedata::GameData<CCabinetSettingGameData>().coin.freePlay ? 0 : kDisabled);
        SetFlags(kTournamentRow, IsEventEnabled(EventSwitchId::CROSSCUP_MODE) ? 0 : kHidden);
        const bool goods = IsEventEnabled(EventSwitchId::FACTORY);
        // The prize campaign's pages, while the service announces one.
        const bool prizes = !gamedata::GameData<CCommonGameData>().campaignStock.empty();
        SetFlags(kCampaignRow, goods ? 0 : kHidden);
        SetFlags(kPrizeConfirmRow, prizes ? 0 : kHidden);
        SetFlags(kPrizeStockRow, prizes ? 0 : kHidden);
        // Disabled rather than 0 when shown, so the spacer leaves an empty line that the cursor
        // passes over.
        SetFlags(kCampaignSpacerRow, goods || prizes ? kDisabled : kHidden);
    }
    SetFlags(kQcRow, m_showQcRow ? 0 : kHidden);
    UpdateModeItems();
    const bool updateRequired = GetSettingsUpdateParts() != 0;
    SetFlags(kUpdateRow, updateRequired ? 0 : kHidden);
    if (updateRequired) {
        // This must come after UpdateModeItems, which overwrites the flags of the game row and
        // would clear kDisabled again.
        for (const int row : {kTournamentRow, kEventRow, kGameRow})
            g_rows[row].flags |= kDisabled;
    }
    // The cursor's own row may just have become unselectable, for example when the gesture hides
    // the QC row under it; the cursor then moves down to the next selectable row.
    if (!IsSelectableRow(g_rows[m_cursor]))
        MoveCursor(1);
}

void CMainTestMenuScene::UpdateModeItems() {
    if (ulm_get_pp_application_status()) {
        const UlmUpdateStatus status = ulm_orb3_get_online_update_status();
        // With state None the last progress is kept, so m_progress stays at -1 until an update is
        // first reported.
        if (status.state != UlmUpdateState::None)
            m_progress = status.state == UlmUpdateState::Complete ? kProgressComplete : status.percent;
    }
    // A missing calibration or virtual coin setting blocks the mode rows, unless stand-alone play
    // is permitted or the demo loop is forced.
    if ((IsCalibrationRequired() || IsVirtualCoinSettingRequired()) && !IsStandAlonePermitted() && !m_forceDemoLoop) {
        SetFlags(kGameRow, kDisabled);
        SetFlags(kEventRow, kDisabled);
        SetFlags(kTournamentRow, kHidden);
    } else {
        // Only the game row is released here. The event and tournament rows keep the flags of the
        // last rebuild, since their own conditions are read there.
        SetFlags(kGameRow, 0);
    }
}

// Steps 0 to 2 count TEST presses and step 3 waits for the long hold, all while both keys stay
// down. The frame counter restarts at each press: a second press 20 frames after the first counts,
// but after 31 frames the step is back at 0 and that press becomes the first of a new try.
void CMainTestMenuScene::UpdateQcGesture() {
    SetFlags(kQcRow, m_showQcRow ? 0 : kHidden);
    const bool keysHeld = std::ranges::all_of(kGestureKeys, IOUtility::IsTenKeyDown);
    if (!keysHeld) {
        m_gestureStep = 0;
        return;
    }
    ++m_gestureFrames;
    if (m_gestureStep < kGesturePresses) {
        if (m_gestureStep > 0 && m_gestureFrames > kGesturePressFrames)
            m_gestureStep = 0;
        if (IOUtility::IsTriggered(IOUtility::Switch::Test)) {
            ++m_gestureStep;
            m_gestureFrames = 0;
        }
    } else if (!IOUtility::IsHeld(IOUtility::Switch::Test)) {
        m_gestureStep = 0;
    } else if (m_gestureFrames >= kGestureHoldFrames) {
        // Step 0 needs a new press to advance, so keeping TEST held does not toggle the row a
        // second time.
        m_showQcRow = !m_showQcRow;
        m_gestureStep = 0;
    }
}

void CMainTestMenuScene::SetProgressVisible(bool visible) {
    m_progressBar.SetVisible(visible);
    m_progressFrame.SetVisible(visible);
}

void CMainTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    int line = 0;
    for (int row = 0; row < m_rowCount; ++row) {
        const MainMenuEntry& entry = g_rows[row];
        if (entry.flags & kHidden)
            continue;
        // The line number advances only for rows that are drawn, so the rows below a hidden one
        // move up.
        const int y = kListY + kLineHeight * line++;
        const QZ2D::ColorF& color = entry.flags & kDisabled ? TestMenuColor::kDisabled
                                    : row == m_cursor       ? TestMenuColor::kCursor
                                                            : TestMenuColor::kNormal;
        FontManager::PrintEx(kListX, y, color, TestMenuFontOf(entry.label), TextAlign::kLeft, "%s", entry.label);
        DrawNotices(row, y);
    }
    if (platform::IsJapanRegion() && HasPriceOver500()) {
        FontManager::PrintEx(kCentreX, kListY + kLineHeight * line, TestMenuColor::kCursor, FontManager::kGrowingFont,
                             TextAlign::kCenter, "%s", "500円を超える価格設定があります"_sjis);
    }
    if (m_forceDemoLoop)
        FontManager::PrintEx(kListX, kListY + kLineHeight * (m_rowCount + 1), kForceDemoLoopColor,
                             FontManager::kDefaultFont, TextAlign::kLeft, "[FORCE_DEMO_LOOP]");
    DrawProgress();
}

void CMainTestMenuScene::DrawNotices(int row, int y) const {
    // Notices blink: shown for frames 0 to 39 of the state, hidden for 40 to 79, and so on.
    if ((m_runner.GetFramesInState() / kBlinkFrames) % 2 != 0)
        return;
    const bool japan = platform::IsJapanRegion();
    const char* const pleaseSet = PleaseSetMarker();
    const auto print = [y](int x, const char* text) {
        FontManager::PrintEx(x, y, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft, "%s", text);
    };
    // Needs no condition of its own, because OnDraw skips hidden rows and this one is visible only
    // while an update of the settings is required.
    if (row == kUpdateRow)
        print(kUpdateNoticeX,
              japan ? " <<-- UPDATE SETTINGSを実行してください。"_sjis : " <<-- PLEASE EXECUTE UPDATE SETTINGS");
    else if (row == kVirtualCoinRow && IsVirtualCoinSettingRequired())
        print(kNoticeX, pleaseSet);
    else if (row == 0 && IsCalibrationRequired())
        print(kNoticeX, pleaseSet);
}

void CMainTestMenuScene::DrawProgress() {
    if (m_progress < 0)
        return;
    const bool japan = platform::IsJapanRegion();
    const int font = japan ? FontManager::kGrowingFont : FontManager::kDefaultFont;
    m_progressBar.Clear();
    m_progressFrame.Clear();
    if (m_progress == kProgressComplete) {
        FontManager::PrintEx(kProgressX, kProgressY, TestMenuColor::kNormal, font, TextAlign::kLeft,
                             japan ? "%6.1f%%  オンラインアップデートの準備が整いました。再起動して下さい。"_sjis
                                   : "%6.1f%%  ONLINE UPDATE is complete. Please reboot.",
                             100.0);
        m_progressBar.AddBox(kBarX + 1, kBarY + 1, kBarWidth - 1, kBarHeight - 1, TestMenuColor::kDefault);
    } else {
        FontManager::PrintEx(
            kProgressX, kProgressY, TestMenuColor::kNormal, font, TextAlign::kLeft,
            japan ? "%6.1f%%  オンラインアップデート準備中"_sjis : "%6.1f%%  ONLINE UPDATE now download.",
            static_cast<double>(std::min(m_progress, kShownProgressCap)));
        // The bar is drawn inside the frame: 50 percent gives 8 * 50 - 1 = 399 pixels. Near zero
        // the result is 0 or less, and no box is added.
        const int width = static_cast<int>(kProgressPerPixel * m_progress) - 1;
        if (width > 0)
            m_progressBar.AddBox(kBarX + 1, kBarY + 1, width, kBarHeight - 1, TestMenuColor::kDisabled);
    }
    m_progressFrame.AddBox(kBarX, kBarY, kBarWidth, kBarHeight, TestMenuColor::kNormal);
    m_progressBar.Commit();
    m_progressFrame.Commit();
}
