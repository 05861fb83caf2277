/*
 * Lights the cabinet's lamps and LED groups and prints the state each one is given. BuildLampItems
 * makes an item per lamp, whose options hold callbacks that send a state. LampCursor turns the
 * cursor and the frames since it moved into one option index per item, kept in m_chosen. OnUpdate
 * applies those options each time, and OnDraw prints their texts from the same indexes. The card
 * reader's LED updater is disabled while the page is attached and enabled again on leaving.
 */
#include "scene/test_menu/io_lamp_check_test_menu_scene.h"

#include <cmath>

#include "io/lamps.h"
#include "io/led/reader_led.h"
#include "io/led/tape.h"
#include "io/led/zones.h"
#include "platform/config.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/text/font_ex.h"
#include "qzio/api/arcade_common.h"
#include "qzio/hub/device_hub.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using IOUtility::Led::Color;

constexpr Color kOff{0, 0, 0, 0};
struct ColorChoice {
    const char* text;
    Color color;
};
// OFF must stay first, because LampCursor treats option 0 as off and lights option 1 for ALL,
// which is WHITE here and ON for a plain lamp.
constexpr ColorChoice kColorChoices[] = {{"[c:777]OFF", kOff},
                                         {"[ds:1][dsc:ccc][c:fff]WHITE", {1, 1, 1, 1}},
                                         {"[ds:1][dsc:ccc][c:f00]RED", {1, 0, 0, 1}},
                                         {"[ds:1][dsc:ccc][c:0f0]GREEN", {0, 1, 0, 1}},
                                         {"[ds:1][dsc:ccc][c:00f]BLUE", {0, 0, 1, 1}}};
constexpr const char* kOffText = "[c:777]OFF";
constexpr const char* kOnText = "[ds:1][dsc:ccc][c:ff7]ON";

constexpr const char* kButtonNames[] = {"START BUTTON", "BT A BUTTON", "BT B BUTTON", "BT C BUTTON",
                                        "BT D BUTTON",  "FX L BUTTON", "FX R BUTTON"};
struct ChannelName {
    const char* name;
    std::uint32_t channel;
};
// The order here is the order on the page and in AUTO, not that of the channel numbers: CONTROL
// PANEL is channel 5 but comes after channel 7.
constexpr ChannelName kWlkChannels[] = {
    {"TITLE", 0},
    {"UPPER LEFT SPEAKER", 1},
    {"UPPER RIGHT SPEAKER", 2},
    {"LEFT  WING", 3},
    {"RIGHT WING", 4},
    {"LOWER LEFT SPEAKER", 6},
    {"LOWER RIGHT SPEAKER", 7},
    {"CONTROL PANEL", 5},
    {"WOOFER", 8},
    {"V UNIT", 9},
};
// The place in this array is the zone number that is sent, so reordering the names would light the
// wrong zones. The same holds for kPopLamps and kButtonNames with their lamp numbers.
constexpr const char* kQxrZones[] = {"WING UP", "WING LOW", "WOOFER", "CONTROLLER"};
constexpr const char* kPopLamps[] = {"POP", "TITLE LEFT", "TITLE RIGHT"};

constexpr int kAllY = 124;
constexpr int kAutoY = 148;
constexpr int kItemY = 196;
constexpr int kOptionX = 420;
constexpr QZ2D::Priority kTextPriority = 30;
constexpr float kByte = 255;

LampItem ColorItem(const char* name, const std::function<void(const Color&)>& send) {
    LampItem item{name, {}};
    // Each callback keeps its own copy of send and of the colour, since the options outlive this
    // call.
    for (const ColorChoice& choice : kColorChoices)
        item.options.push_back({choice.text, [send, color = choice.color] { send(color); }});
    return item;
}

LampItem OnOffItem(const char* name, const std::function<void(bool)>& send) {
    return {name, {{kOffText, [send] { send(false); }}, {kOnText, [send] { send(true); }}}};
}

