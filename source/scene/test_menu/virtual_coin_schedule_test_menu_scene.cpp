/*
 * Runs the test menu page that assigns a price pattern to each weekday and to holidays, and
 * previews the pattern below the calendar. The calendar is a single menu row with its own column
 * cursor, m_column, and the choices are edited in m_working. ShownPattern links the two halves: on
 * the calendar it gives the pattern of the selected column, elsewhere the one in force now.
 * OnUpdate takes the time into m_now first, and the preview, the clock line and the save all use
 * that value. The calendar's lines and boxes are collected anew in each OnDraw.
 */
#include "scene/test_menu/virtual_coin_schedule_test_menu_scene.h"

#include <algorithm>
#include <string>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/virtual_coin_prices.h"
#include "host/zel/time.h"
#include "platform/config.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "scene/test_menu/virtual_coin_page_parts.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using Page = CVirtualCoinSettingScheduleTestMenuScene;

// Calendar, Factory, SaveAndExit and Exit are the kinds that can be selected; the constructor
// turns the rest into labels.
enum class Kind {
    Calendar,
    Date,
    HolidayMark,
    Pattern,
    Factory,
    SaveAndExit,
    Exit,
    BasicRate,
    Reference,
    Generator,
    PremiumStart,
    ServiceValue,
    ServiceLimit,
    ServiceTime,
    TaxRate,
    ModePrice,
    Text,
};

using Row = VirtualCoinRow<Kind>;
// Shares its index with m_itemTable. kCalendarRow and kFactoryRow are positions in this table, so
// adding, removing or moving a row means checking both.
constexpr Row kRows[Page::kRowCount] = {
    {Kind::Calendar, "", kNoMode},
    {Kind::Text, "", kNoMode},
    {Kind::Text, "", kNoMode},
    {Kind::Date, "", kNoMode},
    {Kind::HolidayMark, "", kNoMode},
    {Kind::Text, "", kNoMode},
    {Kind::Pattern, "", kNoMode},
    {Kind::Text, "", kNoMode},
    {Kind::BasicRate, "BASIC RATE", kNoMode},
    {Kind::Reference, "REFERENCE TO CREDIT", kNoMode},
    {Kind::Generator, "HALVORIN GENERATOR", kNoMode},
    {Kind::PremiumStart, "PREMIUM START", kNoMode},
    {Kind::ServiceValue, "SERVICE VALUE", kNoMode},
    {Kind::ServiceLimit, "SERVICE LIMIT", kNoMode},
    {Kind::ServiceTime, "SERVICE TIME", kNoMode},
    {Kind::TaxRate, "TAX RATE", kNoMode},
    {Kind::Text, kVirtualCoinRule, kNoMode},
    {Kind::Text, "BASIC RATE CONTENTS", kNoMode},
    {Kind::ModePrice, "LIGHT START", 0},
    {Kind::ModePrice, "ARENA BATTLE START", 17},
    {Kind::ModePrice, "STANDARD START", 1},
    {Kind::ModePrice, "BLASTER START", 2},
    {Kind::ModePrice, "PARADISE START", 3},
    {Kind::ModePrice, "PREMIUM TIME START", 15},
    {Kind::ModePrice, "MEGAMIX BATTLE START", 16},
    {Kind::Text, kVirtualCoinRule, kNoMode},
    {Kind::Text, "", kNoMode},
    {Kind::Factory, "FACTORY SETTINGS", kNoMode},
    {Kind::SaveAndExit, "SAVE AND EXIT", kNoMode},
    {Kind::Exit, "EXIT", kNoMode},
};
constexpr int kCalendarRow = 0;
// OnCursorMoved uses it to tell that the calendar was entered from below, since FACTORY SETTINGS
// is the next selectable row after it.
constexpr int kFactoryRow = 27;

/// The day names by schedule entry, and the entry of each column, Monday first and the holiday last.
const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "祝日"_sjis};
// Turns a screen column into an index of `choices` and kDayNames: column 0 is entry 1, Monday, and
// column 6 is entry 0, Sunday. Code that has m_column must go through this table before it touches
// a choice.
constexpr int kColumnEntries[] = {1, 2, 3, 4, 5, 6, 0, 7};
constexpr int kColumnCount = std::ssize(kColumnEntries);
constexpr int kLastColumn = kColumnCount - 1;

