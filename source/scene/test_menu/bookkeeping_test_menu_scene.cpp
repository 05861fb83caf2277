/*
 * Shows the cabinet's coin and play statistics page by page and lets the operator switch the
 * counting, or erase the numbers, from a submenu. OnAttach copies the bookkeeping block into
 * m_copy, and the coin pages draw from that copy, while the summary reads the live settings. Three
 * state functions run one at a time under m_runner: the data view, the submenu and the clearing
 * dialogue. They set the view, page, cursor and message from which OnDraw picks what to paint.
 * m_enabled holds the switch as chosen on the screen, m_copy.enabled as last taken over into the
 * settings.
 */
#include "scene/test_menu/bookkeeping_test_menu_scene.h"

#include <ctime>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

// The index is the page number that OnDraw switches on, so a title and its drawing case must move
// together.
constexpr const char* kPageNames[] = {"COIN DATA OF LAST 7 DAYS", "COIN DATA OF LAST 52 WEEKS", "COIN DATA OF EACH DAY",
                                      "COIN DATA OF EACH HOUR", "PLAY DATA SUMMARY"};
constexpr int kPageCount = std::size(kPageNames);
constexpr const char* kDataHelp[] = {"C/D BUTTON = PREV/NEXT PAGE", "START BUTTON = EXIT",
                                     "HOLD DOWN TEST + SERVICE = SUBMENU", "SERVICE BUTTON = EXIT", nullptr};
constexpr const char* kClearHelp[] = {"C/D BUTTON = SELECT ITEM", "START BUTTON = DECIDE", "TEST BUTTON = SELECT ITEM",
                                      "SERVICE BUTTON = DECIDE", nullptr};
constexpr const char* kSubmenuRows[] = {"BOOKKEEPING", "CLEAR ALL DATA", "", "SAVE AND EXIT", "EXIT"};
constexpr int kSubmenuRowCount = std::size(kSubmenuRows);
// Names the rows of kSubmenuRows by index, so both must keep the same order; kSpacerRow is the
// empty line that the cursor skips.
enum SubmenuRow : int { kSwitchRow, kClearRow, kSpacerRow, kSaveRow, kExitRow };
constexpr const char* kWeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
/// Monday first, as the page lists them; the entries are kept from Sunday.
constexpr const char* kDayRowNames[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// Two columns of 26 hold the 52 weeks of kShownWeeks; more weeks would need a third entry in the
// column positions of DrawLastWeeks.
constexpr int kWeekRows = 26;
constexpr int kSunday = 0;
constexpr int kFirstYear = 1900;
constexpr int kValueX = 600;
constexpr int kClockY = 436;
constexpr int kDateY = 460;
constexpr int kClockNotSetX = 760;

enum class SubmenuStep { Choose, Saving, ClockNotSet, OpenPrompt, Asking, Leave };
enum class ClearStep { Ask, Confirm, Erasing, NotCleared };

void PrintLabel(int x, int y, const char* text) {
    FontManager::PrintEx(x, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, "%s", text);
}

/// A number right-aligned on x, or a red "-" when there is none.
void PrintCount(int x, int y, std::optional<std::int64_t> value) {
    // No value and zero are different here: a day that ran without a coin prints 0, a day that did
    // not run prints the dash.
    if (value)
        FontManager::PrintEx(x, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kRight, "%5lld",
                             static_cast<long long>(*value));
    else
        FontManager::PrintEx(x, y, TestMenuColor::kCursor, FontManager::kDefaultFont, TextAlign::kRight, "-");
}

/// Its coins on a day or in a slot on which the cabinet ran.
template <class Entry>
std::optional<std::int64_t> CoinsOf(const Entry& entry, bool ran) {
    return ran ? std::optional<std::int64_t>(entry.coins) : std::nullopt;
}

void PrintRight(int x, int y, const char* text) {
    FontManager::PrintEx(x, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kRight, "%s", text);
}

}  // namespace

// Entry 0 is today and is left out, so entries 1 to 7 are read and the history must hold at least
// eight. Only days that ran count for the divisor: with 10, 20 and 25 coins on three such days the
// total is 55 and the average 55 / 3 = 18, rounded down.
CBookkeepingTestMenuScene::LastDays CBookkeepingTestMenuScene::SumLastDays(const BookkeepingDayHistory& book) {
    std::int64_t total = 0;
    int days = 0;
    for (int k = 1; k <= kShownDays; ++k) {
        if (book.days[k].operated) {
            total += book.days[k].coins;
            ++days;
        }
    }
    if (days == 0)
        return {};
    return {total, total / days};
}

