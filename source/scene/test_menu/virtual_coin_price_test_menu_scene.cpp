/*
 * Runs the test menu page of one e-money price pattern. A fixed row table says what each line
 * edits or shows, and the key and draw code find a row's kind by its index. Edits go into
 * m_working through Edited(), and the mode prices are computed from the same copy, so they follow
 * a change before it is saved. SERVICE REMAIN travels apart from the settings: OnAttach reads it
 * into m_serviceRemain, its row and SaveValues change it there, and OnDetach writes it back. When
 * premium start changes, UpdateItemFlags has to run so that the service rows turn grey or come
 * back.
 */
#include "scene/test_menu/virtual_coin_price_test_menu_scene.h"

#include <algorithm>
#include <string>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/virtual_coin_prices.h"
#include "platform/config.h"
#include "platform/region.h"
#include "scene/test_menu/settings_required.h"
#include "scene/test_menu/virtual_coin_page_parts.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using Page = CVirtualCoinPriceTestMenuScene;

// The order matters: IsServiceKind tests a range, so the service kinds must stay together, with
// ServiceValue first and ServiceTime last.
enum class Kind {
    BasicRate,
    Reference,
    CardPrint,
    Generator,
    PremiumStart,
    ServiceValue,
    ServiceLimit,
    ServiceRemain,
    ServiceTime,
    TaxRate,
    CopyFrom,
    Factory,
    SaveAndExit,
    Exit,
    Text,
    BasicPrice,
    PremiumPrice,
};

using Row = VirtualCoinRow<Kind>;
// Shares its index with m_itemTable, so m_cursor and the row given to DrawValue address both
// tables. A row left out without lowering kRowCount would be filled with zeros at the end and
// become a second BasicRate row with a null label. Rows without a price carry kNoMode and not 0,
// because 0 is the mode of LIGHT START.
constexpr Row kRows[Page::kRowCount] = {
    {Kind::BasicRate, "BASIC RATE", kNoMode},
    {Kind::Reference, "REFERENCE TO CREDIT", kNoMode},
    {Kind::CardPrint, "CARD PRINT", kNoMode},
    {Kind::Generator, "HALVORIN GENERATOR", kNoMode},
    {Kind::PremiumStart, "PREMIUM START", kNoMode},
    {Kind::ServiceValue, "SERVICE VALUE", kNoMode},
    {Kind::ServiceLimit, "SERVICE LIMIT", kNoMode},
    {Kind::ServiceRemain, "SERVICE REMAIN", kNoMode},
    {Kind::ServiceTime, "SERVICE TIME", kNoMode},
    {Kind::TaxRate, "TAX RATE", kNoMode},
    {Kind::Text, kVirtualCoinRule, kNoMode},
    {Kind::Text, "BASIC RATE CONTENTS", kNoMode},
    {Kind::BasicPrice, "LIGHT START", 0},
    {Kind::BasicPrice, "ARENA BATTLE START", 17},
    {Kind::BasicPrice, "STANDARD START", 1},
    {Kind::BasicPrice, "BLASTER START", 2},
    {Kind::BasicPrice, "PARADISE START", 3},
    {Kind::BasicPrice, "PREMIUM TIME START", 15},
    {Kind::BasicPrice, "MEGAMIX BATTLE START", 16},
    {Kind::BasicPrice, "PREMIUM OPTION", 14},
    {Kind::Text, "", kNoMode},
    {Kind::Text, "PREMIUM START", kNoMode},
    {Kind::PremiumPrice, "LIGHT START", 0},
    {Kind::PremiumPrice, "ARENA BATTLE START", 17},
    {Kind::PremiumPrice, "STANDARD START", 1},
    {Kind::PremiumPrice, "BLASTER START", 2},
    {Kind::PremiumPrice, "PARADISE START", 3},
    {Kind::PremiumPrice, "PREMIUM TIME START", 15},
    {Kind::PremiumPrice, "MEGAMIX BATTLE START", 16},
    {Kind::Text, kVirtualCoinRule, kNoMode},
    {Kind::CopyFrom, "COPY FROM PATTERN", kNoMode},
    {Kind::Text, "", kNoMode},
    {Kind::Factory, "FACTORY SETTINGS", kNoMode},
    {Kind::SaveAndExit, "SAVE AND EXIT", kNoMode},
    {Kind::Exit, "EXIT", kNoMode},
};