constexpr int kValueX = 600;
constexpr int kIndentedValueX = 620;
constexpr int kIndentX = 120;
constexpr int kWarningGap = 48;
constexpr QZ2D::Priority kLinePriority = 30;
constexpr QZ2D::Priority kFillPriority = 31;
constexpr int kPrimitiveCapacity = 1024;
// The calendar.
constexpr int kCalendarHeight = 56;
// Half of the calendar's height: names stand 4 below the top and numbers 28 + 4 = 32 below it, so
// both have the same distance from the top of their half.
constexpr int kCalendarHalf = 28;
constexpr int kFirstColumnOffset = 120;
constexpr int kColumnWidth = 50;
constexpr int kHolidayOffset = 480;
// The label cell and seven days: 120 + 7 * 50 = 470. The holiday box starts at 480, which leaves a
// gap of 10.
constexpr int kWeekWidth = 470;
constexpr int kPatternLabelOffset = 60;
constexpr int kNameOffsetY = 4;
constexpr int kEntryOffsetY = 32;
constexpr QZ2D::ColorF kHighlight{1, 1, 0, 0.6f};

bool IsIndented(Kind kind) {
    return kind == Kind::ServiceValue || kind == Kind::ServiceLimit || kind == Kind::ServiceTime ||
           kind == Kind::ModePrice;
}

// Asked for rows without a mode too, so kNoMode (19) must not be among these numbers.
bool IsBattleMode(int mode) {
    return mode == 16 || mode == 17 || mode == 18;
}

// Left edge of a column. Column 3 stands at x + 120 + 50 * 3 = x + 270; the holiday column does
// not follow this formula because of the gap before its box.
int ColumnX(int x, int column) {
    return column == kLastColumn ? x + kHolidayOffset : x + kFirstColumnOffset + kColumnWidth * column;
}

void PrintText(int x, int y, const QZ2D::ColorF& color, int font, const std::string& text,
               std::uint32_t align = TextAlign::kLeft) {
    FontManager::PrintEx(x, y, color, font, align, "%s", text.c_str());
}

}  // namespace

// Unlike an editable row, a kind without a case here becomes a label, so a new row that reacts to
// keys needs its state function added.
CVirtualCoinSettingScheduleTestMenuScene::CVirtualCoinSettingScheduleTestMenuScene() {
    for (int row = 0; row < kRowCount; ++row) {
        void (Page::*state)() = nullptr;
        std::uint32_t flags = 0;
        switch (kRows[row].kind) {
            case Kind::Calendar: state = &Page::StateFuncEditDay; break;
            case Kind::Factory: state = &Page::StateFuncFactory; break;
            case Kind::SaveAndExit: state = &Page::StateFuncSaveAndExit; break;
            case Kind::Exit: state = &Page::StateFuncExit; break;
            default: flags = ITEM_LABEL; break;
        }
        m_itemTable[row] = {kRows[row].label, state, flags};
    }
}

// The three primitive lists are created here and destroyed in OnDetach. The time and the cursor
// state are set before StartPage, so that m_now is valid even before the first OnUpdate.
bool CVirtualCoinSettingScheduleTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    m_lines.Create(kLinePriority, kPrimitiveCapacity);
    m_boxes.Create(kLinePriority, kPrimitiveCapacity);
    m_highlight.Create(kFillPriority, kPrimitiveCapacity);
    m_now = gamedata::GetWallClockTime();
    m_column = 0;
    // Starting from the calendar row makes OnCursorMoved choose the first column if it is called
    // before the cursor has been anywhere else.
    m_lastCursor = kCalendarRow;
    StartPage(kVirtualCoinTitle, m_itemTable);
    SetCaption(kOperationSettings);
    SetThirdLine("SCHEDULE");
    return true;
}

void CVirtualCoinSettingScheduleTestMenuScene::OnDetach() {
    m_lines.Destroy();
    m_boxes.Destroy();
    m_highlight.Destroy();
    CBaseTestMenuScene::OnDetach();
}