void AddButtonLamps(std::vector<LampItem>& items) {
    for (std::size_t lamp = 0; lamp < std::size(kButtonNames); ++lamp) {
        items.push_back(OnOffItem(kButtonNames[lamp], [lamp](bool on) {
            IOUtility::GetButtonLamps().modes[lamp] = on ? IOUtility::LampMode::On : IOUtility::LampMode::Off;
        }));
    }
}

void SendReaderLed(const Color& color) {
    IO::GetDeviceHub().GetArcadeCommon().SetCardReaderLed(IOUtility::Led::ToRgb(color));
}

}  // namespace

namespace test_menu {

std::vector<LampItem> BuildLampItems(bool wlk) {
    std::vector<LampItem> items;
    if (wlk) {
        for (const ChannelName& channel : kWlkChannels) {
            items.push_back(ColorItem(channel.name, [number = channel.channel](const Color& color) {
                IOUtility::FillLedChannel(IOUtility::GetWLKLedControl(), number, color);
            }));
        }
        items.push_back(ColorItem("CARD READER", SendReaderLed));
        AddButtonLamps(items);
        return items;
    }
    for (std::uint32_t zone = 0; zone < std::size(kQxrZones); ++zone) {
        items.push_back(ColorItem(kQxrZones[zone], [zone](const Color& color) {
            // Colour parts run from 0 to 1 and the zones take whole numbers, so 1 becomes 255.
            IOUtility::SetLedZoneColor(zone, static_cast<int>(color.red * kByte), static_cast<int>(color.green * kByte),
                                       static_cast<int>(color.blue * kByte));
        }));
    }
    AddButtonLamps(items);
    for (std::uint32_t lamp = 0; lamp < std::size(kPopLamps); ++lamp)
        items.push_back(OnOffItem(kPopLamps[lamp], [lamp](bool on) {
            // Applied on each update like the other options, so a request per pop lamp is queued
            // every time, changed or not.
            IOUtility::GetPopLedRequests().push_back({lamp, on});
        }));
    return items;
}

}  // namespace test_menu

LampCursor::LampCursor(const std::vector<LampItem>& items) {
    // An item's off option gets no cursor position, hence the minus one. Items with 5, 5 and 2
    // options start at positions 0, 4 and 8, and there are 9 positions in all.
    for (const LampItem& item : items) {
        m_firstPositions.push_back(m_optionPositions);
        m_optionPositions += static_cast<int>(item.options.size()) - 1;
    }
}

int LampCursor::GetCursorItem() const {
    // Cursor values 0 and 1 are ALL and AUTO, so option positions start at 2.
    const int position = m_cursor - 2;
    if (position < 0)
        return -1;
    int item = 0;
    // Stops at the last item that starts at or before the position: with starts 0, 4 and 8,
    // position 5 belongs to item 1.
    while (item + 1 < std::ssize(m_firstPositions) && m_firstPositions[item + 1] <= position)
        ++item;
    return item;
}

void LampCursor::Move(int direction) {
    const int count = GetPositionCount();
    // Adding count keeps the sum from going negative: with 11 positions, moving up from 0 gives (0
    // - 1 + 11) % 11 = 10, the last one.
    m_cursor = (m_cursor + direction + count) % count;
}

void LampCursor::LightAlone(int position, std::vector<int>& chosen) const {
    std::ranges::fill(chosen, 0);
    // Searched from the end, so the first start that is not beyond the position is its owner. The
    // added 1 skips the off option: with starts 0, 4 and 8, position 5 gives item 1 option 2,
    // which is RED for a colour item.
    for (int item = std::ssize(m_firstPositions) - 1; item >= 0; --item) {
        if (m_firstPositions[item] <= position) {
            chosen[item] = position - m_firstPositions[item] + 1;
            return;
        }
    }
}