// The null pointer marks the end of the list, since only a pointer to its first line is handed on
// by HelpOf.
const char* const kCopyHelp[] = {"A/B BUTTON = SELECT ITEM",  "C/D BUTTON = CHANGE VALUE", "START BUTTON = EXECUTE",
                                 "TEST BUTTON = SELECT ITEM", "SERVICE BUTTON = EXECUTE",  nullptr};

constexpr int kValueX = 600;
constexpr int kServiceValueX = 620;
constexpr int kPriceValueX = 720;
constexpr int kIndentX = 120;
// From the value column this reaches 600 + 120 = 720, the column in which the mode prices start.
constexpr int kTaxInPriceOffset = 120;
constexpr int kNoticeGap = 48;
constexpr int kWarningGap = 96;
constexpr QZ2D::ColorF kYellow{1, 1, 0, 1};
// The edited time field is dimmed in the first 30 of each 60 frames: frame 75 of the step gives 75
// % 60 = 15 and is dim, frame 100 gives 40 and is not.
constexpr std::uint32_t kBlinkPeriod = 60;
constexpr std::uint32_t kBlinkOn = 30;
constexpr int kLastTimeField = 3;
// The upper end for Wrapped on the reference row; a value declared after Expanded could not be
// reached by the keys until this names it.
constexpr auto kLastReference = static_cast<std::uint32_t>(gamedata::ReferenceToCredit::Expanded);

bool IsServiceKind(Kind kind) {
    return kind >= Kind::ServiceValue && kind <= Kind::ServiceTime;
}

bool IsPriceKind(Kind kind) {
    return kind == Kind::BasicPrice || kind == Kind::PremiumPrice;
}

// Asked for rows of any kind, so kNoMode (19) has to stay outside these numbers, or rows without a
// mode would vanish with the battle rows.
bool IsBattleMode(int mode) {
    return mode == 16 || mode == 17 || mode == 18;
}

// Steps a value and jumps to the other end when it leaves first..last. The sum is signed and 64
// bits wide, so 0 stepped down gives -1, which is below first and yields last, where unsigned
// arithmetic would give a huge number. With first 1 and last 5, 5 stepped up gives 6 and so 1. A
// stored value beyond the range is brought back by the first step that still lands outside it.
std::uint32_t Wrapped(std::uint32_t value, int direction, std::uint32_t first, std::uint32_t last,
                      std::uint32_t step = 1) {
    const std::int64_t next = std::int64_t{value} + direction * std::int64_t{step};
    return next > last ? first : next < first ? last : static_cast<std::uint32_t>(next);
}

// Index of the pattern that the block's schedule picks for the current wall-clock day; it need not
// be the pattern being edited.
std::uint32_t TodayPattern(const VirtualCoinSettings& block) {
    return static_cast<std::uint32_t>(GetVirtualCoinDayValue(block, gamedata::GetWallClockTime()));
}

}  // namespace

// Builds the menu items from kRows. Rows that only show something get ITEM_LABEL and no state
// function; a kind without a case of its own ends up in StateFuncValue, whose switch must then
// know it to have an effect.
CVirtualCoinPriceTestMenuScene::CVirtualCoinPriceTestMenuScene() {
    for (int row = 0; row < kRowCount; ++row) {
        const Kind kind = kRows[row].kind;
        void (Page::*state)() = nullptr;
        std::uint32_t flags = 0;
        switch (kind) {
            case Kind::ServiceRemain: state = &Page::StateFuncRemain; break;
            case Kind::ServiceTime: state = &Page::StateFuncServiceTime; break;
            case Kind::CopyFrom: state = &Page::StateFuncCopy; break;
            case Kind::Factory: state = &Page::StateFuncFactory; break;
            case Kind::SaveAndExit: state = &Page::StateFuncSaveAndExit; break;
            case Kind::Exit: state = &Page::StateFuncExit; break;
            case Kind::TaxRate:
            case Kind::Text:
            case Kind::BasicPrice:
            case Kind::PremiumPrice: flags = ITEM_LABEL; break;
            default: state = &Page::StateFuncValue; break;
        }
        m_itemTable[row] = {kRows[row].label, state, flags};
    }
}

