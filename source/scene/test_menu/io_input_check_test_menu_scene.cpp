/*
 * Draws the live state of each input in a table: ON or OFF for switches, keys and the coin mech, a
 * number and a gauge for knobs. kRows drives OnDraw, where a row's source decides how its id is
 * read. OnUpdate advances the gauges and handles exit and clear. OnDraw changes state too: it
 * counts down the coin display and latches m_extended, which reveals the extra rows, so both
 * depend on how often the page is drawn.
 */
#include "scene/test_menu/io_input_check_test_menu_scene.h"

#include "io/coins.h"
#include "io/input.h"
#include "platform/config.h"
#include "qz2d/font/font_manager.h"
#include "qzio/hub/switches.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using IOUtility::Switch;

constexpr const char* kHelp[] = {"START BUTTON = CLEAR", "HOLD DOWN FX-L + FX-R = EXIT",
                                 "HOLD DOWN TEST + SERVICE = EXIT", nullptr};
constexpr int kRegions = 32;
// Draws for which COIN MECH reads ON after the switch was last seen held, so that a short pulse
// can be read.
constexpr std::uint32_t kCoinHoldFrames = 30;
constexpr int kValueX = 600;
constexpr int kGaugeX = 660;
constexpr int kGaugeWidth = 200;
constexpr int kGaugeHeight = 14;
constexpr int kOkX = 872;
constexpr QZ2D::Priority kGaugePriority = 30;
constexpr QZ2D::ColorF kExtendedColor{1, 0.25f, 0.5f, 1};

enum class Source { Switch, TenKey, Coin, Gauge };
struct InputRow {
    const char* label;
    Source source;
    // Its meaning follows the source: a Switch value, a ten-key number or an index into m_gauges.
    // The coin row's id is not read.
    int id;
};
// These three are indexes into kRows, not ids, and must move with the table: row 13 is 10KEY 00,
// row 23 is 10KEY 9 and row 24 is RECORDER.
constexpr int kFirstTenKeyRow = 13;
constexpr int kLastTenKeyRow = 23;
constexpr int kFirstExtendedRow = 24;
// Switch ids 12 to 15, the same four that the EX BUTTON rows use.
constexpr int kFirstExtraButton = 12;
constexpr int kExtraButtons = 4;
constexpr int kDoubleZeroKey = 10;
constexpr int kVoidKey = 11;

constexpr InputRow kRows[] = {
    {"TEST", Source::Switch, 0},           {"SERVICE", Source::Switch, 1},
    {"START BUTTON", Source::Switch, 3},   {"A BUTTON", Source::Switch, 4},
    {"B BUTTON", Source::Switch, 5},       {"C BUTTON", Source::Switch, 6},
    {"D BUTTON", Source::Switch, 7},       {"FX L BUTTON", Source::Switch, 8},
    {"FX R BUTTON", Source::Switch, 9},    {"COIN MECH", Source::Coin, 2},
    {"ANALOG VOLUME L", Source::Gauge, 0}, {"ANALOG VOLUME R", Source::Gauge, 1},
    {"HEADPHONE", Source::Switch, 10},     {"10KEY 00", Source::TenKey, kDoubleZeroKey},
    {"10KEY 0", Source::TenKey, 0},        {"10KEY 1", Source::TenKey, 1},
    {"10KEY 2", Source::TenKey, 2},        {"10KEY 3", Source::TenKey, 3},
    {"10KEY 4", Source::TenKey, 4},        {"10KEY 5", Source::TenKey, 5},
    {"10KEY 6", Source::TenKey, 6},        {"10KEY 7", Source::TenKey, 7},
    {"10KEY 8", Source::TenKey, 8},        {"10KEY 9", Source::TenKey, 9},
    {"RECORDER", Source::Switch, 11},      {"EX BUTTON 1", Source::Switch, 12},
    {"EX BUTTON 2", Source::Switch, 13},   {"EX BUTTON 3", Source::Switch, 14},
    {"EX BUTTON 4", Source::Switch, 15},   {"EX ANALOG 1", Source::Gauge, 2},
    {"EX ANALOG 2", Source::Gauge, 3},     {"10KEY VOID", Source::TenKey, kVoidKey},
};

bool IsHeld(int id) {
    return IOUtility::IsHeld(static_cast<Switch>(id));
}

}  // namespace