// The time is taken before the base class runs the row's state, so a save made in this update uses
// the current time.
void CVirtualCoinSettingScheduleTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    m_now = gamedata::GetWallClockTime();
    CSettingsTestMenuScene::OnUpdate(childReturned, result);
}

// Resets the schedule alone: each weekday and the holiday go back to index 0, PATTERN 1, while the
// contents of the patterns stay.
VirtualCoinSettings CVirtualCoinSettingScheduleTestMenuScene::FactoryValues() const {
    VirtualCoinSettings values = m_working;
    values.choices.fill(0);
    return values;
}

// Changing the schedule can put today under another pattern and so under another limit of premium
// starts. The remaining count is then set to the new limit: moving today from a limit of 5 to one
// of 8 gives 8, however many were left. Equal limits leave the count alone, even if the pattern
// differs.
bool CVirtualCoinSettingScheduleTestMenuScene::SaveValues(const VirtualCoinSettings& values) {
    const auto todayLimit = [this](const VirtualCoinSettings& block) {
        return block.GetPattern(GetVirtualCoinDayValue(block, m_now)).serviceLimit;
    };
    // Has to come before the store, since it compares with the settings that the cabinet still
    // holds. Each block finds today's pattern by its own choices.
    if (todayLimit(values) != todayLimit(test_menu::ReadCabinetVirtualCoin()))
        gamedata::SetPremiumStartRemaining(static_cast<int>(todayLimit(values)));
    return test_menu::StoreCabinetVirtualCoin(values, m_now);
}

// Changes the hidden bit and nothing else, so the label bit set by the constructor survives.
void CVirtualCoinSettingScheduleTestMenuScene::UpdateItemFlags() {
    for (int row = 0; row < kRowCount; ++row) {
        Item& item = m_itemTable[row];
        item.flags = IsRemoved(row) ? (item.flags | ITEM_HIDDEN) : (item.flags & ~ITEM_HIDDEN);
    }
}

bool CVirtualCoinSettingScheduleTestMenuScene::IsRemoved(int row) const {
    return IsAppModeQXR() && (kRows[row].kind == Kind::Generator || IsBattleMode(kRows[row].mode));
}

int CVirtualCoinSettingScheduleTestMenuScene::LabelX(int row) const {
    return IsIndented(kRows[row].kind) ? kIndentX : kListX;
}

// Recognises the calendar by its state function; SAVE AND EXIT and the other action rows get the
// lines for executing.
const char* const* CVirtualCoinSettingScheduleTestMenuScene::HelpOf(const Item& item) const {
    return item.state == &Page::StateFuncEditDay ? kValueHelp : kActionHelp;
}

// Chooses the column at which the calendar is entered. Coming up from FACTORY SETTINGS the cursor
// starts at the holiday, the end nearest to that row; from elsewhere it starts at Monday.
// m_lastCursor is updated last, as the test needs the row that was left.
void CVirtualCoinSettingScheduleTestMenuScene::OnCursorMoved() {
    if (m_cursor == kCalendarRow)
        m_column = m_lastCursor == kFactoryRow ? kLastColumn : 0;
    m_lastCursor = m_cursor;
}

// The keys that move between rows elsewhere move between columns here, and a move takes precedence
// over a change of the pattern in the same frame.
void CVirtualCoinSettingScheduleTestMenuScene::StateFuncEditDay() {
    using namespace TestMenuKey;
    const int move = TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST) ? 1 : TestMenuKeyRepeat & KEY_BT_A ? -1 : 0;
    if (move != 0) {
        // Beyond either end the move goes to the menu cursor instead: from column 7 one step on
        // leaves the calendar downwards, and from column 0 one step back leaves it upwards.
        if (m_column + move < 0 || m_column + move > kLastColumn)
            MoveCursor(move);
        else
            m_column += move;
        return;
    }
    const int direction = TestMenuKeyRepeat & (KEY_BT_D | KEY_SERVICE) ? 1 : TestMenuKeyRepeat & KEY_BT_C ? -1 : 0;
    if (direction != 0) {
        constexpr int kPatterns = VirtualCoinSettings::kPatternCount;
        std::uint32_t& entry = m_working.choices[kColumnEntries[m_column]];
        // Adding the count before the remainder keeps the result from going negative: with three
        // patterns, 0 stepped down gives (0 - 1 + 3) % 3 = 2.
        entry = static_cast<std::uint32_t>((static_cast<int>(entry) + direction + kPatterns) % kPatterns);
    }
}

