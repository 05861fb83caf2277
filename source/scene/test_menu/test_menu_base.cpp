#include "scene/test_menu/test_menu_base.h"

#include <string>

#include "io/input.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"

using namespace test_menu;

std::uint32_t TestMenuKeyTrigger = 0;
std::uint32_t TestMenuKeyHold = 0;
std::uint32_t TestMenuKeyRepeat = 0;

namespace test_menu {

const char* const kValueHelp[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE", "TEST BUTTON = SELECT ITEM",
                                  "SERVICE BUTTON = CHANGE VALUE", nullptr};
const char* const kActionHelp[] = {"A/B BUTTON = SELECT ITEM", "START BUTTON = EXECUTE", "TEST BUTTON = SELECT ITEM",
                                   "SERVICE BUTTON = EXECUTE", nullptr};
const char* const kExitHelp[] = {"START BUTTON = EXIT", "SERVICE BUTTON = EXIT", nullptr};
const char* const kYesNoHelp[] = {"A/B BUTTON = YES/NO", "START BUTTON = EXECUTE", "TEST BUTTON = YES/NO",
                                  "SERVICE BUTTON = EXECUTE", nullptr};

}  // namespace test_menu

namespace {

using IOUtility::Switch;
using namespace TestMenuLayout;

constexpr int kTitleY = 16;
constexpr int kCaptionY = 40;
constexpr int kThirdLineY = 64;
constexpr int kHelpY = 1800;
constexpr int kPromptY = 1650;
constexpr int kAnswerY = 1676;
constexpr int kYesX = 476;
constexpr int kNoX = 572;
constexpr int kProgressY = 100;
constexpr std::uint32_t kDotFrames = 20;

struct KeySwitch {
    std::uint32_t key;
    Switch id;
};
/// The buttons of which only the first counts, in the order in which they are looked at.
constexpr KeySwitch kButtons[] = {{TestMenuKey::KEY_BT_A, Switch::BtA},
                                  {TestMenuKey::KEY_BT_B, Switch::BtB},
                                  {TestMenuKey::KEY_BT_D, Switch::BtD},
                                  {TestMenuKey::KEY_BT_C, Switch::BtC},
                                  {TestMenuKey::KEY_START, Switch::Start}};
constexpr KeySwitch kSwitches[] = {{TestMenuKey::KEY_SERVICE, Switch::Service}, {TestMenuKey::KEY_TEST, Switch::Test}};

std::uint32_t HeldWord(bool (*query)(Switch)) {
    std::uint32_t word = 0;
    for (const KeySwitch& button : kButtons) {
        if (query(button.id)) {
            word = button.key;
            break;
        }
    }
    for (const KeySwitch& key : kSwitches) {
        if (query(key.id))
            word |= key.key;
    }
    return word;
}

bool HasHighByte(const char* text) {
    for (const char* c = text; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80)
            return true;
    }
    return false;
}

void PrintCentred(int y, const QZ2D::ColorF& color, int font, const char* text) {
    FontManager::PrintEx(kCentreX, y, color, font, TextAlign::kCenter, "%s", text);
}

}  // namespace

namespace test_menu {

int TestMenuFontOf(const char* text) {
    return HasHighByte(text) ? FontManager::kGrowingFont : FontManager::kDefaultFont;
}

void DrawTestMenuMessage(const char* text, const QZ2D::ColorF& color) {
    PrintCentred(kMessageY, color, TestMenuFontOf(text), text);
}

}  // namespace test_menu

void DrawProgressText(std::uint32_t frameCount, const char* text) {
    DrawProgressText(frameCount, text, kProgressY);
}

void DrawProgressText(std::uint32_t frameCount, const char* text, int y) {
    constexpr const char* kDots[] = {"    ", ".   ", "..  ", "... ", "...."};
    constexpr std::uint32_t kDotCount = std::size(kDots);
    FontManager::PrintEx(kCentreX, y, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kCenter, "%s%s",
                         text, kDots[(frameCount / kDotFrames) % kDotCount]);
}