// Entries run from today backwards. With an entry for each day, on a Wednesday the first Sunday is
// entry 3, so week 0 takes entries 3 to 9 (Sunday back to Monday) and week 1 entries 10 to 16.
std::array<CBookkeepingTestMenuScene::Coins, CBookkeepingTestMenuScene::kShownWeeks>
CBookkeepingTestMenuScene::SumLastWeeks(const BookkeepingDayHistory& book) {
    const int dayCount = static_cast<int>(book.days.size());
    int start = 0;
    // The search starts at 1, so when today is a Sunday its week is not listed yet and start
    // becomes 7.
    for (int k = 1; k < dayCount; ++k) {
        if (book.days[k].hasDate && book.days[k].weekday == kSunday) {
            start = k;
            break;
        }
    }
    std::array<Coins, kShownWeeks> weeks{};
    for (int week = 0; week < kShownWeeks; ++week) {
        // The bound on dayCount covers a history that ends within or before a week; weeks past its
        // end stay empty.
        for (int k = start + week * gamedata::kDaysPerWeek;
             k < start + (week + 1) * gamedata::kDaysPerWeek && k < dayCount; ++k) {
            // value_or(0) turns an empty week into a number on its first day that ran, so a week
            // that ran without coins shows 0 and not the dash.
            if (book.days[k].operated)
                weeks[week] = weeks[week].value_or(0) + book.days[k].coins;
        }
    }
    return weeks;
}

std::uint32_t CBookkeepingTestMenuScene::GetActiveSeconds(const BookkeepingBlock& book, std::uint32_t now) {
    // A start of 0 means that no period is running. The comparison also guards the unsigned
    // subtraction: if the clock was set back behind the start, the difference would wrap to a huge
    // number. Start 1000, now 1600 and a stored 5000 give 5600.
    const std::uint32_t running =
        book.activeTimeStart != 0 && now > book.activeTimeStart ? now - book.activeTimeStart : 0;
    return book.totals.activeTime + running;
}

std::uint32_t CBookkeepingTestMenuScene::GetPlayCount(const gamedata::BookkeepingTotals& totals) {
    return totals.newPlays + totals.continuedPlays;
}

std::uint32_t CBookkeepingTestMenuScene::GetAveragePlaySeconds(const gamedata::BookkeepingTotals& totals) {
    const std::uint32_t plays = GetPlayCount(totals);
    return plays > 0 ? totals.playTime / plays : 0;
}

std::string CBookkeepingTestMenuScene::FormatHours(std::uint32_t seconds) {
    char text[32];
    // 3725 seconds become "   1H02M05S": 1 hour, then 62 % 60 = 2 minutes, then 5 seconds.
    std::snprintf(text, sizeof text, "%4uH%02uM%02uS", seconds / gamedata::kSecondsPerHour,
                  seconds / gamedata::kSecondsPerMinute % gamedata::kMinutesPerHour,
                  seconds % gamedata::kSecondsPerMinute);
    return text;
}

// Has no hour field, so the minutes run past 59: 3725 seconds become "62M05S".
std::string CBookkeepingTestMenuScene::FormatMinutes(std::uint32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02uM%02uS", seconds / gamedata::kSecondsPerMinute,
                  seconds % gamedata::kSecondsPerMinute);
    return text;
}

bool CBookkeepingTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("BOOKKEEPING");
    SetHelpLines(nullptr);
    // A snapshot: coins counted while the scene is open do not reach the day, week and slot pages
    // until it is attached again.
    m_copy = gamedata::GameData<CCabinetSettingGameData>().book;
    m_enabled = m_copy.enabled;
    if (m_enabled) {
        m_runner.Start(this, &CBookkeepingTestMenuScene::StateFuncDataView);
        m_view = View::Data;
    } else {
        OpenSubmenu();
        m_runner.Start(this, &CBookkeepingTestMenuScene::StateFuncSubmenu);
    }
    return true;
}

void CBookkeepingTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    m_runner.Update();
}

void CBookkeepingTestMenuScene::ShowPage(int page) {
    m_page = page;
    m_view = View::Data;
    SetCaption(kPageNames[page]);
}

// Also clears the message left by the clearing dialogue, which OnDraw would go on showing in this
// view, and puts the cursor back on the first row.
void CBookkeepingTestMenuScene::OpenSubmenu() {
    m_view = View::Submenu;
    m_cursor = 0;
    m_message = nullptr;
    SetCaption("MENU");
}