// Decides what the whole lower half shows. On the calendar the raw choice is limited to the last
// pattern, so that a larger stored number cannot be used as an index; off the calendar the day and
// the time in m_now decide.
int CVirtualCoinSettingScheduleTestMenuScene::ShownPattern() const {
    if (m_cursor == kCalendarRow)
        return std::min(static_cast<int>(m_working.choices[kColumnEntries[m_column]]),
                        VirtualCoinSettings::kPatternCount - 1);
    return GetVirtualCoinDayValue(m_working, m_now);
}

// DrawCalendar adds to the three lists by way of DrawValue, so they must be emptied before the
// rows are drawn and committed after. Without the clearing, the primitives of earlier frames would
// pile up towards the fixed capacity. The price warning follows ShownPattern and so changes with
// the selected column.
void CVirtualCoinSettingScheduleTestMenuScene::OnDraw() {
    m_lines.Clear();
    m_boxes.Clear();
    m_highlight.Clear();
    CSettingsTestMenuScene::OnDraw();
    m_lines.Commit();
    m_boxes.Commit();
    m_highlight.Commit();
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    if (platform::IsJapanRegion() && HasPatternPriceOver500(m_working, settings.coin, ShownPattern()))
        DrawPriceOver500Warning(FirstRowY() + kLineHeight * GetListLines() + kWarningGap);
}

// Draws the day names above the numbers of their patterns. Patterns are stored from 0 and shown
// from 1, and a choice other than the factory's 0 gets the cursor colour.
void CVirtualCoinSettingScheduleTestMenuScene::DrawCalendar(int x, int y) {
    PrintText(x + kPatternLabelOffset, y + kEntryOffsetY, TestMenuColor::kNormal, FontManager::kDefaultFont, "PATTERN",
              TextAlign::kCenter);
    for (int column = 0; column < kColumnCount; ++column) {
        const int cx = ColumnX(x, column);
        const int entry = kColumnEntries[column];
        PrintText(cx + kColumnWidth / 2, y + kNameOffsetY, TestMenuColor::kNormal, FontManager::kGrowingFont,
                  kDayNames[entry], TextAlign::kCenter);
        const std::uint32_t pattern = m_working.choices[entry];
        PrintText(cx + kColumnWidth / 2, y + kEntryOffsetY,
                  pattern == 0 ? TestMenuColor::kDefault : TestMenuColor::kCursor, FontManager::kDefaultFont,
                  std::to_string(pattern + 1), TextAlign::kCenter);
    }
    // Draws the left edge of each of the seven day columns. The first line also closes off the
    // PATTERN cell, and the right edge of Sunday comes from the box of the week.
    for (int line = 0; line < kLastColumn; ++line) {
        const int lx = x + kFirstColumnOffset + kColumnWidth * line;
        m_lines.AddLine(lx, y, lx, y + kCalendarHeight, TestMenuColor::kNormal);
    }
    // Each box is drawn twice, at full and at half height, and the lower edge of the half one
    // separates names from numbers.
    m_boxes.AddBox(x, y, kWeekWidth, kCalendarHeight, TestMenuColor::kNormal);
    m_boxes.AddBox(x, y, kWeekWidth, kCalendarHalf, TestMenuColor::kNormal);
    m_boxes.AddBox(x + kHolidayOffset, y, kColumnWidth, kCalendarHeight, TestMenuColor::kNormal);
    m_boxes.AddBox(x + kHolidayOffset, y, kColumnWidth, kCalendarHalf, TestMenuColor::kNormal);
    // Marks the column only while the calendar's state is running, since its keys have no effect
    // at other times.
    if (m_cursor == kCalendarRow && m_runner.Is(&Page::StateFuncEditDay))
        m_highlight.AddBox(ColumnX(x, m_column), y, kColumnWidth, kCalendarHeight, kHighlight);
}