void DrawDigitBoxes(int y, int filled, int total, bool split) {
    const char* const kStar = "＊"_sjis;
    const char* const kBlank = "　"_sjis;
    const char* const kBox = "□"_sjis;
    const char* const kDash = "－"_sjis;
    std::string digits;
    std::string boxes;
    for (int i = 0; i < total; ++i) {
        if (split && i == total / 2) {
            digits += kBlank;
            boxes += kDash;
        }
        digits += i < filled ? kStar : kBlank;
        boxes += kBox;
    }
    PrintCentred(y, TestMenuColor::kNormal, FontManager::kGrowingFont, digits.c_str());
    PrintCentred(y, TestMenuColor::kNormal, FontManager::kGrowingFont, boxes.c_str());
}

bool CBaseTestMenuScene::OnAttach(const framework::SceneValue&) {
    CBaseScene::OnAttach();
    m_title = "MAIN MENU";
    m_caption = nullptr;
    m_thirdLine = nullptr;
    TestMenuKeyTrigger = 0;
    return true;
}

void CBaseTestMenuScene::OnDetach() {
    CBaseScene::OnDetach(false);
}

void CBaseTestMenuScene::UpdateKeyFlags() {
    TestMenuKeyTrigger = 0;
    for (const auto& list : {std::span<const KeySwitch>(kButtons), std::span<const KeySwitch>(kSwitches)}) {
        for (const KeySwitch& key : list) {
            if (!TestMenuKeyTrigger && IOUtility::IsTriggered(key.id))
                TestMenuKeyTrigger = key.key;
        }
    }
    TestMenuKeyHold = HeldWord(IOUtility::IsHeld);
    TestMenuKeyRepeat = HeldWord(IOUtility::IsTriggeredOrRepeated);
}

void CBaseTestMenuScene::OnUpdate(bool, const framework::SceneValue&) {
    using namespace TestMenuKey;
    UpdateKeyFlags();
    if (m_promptOpen) {
        if (TestMenuKeyRepeat & (KEY_BT_A | KEY_BT_B | KEY_TEST))
            m_noChosen = !m_noChosen;
        else if (TestMenuKeyTrigger & (KEY_START | KEY_SERVICE))
            m_promptOpen = false;
    }
    ++m_frames;
}

void CBaseTestMenuScene::OpenPrompt(const char* question) {
    m_helpLines = kActionHelp;
    m_promptText = question;
    m_promptOpen = true;
    m_noChosen = true;
}

void CBaseTestMenuScene::OnDraw() {
    using FontManager::kDefaultFont;
    if (m_title)
        PrintCentred(kTitleY, TestMenuColor::kNormal, TestMenuFontOf(m_title), m_title);
    if (m_caption)
        PrintCentred(kCaptionY, TestMenuColor::kNormal, TestMenuFontOf(m_caption), m_caption);
    if (m_thirdLine)
        PrintCentred(kThirdLineY, TestMenuColor::kNormal, kDefaultFont, m_thirdLine);
    for (int i = 0; m_helpLines && m_helpLines[i]; ++i)
        PrintCentred(kHelpY + kLineHeight * i, TestMenuColor::kNormal, kDefaultFont, m_helpLines[i]);
    if (!m_promptOpen)
        return;
    PrintCentred(kPromptY, TestMenuColor::kNormal, HasHighByte(m_promptText) ? FontManager::kGrowingFont : kDefaultFont,
                 m_promptText);
    const auto answerColor = [&](bool no) {
        return no == m_noChosen ? TestMenuColor::kCursor : TestMenuColor::kNormal;
    };
    FontManager::PrintEx(kCentreX, kAnswerY, TestMenuColor::kNormal, kDefaultFont, TextAlign::kLeft, "/");
    FontManager::PrintEx(kYesX, kAnswerY, answerColor(false), kDefaultFont, TextAlign::kLeft, "YES");
    FontManager::PrintEx(kNoX, kAnswerY, answerColor(true), kDefaultFont, TextAlign::kLeft, "NO");
}