void CBookkeepingTestMenuScene::StateFuncDataView() {
    using namespace TestMenuKey;
    if (m_runner.IsFirstFrameOfState()) {
        ShowPage(0);
        SetHelpLines(kDataHelp);
    }
    if (TestMenuKeyRepeat & KEY_BT_D) {
        ShowPage((m_page + 1) % kPageCount);
    } else if (TestMenuKeyRepeat & KEY_BT_C) {
        // Adding kPageCount first keeps the operand from going negative: from page 0, (0 + 5 - 1)
        // % 5 = 4, the last page.
        ShowPage((m_page + kPageCount - 1) % kPageCount);
    } else if ((TestMenuKeyHold & KEY_TEST) && (TestMenuKeyTrigger & KEY_SERVICE)) {
        // The test for both keys has to come before the next one, where SERVICE alone leaves the
        // scene.
        OpenSubmenu();
        m_runner.ChangeState(&CBookkeepingTestMenuScene::StateFuncSubmenu);
    } else if (TestMenuKeyTrigger & (KEY_START | KEY_SERVICE)) {
        Return();
    }
}

void CBookkeepingTestMenuScene::ClearData() {
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    ClearBookkeeping(settings.book);
    // The old start times go before StartActiveTime is called; GetActiveSeconds would otherwise
    // add time from before the clearing to the new total.
    settings.book.activeTimeStart = 0;
    settings.book.playStart = 0;
    settings.StartActiveTime();
    // The snapshot is cleared as well, or the coin pages would go on showing the erased numbers.
    ClearBookkeeping(m_copy);
}

void CBookkeepingTestMenuScene::StateFuncSubmenu() {
    using namespace TestMenuKey;
    const SubmenuStep step = m_runner.GetStep<SubmenuStep>();
    const std::uint32_t frames = m_runner.GetFramesInStep();
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    switch (step) {
        case SubmenuStep::Choose:
            if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST | KEY_BT_A)) {
                const int direction = TestMenuKeyRepeat & KEY_BT_A ? -1 : 1;
                do {
                    // Wraps at both ends: up from row 0 gives (0 - 1 + 5) % 5 = 4. The loop runs
                    // again at the spacer, so down from row 1 lands on row 3.
                    m_cursor = (m_cursor + direction + kSubmenuRowCount) % kSubmenuRowCount;
                } while (m_cursor == kSpacerRow);
            } else if (TestMenuKeyTrigger & (KEY_BT_C | KEY_BT_D | KEY_START | KEY_SERVICE)) {
                if (m_cursor == kSwitchRow) {
                    // Switching off is possible at any time, switching on only with the clock set.
                    if (m_enabled || settings.clock.isSet)
                        m_enabled = !m_enabled;
                    else
                        m_runner.ChangeStep(SubmenuStep::ClockNotSet);
                } else if (m_cursor == kClearRow) {
                    m_runner.ChangeState(&CBookkeepingTestMenuScene::StateFuncClearAllData);
                } else if (m_cursor == kSaveRow) {
                    m_runner.ChangeStep(SubmenuStep::Saving);
                } else {
                    m_runner.ChangeStep(m_enabled == m_copy.enabled ? SubmenuStep::Leave : SubmenuStep::OpenPrompt);
                }
            }
            break;
        case SubmenuStep::Saving:
            // Frame 0 takes the choice over and saves once; the remaining frames only keep the
            // message visible, also after a failed save, and then the scene ends.
            if (frames == 0) {
                settings.book.enabled = m_enabled;
                m_copy.enabled = m_enabled;
                m_message = settings.SaveBookkeeping() ? "NOW SAVING" : kNotSavedMessage;
                m_messageColor = &TestMenuColor::kCursor;
            }
            if (frames >= kMessageFrames)
                Return();
            break;
        case SubmenuStep::ClockNotSet:
            m_message = "FIRST, SET THE CLOCK.  CLOCK ITEM IS IN MAIN MENU.";
            m_messageColor = &TestMenuColor::kCursor;
            if ((TestMenuKeyTrigger & (KEY_START | KEY_SERVICE)) || frames >= kMessageFrames) {
                m_message = nullptr;
                m_runner.ChangeStep(SubmenuStep::Choose);
            }
            break;
        case SubmenuStep::OpenPrompt:
            OpenPrompt("YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?");
            m_runner.ChangeStep(SubmenuStep::Asking);
            break;
        case SubmenuStep::Asking:
            // YES saves exactly as SAVE AND EXIT does; only CLEAR ALL DATA erases.
            if (!IsPromptOpen())
                m_runner.ChangeStep(IsYesChosen() ? SubmenuStep::Saving : SubmenuStep::Leave);
            break;
        case SubmenuStep::Leave:
            // The stored state decides, not the choice on the screen: with the counting on the
            // pages are shown again, otherwise the scene ends.
            if (m_copy.enabled)
                m_runner.ChangeState(&CBookkeepingTestMenuScene::StateFuncDataView);
            else
                Return();
            break;
    }
    // While the question is open, and once another state has taken over, the help lines are left
    // as they are.
    if (step != SubmenuStep::Asking && m_runner.Is(&CBookkeepingTestMenuScene::StateFuncSubmenu))
        SetHelpLines(m_cursor == kSwitchRow ? kValueHelp : kActionHelp);
}