// The lines between the calendar and the settings say what the preview stands for: the name of the
// selected day on the calendar, else the current date and time.
void CVirtualCoinSettingScheduleTestMenuScene::DrawValue(int row, int y) {
    const Row& entry = kRows[row];
    const bool onCalendar = m_cursor == kCalendarRow;
    switch (entry.kind) {
        case Kind::Calendar: DrawCalendar(kListX, y); break;
        case Kind::Date:
            if (onCalendar) {
                PrintText(kListX, y, TestMenuColor::kNormal, FontManager::kGrowingFont,
                          kDayNames[kColumnEntries[m_column]]);
            } else {
                const ZelDate date = zel_time_to_date_utc(m_now);
                constexpr int kFirstYear = 1900;
                // The year counts from 1900 and the month from 0, so year 124 and month 0 print as
                // 2024.01. The weekday indexes kDayNames directly, as both begin with Sunday.
                FontManager::PrintEx(kListX, y, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft,
                                     "現在 %d.%02d.%02d(%s) %02d:%02d:%02d"_sjis, date.year + kFirstYear,
                                     date.month + 1, date.day, kDayNames[date.weekday], date.hour, date.minute,
                                     date.second);
            }
            break;
        case Kind::HolidayMark:
            // Belongs to the current date, so it stays away while a calendar column is being
            // previewed.
            if (!onCalendar && gamedata::IsServiceHoliday(m_now))
                PrintText(kListX, y, TestMenuColor::kNormal, FontManager::kGrowingFont, "(祝日)"_sjis);
            break;
        case Kind::Pattern:
            PrintText(kListX, y, TestMenuColor::kNormal, FontManager::kDefaultFont,
                      "PATTERN " + std::to_string(ShownPattern() + 1));
            break;
        default: DrawPatternValue(row, y); break;
    }
}

// Shows the settings of ShownPattern without the colours for changed values, as they cannot be
// edited here. Rows of plain text and the action rows reach the empty default.
void CVirtualCoinSettingScheduleTestMenuScene::DrawPatternValue(int row, int y) const {
    const Row& entry = kRows[row];
    const int pattern = ShownPattern();
    const VirtualCoinPattern& shown = m_working.GetPattern(pattern);
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    const int x = IsIndented(entry.kind) ? kIndentedValueX : kValueX;
    const auto print = [&](const std::string& text) {
        PrintText(x, y, TestMenuColor::kNormal, FontManager::kOutlinedFont, text);
    };
    switch (entry.kind) {
        case Kind::BasicRate: print(FormatBasicRate(m_working, pattern)); break;
        case Kind::Reference: print(FormatReferenceToCredit(m_working, pattern)); break;
        case Kind::Generator:
            // Shows the price with tax alone, where the pattern's own page shows the plain price
            // with this one in brackets.
            print(std::to_string(
                settings.tax.CalculateTaxInPriceFromNormalPrice(static_cast<int>(shown.generatorPrice))));
            break;
        case Kind::PremiumStart: print(FormatPremiumStart(m_working, pattern)); break;
        case Kind::ServiceValue: print(FormatServiceValue(m_working, pattern)); break;
        case Kind::ServiceLimit: print(FormatServiceLimit(m_working, pattern)); break;
        case Kind::ServiceTime: {
            const QZ2D::ColorF& white = TestMenuColor::kNormal;
            DrawServiceTime(x, y, shown.serviceTimeStart, shown.serviceTimeEnd, {{white, white, white, white}});
            break;
        }
        case Kind::TaxRate: print(TaxModeText(settings.tax.mode)); break;
        case Kind::ModePrice:
            DrawModePrice(x, y,
                          GetVirtualCoinPrice(settings.virtualCoin, static_cast<gamedata::PlayKind>(entry.mode),
                                              settings.coin, pattern),
                          PriceColours::Plain);
            break;
        default: break;
    }
}