// The pattern and the printer use are settled before StartPage, because Edited() and IsRemoved
// depend on them. A parameter out of range is clamped: 5 opens the last pattern, -1 the first.
bool CVirtualCoinPriceTestMenuScene::OnAttach(const framework::SceneValue& param) {
    constexpr const char* kPatternNames[] = {"PATTERN 1", "PATTERN 2", "PATTERN 3"};
    CBaseTestMenuScene::OnAttach(param);
    m_pattern = std::clamp(static_cast<int>(param.AsNumber()), 0, VirtualCoinSettings::kPatternCount - 1);
    // The copy source must never be the page's own pattern; StateFuncCopy keeps to this when it
    // steps. Pattern index 0 starts with 1, the others start with 0.
    m_copySource = m_pattern == 0 ? 1 : 0;
    m_serviceRemain = PremiumStartRemaining();
    m_printing = GetEffectivePrinterUse(gamedata::GameData<CCabinetSettingGameData>().printer);
    StartPage(kVirtualCoinTitle, m_itemTable);
    SetCaption(kOperationSettings);
    SetThirdLine(kPatternNames[m_pattern]);
    // Opening the page is enough to clear the pattern's attention flag. The flags of the patterns
    // start at index 1.
    VirtualCoinAttentionFlags()[1 + m_pattern] = false;
    return true;
}

// Writes the count back however the page is left, so a stepped SERVICE REMAIN takes effect without
// SAVE AND EXIT, unlike the settings in m_working.
void CVirtualCoinPriceTestMenuScene::OnDetach() {
    gamedata::SetPremiumStartRemaining(m_serviceRemain);
    CBaseTestMenuScene::OnDetach();
}

// Works on a copy and resets just this page's pattern, so the other patterns and the schedule keep
// the values they have in m_working.
VirtualCoinSettings CVirtualCoinPriceTestMenuScene::FactoryValues() const {
    VirtualCoinSettings values = m_working;
    ResetVirtualCoinPattern(values, m_pattern);
    return values;
}

// The clock is read once, so the remaining count and the stored settings are worked out for the
// same day even around midnight. The new count goes to m_serviceRemain, since OnDetach would
// overwrite one written directly to the game data.
bool CVirtualCoinPriceTestMenuScene::SaveValues(const VirtualCoinSettings& values) {
    const std::uint32_t now = gamedata::GetWallClockTime();
    m_serviceRemain = RemainAfterSave(m_serviceRemain, values, m_original, now);
    return test_menu::StoreCabinetVirtualCoin(values, now);
}

// Recomputes the hidden and disabled bits from nothing, so rows come back when their condition
// ends; ITEM_LABEL from the constructor is left alone.
void CVirtualCoinPriceTestMenuScene::UpdateItemFlags() {
    const bool wlk = IsAppModeWLK();
    for (int row = 0; row < kRowCount; ++row) {
        const Kind kind = kRows[row].kind;
        Item& item = m_itemTable[row];
        item.flags &= ~(ITEM_HIDDEN | ITEM_DISABLED);
        if (IsServiceKind(kind) && !IsPremiumOn())
            item.flags |= ITEM_DISABLED;
        if (IsRemoved(row) || (kind == Kind::Generator && !wlk))
            item.flags |= ITEM_HIDDEN;
    }
}

// Without printing, the card print price and the premium option price go; outside WLK mode, the
// generator row and the battle modes go.
bool CVirtualCoinPriceTestMenuScene::IsRemoved(int row) const {
    const Row& entry = kRows[row];
    if (!m_printing &&
        (entry.kind == Kind::CardPrint || entry.mode == static_cast<int>(gamedata::PlayKind::PremiumOption)))
        return true;
    return !IsAppModeWLK() && (entry.kind == Kind::Generator || IsBattleMode(entry.mode));
}

int CVirtualCoinPriceTestMenuScene::LabelX(int row) const {
    const Kind kind = kRows[row].kind;
    return IsServiceKind(kind) || IsPriceKind(kind) ? kIndentX : kListX;
}

// The row is found by pointer distance, so the item must be an element of m_itemTable. SERVICE
// TIME has two sets of lines, and StateFuncServiceTime switches between the same two when its step
// changes.
const char* const* CVirtualCoinPriceTestMenuScene::HelpOf(const Item& item) const {
    const Kind kind = kRows[&item - m_itemTable.data()].kind;
    if (kind == Kind::CopyFrom)
        return kCopyHelp;
    if (kind == Kind::Factory || kind == Kind::SaveAndExit || kind == Kind::Exit)
        return kActionHelp;
    if (kind == Kind::ServiceTime && m_runner.GetStep<TimeStep>() != TimeStep::Editing)
        return kActionHelp;
    return kValueHelp;
}