void CBookkeepingTestMenuScene::StateFuncClearAllData() {
    const ClearStep step = m_runner.GetStep<ClearStep>();
    const std::uint32_t frames = m_runner.GetFramesInStep();
    switch (step) {
        case ClearStep::Ask:
        case ClearStep::Confirm:
            // The first frame only opens the prompt; the test below checks for that frame too, so
            // that no answer is read in the update that asks the question.
            if (m_runner.IsFirstFrameOfState()) {
                m_view = View::Clear;
                SetCaption("CLEAR ALL DATA");
                OpenPrompt("DO YOU WANT TO CLEAR ALL DATA?");
                SetHelpLines(kClearHelp);
            }
            if (IsPromptOpen() || m_runner.IsFirstFrameOfState())
                break;
            // Reached once a prompt has closed. A no to either question stops; a yes to the first
            // opens the second, and only a second yes leads to ClearData.
            if (!IsYesChosen()) {
                m_message = "NOT CLEARED";
                m_messageColor = &TestMenuColor::kNormal;
                m_runner.ChangeStep(ClearStep::NotCleared);
            } else if (step == ClearStep::Ask) {
                OpenPrompt("SURE?");
                SetHelpLines(kClearHelp);
                m_runner.ChangeStep(ClearStep::Confirm);
            } else {
                m_message = "NOW ERASING";
                m_messageColor = &TestMenuColor::kCursor;
                m_runner.ChangeStep(ClearStep::Erasing);
            }
            break;
        case ClearStep::Erasing:
        case ClearStep::NotCleared:
            // The message stays up first and the data goes at the end of that time, just before
            // the submenu opens.
            if (frames < kMessageFrames)
                break;
            if (step == ClearStep::Erasing)
                ClearData();
            OpenSubmenu();
            m_runner.ChangeState(&CBookkeepingTestMenuScene::StateFuncSubmenu);
            break;
    }
}

void CBookkeepingTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    if (m_view == View::Submenu)
        DrawSubmenu();
    else if (m_view == View::Data) {
        switch (m_page) {
            case 0: DrawLastDays(); break;
            case 1: DrawLastWeeks(); break;
            case 2: DrawSlots(false); break;
            case 3: DrawSlots(true); break;
            default: DrawSummary(); break;
        }
    }
    if (m_message && m_view != View::Data)
        DrawTestMenuMessage(m_message, *m_messageColor);
}

void CBookkeepingTestMenuScene::DrawLastDays() const {
    constexpr int kLabelX = 390;
    constexpr int kCountX = 690;
    const LastDays last = SumLastDays(m_copy);
    const auto row = [](int line) { return kListY + kLineHeight * line; };
    PrintLabel(kLabelX, row(0), "TODAY");
    PrintCount(kCountX, row(0), m_copy.days[0].coins);
    PrintLabel(kLabelX, row(1), "LAST 7 DAYS AVERAGE");
    PrintCount(kCountX, row(1), last.average);
    PrintLabel(kLabelX, row(2), "LAST 7 DAYS TOTAL");
    PrintCount(kCountX, row(2), last.total);
    for (int k = 1; k <= kShownDays; ++k) {
        PrintLabel(kLabelX, row(3 + k), k == 1 ? "YESTERDAY" : FormatString("-%d DAYS", k).c_str());
        PrintCount(kCountX, row(3 + k), CoinsOf(m_copy.days[k], m_copy.days[k].operated));
    }
}

void CBookkeepingTestMenuScene::DrawLastWeeks() const {
    constexpr int kLabelXs[] = {340, 640};
    constexpr int kCountXs[] = {440, 740};
    const std::array<Coins, kShownWeeks> weeks = SumLastWeeks(m_copy);
    for (int week = 0; week < kShownWeeks; ++week) {
        // Week index 30 goes to column 30 / 26 = 1 and row 30 % 26 = 4, with the label "-31:".
        const int column = week / kWeekRows;
        const int y = kListY + kLineHeight * (week % kWeekRows);
        PrintLabel(kLabelXs[column], y, FormatString("-%02d:", week + 1).c_str());
        PrintCount(kCountXs[column], y, weeks[week]);
    }
}