void LampCursor::Choose(std::uint32_t frames, std::vector<int>& chosen) const {
    chosen.resize(m_firstPositions.size());
    if (m_cursor == 0) {
        std::ranges::fill(chosen, 1);
    } else if (m_cursor == 1) {
        // Each step lasts 120 frames. With 9 option positions there are 10 steps: frames 1080 to
        // 1199 give step 9, which lights everything, and frame 1200 starts again at step 0.
        const int step = static_cast<int>((frames / kAutoStepFrames) % static_cast<std::uint32_t>(GetAutoStepCount()));
        if (step < m_optionPositions)
            LightAlone(step, chosen);
        else
            std::ranges::fill(chosen, 1);
    } else {
        LightAlone(m_cursor - 2, chosen);
    }
}

bool CIOLampCheckTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("I/O CHECK");
    SetCaption("LAMP CHECK");
    SetHelpLines(kActionHelp);
    // Disabled first, because on the WLK this page sends the reader's colour itself.
    IOUtility::GetCardReaderLedUpdater().Disable();
    IOUtility::GetCardReaderLedUpdater().TurnOff();
    m_items = BuildLampItems(IsAppModeWLK());
    // Made after m_items, whose options it counts. A new cursor also puts each visit back on ALL.
    m_cursor.emplace(m_items);
    // Gives every item a valid index, its off option, before the first update has chosen any.
    m_chosen.assign(m_items.size(), 0);
    m_framesSinceMove = 0;
    return true;
}

void CIOLampCheckTestMenuScene::OnDetach() {
    // Dropping the items sends nothing to the lamps, so the calls that follow have to reset them.
    m_items.clear();
    IOUtility::ClearButtonLamps();
    IOUtility::ResetLedColors();
    // The reader's colour circle starts again from its first hue.
    IOUtility::GetCardReaderLedUpdater().TurnOff();
    IOUtility::GetCardReaderLedUpdater().Enable();
    CBaseTestMenuScene::OnDetach();
}

void CIOLampCheckTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    using namespace TestMenuKey;
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    LampCursor& cursor = *m_cursor;
    if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) {
        cursor.Move(1);
        // Restarting the count makes AUTO begin with its first step whenever the cursor reaches
        // it.
        m_framesSinceMove = 0;
    } else if (TestMenuKeyRepeat & KEY_BT_A) {
        cursor.Move(-1);
        m_framesSinceMove = 0;
    }
    // Return does not end this function; the code below still runs in the same update.
    if (IsExecuteTriggered())
        Return();
    cursor.Choose(m_framesSinceMove, m_chosen);
    // Off is an option that is sent like the others, so a lamp the cursor has left goes dark
    // without any separate clearing.
    for (std::size_t item = 0; item < m_items.size(); ++item)
        m_items[item].options[m_chosen[item]].apply();
    // Counted after Choose, so the first update after a move sees frame 0.
    ++m_framesSinceMove;
}

void CIOLampCheckTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    const LampCursor& cursor = *m_cursor;
    const auto colorOf = [](bool chosen) -> const QZ2D::ColorF& {
        return chosen ? TestMenuColor::kCursor : TestMenuColor::kNormal;
    };
    FontManager::PrintEx(kListX, kAllY, colorOf(cursor.GetCursor() == 0), FontManager::kDefaultFont, TextAlign::kLeft,
                         "ALL");
    FontManager::PrintEx(kListX, kAutoY, colorOf(cursor.GetCursor() == 1), FontManager::kDefaultFont, TextAlign::kLeft,
                         "AUTO");
    // On ALL and AUTO this is -1, which matches no item, so no lamp's name is highlighted.
    const int cursorItem = cursor.GetCursorItem();
    for (int item = 0; item < std::ssize(m_items); ++item) {
        const int y = kItemY + kLineHeight * item;
        FontManager::PrintEx(kListX, y, colorOf(item == cursorItem), FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                             m_items[item].name.c_str());
        // Drawn through FontEx because the option texts carry tags such as [c:f00] for their
        // colour.
        FontEx::GetStaticFontSet().DrawText(static_cast<float>(kOptionX), static_cast<float>(y), kTextPriority,
                                            std::string("[f:7][sz:22]") + m_items[item].options[m_chosen[item]].text);
    }
}