// Gives 0 both when nothing is to be changed and when the cursor may have moved. Callers must
// therefore stop on 0 before they look up kRows[m_cursor], which can already be another row.
int CVirtualCoinPriceTestMenuScene::RowKeyDirection() {
    using namespace TestMenuKey;
    if (IsExecuteTriggered())
        return 0;
    if (TestMenuKeyRepeat & (KEY_BT_D | KEY_SERVICE))
        return 1;
    if (TestMenuKeyRepeat & KEY_BT_C)
        return -1;
    MoveCursorByKeys();
    return 0;
}

// Changes the value of the row under the cursor by one step, wrapping at the limits of
// VirtualCoinPattern. It touches m_working alone; nothing is stored here.
void CVirtualCoinPriceTestMenuScene::StateFuncValue() {
    const int direction = RowKeyDirection();
    if (direction == 0)
        return;
    using Limits = VirtualCoinPattern;
    VirtualCoinPattern& pattern = Edited();
    switch (kRows[m_cursor].kind) {
        case Kind::BasicRate:
            pattern.basicRate = Wrapped(pattern.basicRate, direction, Limits::kMinBasicRate, Limits::kMaxBasicRate);
            break;
        case Kind::Reference:
            pattern.referenceToCredit = static_cast<gamedata::ReferenceToCredit>(
                Wrapped(static_cast<std::uint32_t>(pattern.referenceToCredit), direction, 0, kLastReference));
            break;
        case Kind::CardPrint:
            pattern.cardPrintPrice =
                Wrapped(pattern.cardPrintPrice, direction, Limits::kMinCardPrintPrice, Limits::kMaxCardPrintPrice);
            break;
        case Kind::Generator:
            pattern.generatorPrice =
                Wrapped(pattern.generatorPrice, direction, Limits::kMinGeneratorPrice, Limits::kMaxGeneratorPrice);
            break;
        case Kind::PremiumStart:
            // A stored value other than 1 counts as off, as in IsPremiumOn, so the first key press
            // turns it on. The service rows depend on it, hence the new flags.
            pattern.premiumStart = pattern.premiumStart == 1 ? 0 : 1;
            UpdateItemFlags();
            break;
        case Kind::ServiceValue:
            // The lowest value is one step and not 0, so stepping down from there goes to the
            // maximum.
            pattern.serviceValue = Wrapped(pattern.serviceValue, direction, Limits::kServiceValueStep,
                                           Limits::kMaxServiceValue, Limits::kServiceValueStep);
            break;
        case Kind::ServiceLimit:
            pattern.serviceLimit = Wrapped(pattern.serviceLimit, direction, 1, Limits::kMaxServiceLimit);
            break;
        default: break;
    }
}

std::string CVirtualCoinPriceTestMenuScene::RemainText(int remain) {
    return std::to_string(remain) + " PLAY";
}

// The second addition makes a negative remainder positive. With a limit of 5 there are 6 values: 0
// stepped down gives (-1 % 6 + 6) % 6 = 5, and 5 stepped up gives 0. A limit of 0 leaves 0 as the
// one value.
int CVirtualCoinPriceTestMenuScene::SteppedRemain(int remain, int direction, std::uint32_t limit) {
    // Counted wide: the limit is a stored word.
    const std::int64_t count = std::int64_t{limit} + 1;
    return static_cast<int>(((remain + direction) % count + count) % count);
}

// Both limits are taken from the same pattern, the one that `original` gives for today. If its
// limit goes from 10 to 20, the count becomes 20, even if 3 were left; a change to a pattern that
// is not today's leaves the 3.
int CVirtualCoinPriceTestMenuScene::RemainAfterSave(int remain, const VirtualCoinSettings& saved,
                                                    const VirtualCoinSettings& original, std::uint32_t now) {
    const int today = GetVirtualCoinDayValue(original, now);
    const std::uint32_t limit = saved.GetPattern(today).serviceLimit;
    return limit != original.GetPattern(today).serviceLimit ? static_cast<int>(limit) : remain;
}

// The bound comes from m_original, so a SERVICE LIMIT changed on this page but not yet saved does
// not count.
void CVirtualCoinPriceTestMenuScene::StateFuncRemain() {
    if (const int direction = RowKeyDirection())
        m_serviceRemain = SteppedRemain(m_serviceRemain, direction,
                                        m_original.GetPattern(static_cast<int>(TodayPattern(m_original))).serviceLimit);
}