void CBookkeepingTestMenuScene::DrawSlots(bool hours) const {
    constexpr int kLabelX = 440;
    constexpr int kCountX = 640;
    PrintRight(kCountX, kListY, "TOTAL");
    const int count = hours ? static_cast<int>(m_copy.hours.size()) : gamedata::kDaysPerWeek;
    for (int i = 0; i < count; ++i) {
        // The weekday entries start with Sunday but the rows with Monday: row 0 reads entry 1 and
        // row 6 reads entry 7 % 7 = 0.
        const TimeSlotEntry& slot = hours ? m_copy.hours[i] : m_copy.weekdays[(i + 1) % gamedata::kDaysPerWeek];
        const int y = kListY + kLineHeight * (i + 1);
        char label[16];
        if (hours)
            std::snprintf(label, sizeof label, "%02d:00", i);
        else
            std::snprintf(label, sizeof label, "%s", kDayRowNames[i]);
        PrintLabel(kLabelX, y, label);
        PrintCount(kCountX, y, CoinsOf(slot, slot.active));
    }
}

void CBookkeepingTestMenuScene::DrawSummary() const {
    constexpr int kLabelX = 340;
    constexpr int kCountX = 740;
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    // Reads the live block and not m_copy, so the active time goes on counting while the page is
    // shown.
    const BookkeepingBlock& book = settings.book;
    const gamedata::BookkeepingTotals& totals = book.totals;
    const std::uint32_t now = gamedata::GetCabinetTime();
    int line = 0;
    // The line number is shared by reference: a call of text or count takes one line, and a bare
    // ++line leaves a blank one. Blocks left out below therefore leave no hole.
    const auto text = [&](const char* label, const std::string& value) {
        const int y = kListY + kLineHeight * line++;
        PrintLabel(kLabelX, y, label);
        PrintRight(kCountX, y, value.c_str());
    };
    const auto count = [&](const char* label, std::uint32_t value) {
        const int y = kListY + kLineHeight * line++;
        PrintLabel(kLabelX, y, label);
        PrintCount(kCountX, y, value);
    };
    text("TOTAL ACTIVE TIME", FormatHours(GetActiveSeconds(book, now)));
    text("TOTAL PLAY TIME", FormatHours(totals.playTime));
    ++line;
    text("AVERAGE PLAY TIME", FormatMinutes(GetAveragePlaySeconds(totals)));
    text("LONGEST PLAY TIME", FormatMinutes(totals.longestPlayTime));
    text("SHORTEST PLAY TIME", FormatMinutes(totals.shortestPlayTime));
    ++line;
    count("TOTAL PLAY COUNT", GetPlayCount(totals));
    if (GetEffectivePrinterUse(gamedata::GameData<CCabinetSettingGameData>().printer)) {
        ++line;
        if (platform::IsJapanRegion())
            count("TOTAL PRINT COUNT (VORLIX)", totals.virtualCoinPrints);
        count("TOTAL PRINT COUNT (CREDIT)", totals.creditPrints);
    }
    if (settings.coin.freeFirstPlay) {
        ++line;
        count("TOTAL FREE FIRST PLAY COUNT", totals.freeFirstPlays);
    }
    const std::time_t time = now;
    std::tm local{};
    // gmtime_r applies no time zone, so the cabinet time appears exactly as it is counted. tm_mon
    // starts at 0 and tm_year at 1900, hence the additions in the date line below.
    gmtime_r(&time, &local);
    if (settings.clock.isSet)
        FontManager::PrintEx(kCountX, kClockY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kRight,
                             "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    else
        PrintLabel(kClockNotSetX, kClockY, "CLOCK NOT SET");
    FontManager::PrintEx(kCountX, kDateY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kRight,
                         "%04d-%02d-%02d(%s)", local.tm_year + kFirstYear, local.tm_mon + 1, local.tm_mday,
                         kWeekdayNames[local.tm_wday]);
}

void CBookkeepingTestMenuScene::DrawSubmenu() const {
    for (int row = 0; row < kSubmenuRowCount; ++row)
        FontManager::PrintEx(kListX, kListY + kLineHeight * row,
                             row == m_cursor ? TestMenuColor::kCursor : TestMenuColor::kNormal,
                             FontManager::kDefaultFont, TextAlign::kLeft, "%s", kSubmenuRows[row]);
    // Shows the choice on the screen, which may not be saved yet.
    FontManager::PrintEx(kValueX, kListY, m_enabled ? TestMenuColor::kCursor : TestMenuColor::kDefault,
                         FontManager::kDefaultFont, TextAlign::kLeft, "%s", m_enabled ? "ON" : "OFF");
}