bool CIOInputCheckTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("I/O CHECK");
    SetCaption("INPUT CHECK");
    SetHelpLines(kHelp);
    m_coinFrames = 0;
    m_extended = false;
    // Held for as long as the page is attached; OnDetach sets it back to false.
    IOUtility::SetCoinBlocker(true);
    // Position and size are zero here because OnDraw places and sizes a gauge just before drawing
    // it.
    for (int k = 0; k < static_cast<int>(m_gauges.size()); ++k)
        m_gauges[k].Create(k, 0, 0, 0, 0, kGaugePriority, kRegions);
    return true;
}

void CIOInputCheckTestMenuScene::OnDetach() {
    for (CAnalogVolumeRegionPass& gauge : m_gauges)
        gauge.Release();
    IOUtility::SetCoinBlocker(false);
    CBaseTestMenuScene::OnDetach();
}

void CIOInputCheckTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    for (CAnalogVolumeRegionPass& gauge : m_gauges)
        gauge.Update();
    // Ids 0 and 1 are TEST and SERVICE. Leaving comes first and returns, so a START press in the
    // same update does not clear the gauges.
    if ((IsHeld(0) && IsHeld(1)) || IOUtility::IsBothFxHeld()) {
        Return();
        return;
    }
    if (IO::IsSwitchTriggered(Switch::Start)) {
        for (CAnalogVolumeRegionPass& gauge : m_gauges)
            gauge.Reset();
    }
}

void CIOInputCheckTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    // Only ever turned on here: one press of an extra button, such as id 13 for EX BUTTON 2, keeps
    // the extra rows visible after its release, until the next OnAttach.
    for (int i = 0; i < kExtraButtons; ++i)
        m_extended |= IsHeld(kFirstExtraButton + i);
    // Reloaded in each draw that finds the switch held. A pulse seen by one draw sets 30 and reads
    // ON for 30 draws, that one included.
    if (IsHeld(static_cast<int>(Switch::Coin)))
        m_coinFrames = kCoinHoldFrames;
    // Read before the decrement, so the draw that takes the count from 1 to 0 still shows ON.
    const bool coinOn = m_coinFrames > 0;
    if (coinOn)
        --m_coinFrames;
    // Gauges 2 and 3 belong to the EX ANALOG rows and are active only while those rows are shown.
    m_gauges[2].SetActive(m_extended);
    m_gauges[3].SetActive(m_extended);
    const bool wlk = IsAppModeWLK();
    for (int row = 0; row < static_cast<int>(std::size(kRows)); ++row) {
        if (row >= kFirstExtendedRow && !m_extended)
            continue;
        // 10KEY VOID is row 31, outside this range, and so depends on the extended test alone.
        if (row >= kFirstTenKeyRow && row <= kLastTenKeyRow && wlk && !m_extended)
            continue;
        const InputRow& input = kRows[row];
        // Hidden rows are always the last ones, so taking y from the table index leaves no gap:
        // unextended, the WLK shows rows 0 to 12 and other modes rows 0 to 23.
        const int y = kListY + kLineHeight * row;
        FontManager::PrintEx(kListX, y, row >= kFirstExtendedRow ? kExtendedColor : TestMenuColor::kNormal,
                             FontManager::kDefaultFont, TextAlign::kLeft, "%s", input.label);
        if (input.source == Source::Gauge) {
            CAnalogVolumeRegionPass& gauge = m_gauges[input.id];
            FontManager::PrintEx(kValueX, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, "%u",
                                 gauge.GetValue());
            gauge.SetPosition(kGaugeX, y + 1);
            gauge.Resize(kGaugeWidth, kGaugeHeight);
            gauge.Draw();
            if (gauge.IsAllPassed())
                FontManager::PrintEx(kOkX, y, TestMenuColor::kDefault, FontManager::kDefaultFont, TextAlign::kLeft,
                                     "OK");
            continue;
        }
        // The coin row uses the stretched state worked out above instead of reading its switch
        // directly.
        const bool on = input.source == Source::Coin     ? coinOn
                        : input.source == Source::TenKey ? IO::IsTenKeyHeld(input.id)
                                                         : IsHeld(input.id);
        FontManager::PrintEx(kValueX, y, on ? TestMenuColor::kCursor : TestMenuColor::kNormal,
                             FontManager::kDefaultFont, TextAlign::kLeft, "%s", on ? "ON" : "OFF");
    }
}