// Has two steps. In Choose the row acts like any other and the cursor can leave it; in Editing the
// same keys walk through the four fields, start hour, start minutes, end hour and end minutes, and
// change the one selected.
void CVirtualCoinPriceTestMenuScene::StateFuncServiceTime() {
    using namespace TestMenuKey;
    if (m_runner.GetStep<TimeStep>() == TimeStep::Choose) {
        if (IsExecuteTriggered()) {
            m_timeField = 0;
            m_runner.ChangeStep(TimeStep::Editing);
            SetHelpLines(kValueHelp);
        } else {
            MoveCursorByKeys();
        }
        return;
    }
    const auto leave = [this] {
        m_runner.ChangeStep(TimeStep::Choose);
        SetHelpLines(kActionHelp);
    };
    VirtualCoinPattern& pattern = Edited();
    // Fields 0 and 1 belong to the start and 2 and 3 to the end. In each pair the even field steps
    // the hour and the odd one the quarter.
    std::uint32_t& minute = m_timeField < 2 ? pattern.serviceTimeStart : pattern.serviceTimeEnd;
    if (TestMenuKeyRepeat & (KEY_BT_C | KEY_BT_D | KEY_SERVICE)) {
        const bool up = (TestMenuKeyRepeat & (KEY_BT_D | KEY_SERVICE)) != 0;
        const int minuteOfDay = static_cast<int>(minute);
        minute = static_cast<std::uint32_t>(m_timeField % 2 == 0 ? StepServiceHour(minuteOfDay, up)
                                                                 : StepServiceQuarter(minuteOfDay, up));
    } else if (const int move = TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST) ? 1 : TestMenuKeyRepeat & KEY_BT_A ? -1 : 0) {
        m_timeField += move;
        if (m_timeField < 0 || m_timeField > kLastTimeField) {
            // Stepping before field 0 or past field 3 ends editing. The index is put back in
            // range, as DrawTime uses it to index the colours: 3 + 1 = 4 becomes 3.
            m_timeField = std::clamp(m_timeField, 0, kLastTimeField);
            leave();
        } else {
            // Enters the running step again, because its frame count times the blinking of the
            // field in DrawTime.
            m_runner.ChangeStep(TimeStep::Editing);
        }
    }
}

// Execute replaces the whole edited pattern with the selected one, including premium start, so the
// item flags are computed again. The result stays in m_working until it is saved.
void CVirtualCoinPriceTestMenuScene::StateFuncCopy() {
    if (IsExecuteTriggered()) {
        Edited() = m_working.patterns[m_copySource];
        UpdateItemFlags();
    } else if (const int direction = RowKeyDirection()) {
        const int count = VirtualCoinSettings::kPatternCount;
        // Steps at least once and then passes over the page's own pattern. On pattern index 1, a
        // step up from 0 reaches 1, is repeated and stops at 2; adding the count keeps 0 - 1 from
        // going negative.
        do {
            m_copySource = (m_copySource + direction + count) % count;
        } while (m_copySource == m_pattern);
    }
}

// The note and the warning are placed by the number of lines in the list, so they stay below it
// when rows are removed. The warning looks at the edited values, before any save.
void CVirtualCoinPriceTestMenuScene::OnDraw() {
    CSettingsTestMenuScene::OnDraw();
    const int bottom = FirstRowY() + kLineHeight * GetListLines();
    DrawParticipationNotice(bottom + kNoticeGap);
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    if (platform::IsJapanRegion() && HasPatternPriceOver500(m_working, settings.coin, m_pattern))
        DrawPriceOver500Warning(bottom + kWarningGap);
}

// Start and end share one colour: the window counts as factory only when both match a default
// VirtualCoinPattern. Grey for premium start being off goes before either.
void CVirtualCoinPriceTestMenuScene::DrawTime(int x, int y) {
    const VirtualCoinPattern& pattern = Edited();
    const bool windowIsFactory = pattern.serviceTimeStart == VirtualCoinPattern{}.serviceTimeStart &&
                                 pattern.serviceTimeEnd == VirtualCoinPattern{}.serviceTimeEnd;
    const QZ2D::ColorF& base = !IsPremiumOn()    ? TestMenuColor::kDisabled
                               : windowIsFactory ? TestMenuColor::kDefault
                                                 : TestMenuColor::kCursor;
    ServiceTimeColors colors{{base, base, base, base}};
    const bool editing = m_runner.Is(&Page::StateFuncServiceTime) && m_runner.GetStep<TimeStep>() == TimeStep::Editing;
    // Halves the alpha of the selected field only; the colours are copies, so the shared menu
    // colour stays unchanged.
    if (editing && m_runner.GetFramesInStep() % kBlinkPeriod < kBlinkOn)
        colors.fields[m_timeField].a = base.a / 2;
    DrawServiceTime(x, y, pattern.serviceTimeStart, pattern.serviceTimeEnd, colors);
}

void CVirtualCoinPriceTestMenuScene::DrawValue(int row, int y) {
    const Row& entry = kRows[row];
    const VirtualCoinPattern& pattern = Edited();
    // A default-constructed pattern holds the factory values that decide the colour of each
    // setting.
    const VirtualCoinPattern factory;
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    const bool grey = IsServiceKind(entry.kind) && !IsPremiumOn();
    const int x = IsServiceKind(entry.kind) ? kServiceValueX : IsPriceKind(entry.kind) ? kPriceValueX : kValueX;
    // Grey overrides the colour passed in. The text goes through "%s", so a percent sign in it is
    // not read as a format.
    const auto print = [&](const QZ2D::ColorF& color, const std::string& text) {
        FontManager::PrintEx(x, y, grey ? TestMenuColor::kDisabled : color, FontManager::kOutlinedFont,
                             TextAlign::kLeft, "%s", text.c_str());
    };
    const auto factoryColor = [](bool isFactory) -> const QZ2D::ColorF& {
        return isFactory ? TestMenuColor::kDefault : TestMenuColor::kCursor;
    };
    switch (entry.kind) {
        case Kind::BasicRate:
            print(factoryColor(pattern.basicRate == factory.basicRate), FormatBasicRate(m_working, m_pattern));
            break;
        case Kind::Reference:
            print(factoryColor(pattern.referenceToCredit == factory.referenceToCredit),
                  FormatReferenceToCredit(m_working, m_pattern));
            break;
        case Kind::CardPrint:
            print(factoryColor(pattern.cardPrintPrice == factory.cardPrintPrice),
                  std::to_string(pattern.cardPrintPrice) + " ");
            break;
        case Kind::Generator: {
            print(factoryColor(pattern.generatorPrice == factory.generatorPrice),
                  std::to_string(pattern.generatorPrice) + " ");
            // The price with tax follows the tax mode of the cabinet settings, while the price
            // before it is the edited one.
            const int taxed = settings.tax.CalculateTaxInPriceFromNormalPrice(static_cast<int>(pattern.generatorPrice));
            FontManager::PrintEx(x + kTaxInPriceOffset, y, TestMenuColor::kNormal, FontManager::kOutlinedFont,
                                 TextAlign::kLeft, "(%d)", taxed);
            break;
        }
        case Kind::PremiumStart:
            print(factoryColor(pattern.premiumStart == factory.premiumStart), FormatPremiumStart(m_working, m_pattern));
            break;
        case Kind::ServiceValue:
            print(factoryColor(pattern.serviceValue == factory.serviceValue), FormatServiceValue(m_working, m_pattern));
            break;
        case Kind::ServiceLimit:
            print(factoryColor(pattern.serviceLimit == factory.serviceLimit), FormatServiceLimit(m_working, m_pattern));
            break;
        case Kind::ServiceRemain: print(kYellow, RemainText(m_serviceRemain)); break;
        case Kind::ServiceTime: DrawTime(x, y); break;
        case Kind::TaxRate: print(TestMenuColor::kNormal, TaxModeText(settings.tax.mode)); break;
        case Kind::CopyFrom: print(TestMenuColor::kNormal, std::to_string(m_copySource + 1)); break;
        case Kind::BasicPrice:
            DrawModePrice(
                x, y,
                GetVirtualCoinPrice(m_working, static_cast<gamedata::PlayKind>(entry.mode), settings.coin, m_pattern));
            break;
        case Kind::PremiumPrice:
            // With premium start off there is no premium price to compute, so the row says OFF in
            // the disabled colour.
            if (!IsPremiumOn())
                FontManager::PrintEx(x, y, TestMenuColor::kDisabled, FontManager::kOutlinedFont, TextAlign::kLeft,
                                     "OFF");
            else
                DrawModePrice(x, y,
                              GetVirtualCoinPremiumPrice(m_working, static_cast<gamedata::PlayKind>(entry.mode),
                                                         settings.coin, m_pattern));
            break;
        default: break;
    }
}
