/*
 * Runs two test menu scenes that read virtual coin logs from a service: one takes a password and
 * shows six income pages, the other takes a card and a PIN and shows that player's records. In
 * both, the query state sends its request on the first frame, then polls until the result has a
 * message, which stays up for kResultFrames. Only a Done result leads on to the log; otherwise the
 * scene closes. The income scene can also change the password, which ends in the same message
 * state. OnDraw chooses the screen by the current state, so a new state needs a branch there.
 */
#include "scene/test_menu/virtual_coin_log_scenes.h"

#include <algorithm>
#include <array>

#include "host/zel/log.h"
#include "io/card.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "qzio/api/card_reader.h"
#include "qzio/card/card_unit.h"
#include "qzio/hub/device_hub.h"
#include "scene/test_menu/virtual_coin_log_table.h"
#include "scene/test_menu/virtual_coin_page_parts.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using IncomePage = CVirtualCoinIncomeLogTestMenuScene;
using PlayerPage = CVirtualCoinPlayerLogTestMenuScene;
using Result = UlmOrbcoinResult;

// Both the input and its digit boxes take their length from these constants, so the boxes match
// the entry that counts as full.
constexpr int kPasswordDigits = 8;
constexpr int kPinDigits = 4;
constexpr std::uint32_t kResultFrames = 180;
constexpr int kPromptY = 100;
constexpr int kDigitsY = 148;
constexpr int kOldLabelY = 148;
constexpr int kOldDigitsY = 172;
constexpr int kNewLabelY = 220;
constexpr int kNewDigitsY = 244;
constexpr int kAgainDigitsY = 268;
constexpr int kPageTitleY = 64;

const char* const kPasswordHelp[] = {"10 KEY = INPUT PASSWORD", "HOLD DOWN TEST + SERVICE = CHANGE PASSWORD",
                                     "START BUTTON = ABORT", "SERVICE BUTTON = ABORT", nullptr};
const char* const kChangeHelp[] = {"10 KEY = INPUT PASSWORD", "START BUTTON = ABORT", "SERVICE BUTTON = ABORT",
                                   nullptr};
const char* const kPagesHelp[] = {"C/D BUTTON = PREV/NEXT PAGE", "START BUTTON = EXIT", "TEST BUTTON = NEXT PAGE",
                                  "SERVICE BUTTON = EXIT", nullptr};

const char* Confirmed() {
    return "確認しました"_sjis;
}

const char* Unavailable() {
    return "Vorlixを利用できません"_sjis;
}

// Shift-JIS text goes to the growing font here, while the ASCII labels and numbers of the pages
// use the default font.
void PrintCentredSjis(int y, const char* text, const QZ2D::ColorF& color = TestMenuColor::kNormal) {
    FontManager::PrintEx(kCentreX, y, color, FontManager::kGrowingFont, TextAlign::kCenter, "%s", text);
}

// The summary pages.
constexpr int kPageCount = 6;
// Indexed by Page, so the titles must keep the order of that enum.
constexpr const char* kPageTitles[kPageCount] = {"COIN DATA OF LAST 7 DAYS",   "COIN DATA OF LAST 2 MONTHS",
                                                 "COIN DATA OF LAST 52 WEEKS", "COIN DATA OF EACH DAY",
                                                 "COIN DATA OF EACH HOUR",     "DETAIL"};
// The order is also the order of paging: TurnPages uses these values as indices into its table of
// states.
enum Page : int { kLast7Days, kLast2Months, kLast52Weeks, kEachDay, kEachHour, kDetail };
constexpr int kInfoX = 800;
// The period takes two lines, its start and its end, as the texts are wider than the column.
constexpr int kPeriodLabelY = 16;
constexpr int kPeriodY = 40;
constexpr int kPeriodEndY = 64;
constexpr int kAggregatedLabelY = 88;
constexpr int kAggregatedY = 112;
/// Where a section without a period gives the time of its aggregation.
constexpr int kUnperiodAggregatedLabelY = 64;
constexpr int kUnperiodAggregatedY = 88;
constexpr int kRowsY = 100;
constexpr int kDayLabelX = 340;
constexpr int kDayValueX = 740;
constexpr int kLeftLabelX = 315;
constexpr int kLeftValueX = 440;
constexpr int kRightLabelX = 640;
constexpr int kRightValueX = 765;
constexpr int kMonthDaysY = 148;
constexpr int kWeeksPerColumn = 26;
constexpr int kHourLabelX = 440;
constexpr int kHourValueX = 640;
constexpr int kHoursY = 124;

// A negative value means that there is none, as ValueAt reports it, and is drawn as a dash in the
// cursor colour. A real 0 is still printed as a number.
void PrintValue(int x, int y, int value) {
    if (value < 0)
        FontManager::PrintEx(x, y, TestMenuColor::kCursor, FontManager::kDefaultFont, TextAlign::kRight, "-");
    else
        FontManager::PrintEx(x, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kRight, "%d", value);
}

// The format goes to PrintEx unchanged, so text that is not a literal format has to be passed as a
// "%s" argument.
void PrintLabel(int x, int y, const char* format, auto... values) {
    FontManager::PrintEx(x, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, format, values...);
}

// Returning -1 past the end lets the pages walk a fixed number of rows even when the log is empty
// or short; the missing rows show a dash.
int ValueAt(const std::vector<int>& values, std::size_t index) {
    return index < values.size() ? values[index] : -1;
}

// An empty text is how a section says that it has not been aggregated yet, so that notice is
// printed in its place.
void PrintInfo(int y, const std::string& text) {
    if (text.empty())
        FontManager::PrintEx(kInfoX, y, TestMenuColor::kCursor, FontManager::kGrowingFont, TextAlign::kLeft, "%s",
                             "未集計です"_sjis);
    else
        FontManager::PrintEx(kInfoX, y, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft, "%s",
                             text.c_str());
}

/// The period and time of a section's aggregation; false, with the busy text, while the service aggregates.
bool DrawSectionHeader(const VirtualCoinIncomeLog::Section& section, bool withPeriod) {
    // The callers stop on false, so a busy section shows this text alone and none of its values.
    if (section.busy) {
        PrintCentredSjis(kPromptY, "只今集計中のため情報を取得できません\nしばらくたってから再度実行してください"_sjis);
        return false;
    }
    const auto label = [](int y, const char* text) {
        FontManager::PrintEx(kInfoX, y, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft, "%s",
                             text);
    };
    if (withPeriod) {
        label(kPeriodLabelY, "集計期間"_sjis);
        // With both ends empty, the notice for missing data appears once, on the first line, and
        // the second line is left out. If only the end is missing, the start is printed and the
        // notice takes the second line.
        const bool none = section.periodStart.empty() && section.periodEnd.empty();
        PrintInfo(kPeriodY, none ? "" : section.periodStart + "～"_sjis);
        if (!none)
            PrintInfo(kPeriodEndY, section.periodEnd);
    }
    // Without a period the aggregation time moves up into the place that the period would have
    // used.
    label(withPeriod ? kAggregatedLabelY : kUnperiodAggregatedLabelY, "集計日時"_sjis);
    PrintInfo(withPeriod ? kAggregatedY : kUnperiodAggregatedY, section.aggregated);
    return true;
}

// Row n shows values[firstValue + n]. An empty label leaves a gap on the screen but still uses up
// its index, so it suits only values that have a slot for the gap.
void DrawLabelledRows(std::span<const char* const> labels, const std::vector<int>& values, int firstValue) {
    for (int row = 0; row < std::ssize(labels); ++row) {
        const int y = kRowsY + kLineHeight * row;
        if (!*labels[row])
            continue;
        PrintLabel(kDayLabelX, y, "%s", labels[row]);
        PrintValue(kDayValueX, y, ValueAt(values, static_cast<std::size_t>(firstValue + row)));
    }
}

void DrawLast7Days(const VirtualCoinIncomeLog& log) {
    if (!DrawSectionHeader(log.days, true))
        return;
    constexpr const char* kLabels[] = {"TODAY",
                                       "LAST 7 DAYS AVERAGE",
                                       "LAST 7 DAYS TOTAL",
                                       "",
                                       "YESTERDAY",
                                       "-2 DAY",
                                       "-3 DAY",
                                       "-4 DAY",
                                       "-5 DAY",
                                       "-6 DAY",
                                       "-7 DAY"};
    // The empty row has no value of its own.
    constexpr int kSummaryRows = 3;
    DrawLabelledRows(std::span(kLabels, kSummaryRows), log.days.values, 0);
    // The values have no slot for the empty row, so from here on the index is one less than the
    // row: YESTERDAY is row 4 and takes values[3], and -7 DAY is row 10 and takes values[9].
    for (int row = kSummaryRows + 1; row < std::ssize(kLabels); ++row) {
        const int y = kRowsY + kLineHeight * row;
        PrintLabel(kDayLabelX, y, "%s", kLabels[row]);
        PrintValue(kDayValueX, y, ValueAt(log.days.values, static_cast<std::size_t>(row - 1)));
    }
}

void DrawLast2Months(const VirtualCoinIncomeLog& log) {
    if (!DrawSectionHeader(log.monthSection, true))
        return;
    constexpr int kMaxMonths = 2;
    constexpr int kMaxDays = 31;
    // Only the months and days that arrived are drawn, without dashes for missing ones. The upper
    // limits keep to the two columns and 31 rows that the page has room for.
    const int months = std::min(static_cast<int>(log.months.size()), kMaxMonths);
    for (int index = 0; index < months; ++index) {
        const VirtualCoinIncomeLog::Month& month = log.months[static_cast<std::size_t>(index)];
        const int labelX = index == 0 ? kLeftLabelX : kRightLabelX;
        const int valueX = index == 0 ? kLeftValueX : kRightValueX;
        PrintLabel(labelX, kRowsY, "%04d-%02d:", month.year, month.month);
        const int days = std::min(static_cast<int>(month.days.size()), kMaxDays);
        for (int day = 0; day < days; ++day) {
            const int y = kMonthDaysY + kLineHeight * day;
            PrintLabel(labelX, y, " %2d:", day + 1);
            PrintValue(valueX, y, month.days[static_cast<std::size_t>(day)]);
        }
    }
}

void DrawLast52Weeks(const VirtualCoinIncomeLog& log) {
    if (!DrawSectionHeader(log.weeks, true))
        return;
    constexpr int kWeeks = 52;
    for (int week = 0; week < kWeeks; ++week) {
        const bool left = week < kWeeksPerColumn;
        // The first 26 weeks fill the left column and the rest the right one: index 26 starts
        // again at the top row, on the right, with the label -27.
        const int y = kRowsY + kLineHeight * (week % kWeeksPerColumn);
        PrintLabel(left ? kLeftLabelX : kRightLabelX, y, "-%02d:", week + 1);
        PrintValue(left ? kLeftValueX : kRightValueX, y, ValueAt(log.weeks.values, static_cast<std::size_t>(week)));
    }
}

void DrawEachDay(const VirtualCoinIncomeLog& log) {
    if (!DrawSectionHeader(log.weekdays, true))
        return;
    FontManager::PrintEx(kDayValueX, kRowsY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kRight,
                         "TOTAL");
    constexpr const char* kDays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    for (int day = 0; day < std::ssize(kDays); ++day) {
        // The heading TOTAL takes the first row, so the days start one row lower. values[0]
        // belongs to Monday.
        const int y = kRowsY + kLineHeight * (day + 1);
        PrintLabel(kDayLabelX, y, "%s", kDays[day]);
        PrintValue(kDayValueX, y, ValueAt(log.weekdays.values, static_cast<std::size_t>(day)));
    }
}

void DrawEachHour(const VirtualCoinIncomeLog& log) {
    if (!DrawSectionHeader(log.hours, true))
        return;
    FontManager::PrintEx(kHourValueX, kRowsY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kRight,
                         "TOTAL");
    constexpr int kHours = 24;
    for (int hour = 0; hour < kHours; ++hour) {
        const int y = kHoursY + kLineHeight * hour;
        PrintLabel(kHourLabelX, y, "%02d:00", hour);
        PrintValue(kHourValueX, y, ValueAt(log.hours.values, static_cast<std::size_t>(hour)));
    }
}

void DrawDetail(const VirtualCoinLogDetail& detail) {
    // The detail has no Section of its own, so one is built with only the busy flag and the time,
    // to share the header code. The values are given by position and depend on the member order of
    // Section.
    VirtualCoinIncomeLog::Section header{detail.busy, detail.aggregated, {}, {}, {}};
    if (!DrawSectionHeader(header, false))
        return;
    DrawVirtualCoinLogTable(ToLogRows(detail.records), static_cast<int>(detail.records.size()), detail.rows);
}

}  // namespace

namespace test_menu {

// Turns the state of a query into the text to show. nullptr is returned for Busy alone, so the
// query states take any text as the end of the request; a new result must not return nullptr
// unless it means to keep waiting.
const char* LogResultMessage(Result result, bool playerLog) {
    switch (result) {
        case Result::Busy: return nullptr;
        case Result::Done: return Confirmed();
        case Result::Unavailable:
        case Result::Unreachable: return Unavailable();
        // These three read differently in the two scenes: the player's log calls the service
        // unavailable, the income log says that the information could not be fetched.
        case Result::Locked:
        case Result::UnknownCard:
        case Result::Invalid: return playerLog ? Unavailable() : "Vorlixの情報を取得できませんでした"_sjis;
        case Result::Maintenance: return "Vorlixを利用できません\nただいまサーバーメンテナンス中です"_sjis;
        // The player scene asks for a PIN and the income scene for a password, so the wording
        // follows the scene.
        case Result::WrongPassword: return playerLog ? "暗証番号が違います"_sjis : "パスワードが違います"_sjis;
        default: return "Vorlixの情報を取得できませんでした"_sjis;
    }
}

// Follows the same rule as LogResultMessage: nullptr keeps StateFuncChangePassword polling, and
// any text ends it.
const char* PasswordChangeMessage(Result result) {
    switch (result) {
        case Result::Busy: return nullptr;
        case Result::Done: return "パスワードを変更しました"_sjis;
        case Result::Unavailable:
        case Result::Unreachable: return Unavailable();
        case Result::Maintenance: return "Vorlixを利用できません\nただいまサーバーメンテナンス中です"_sjis;
        case Result::WrongPassword: return "パスワードが違います"_sjis;
        // For other results it is not known whether the service took the new password, so the text
        // only says that the change may have failed.
        default: return "パスワードの変更に失敗した可能性があります"_sjis;
    }
}

}  // namespace test_menu

bool CVirtualCoinIncomeLogTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    m_input.Create(kPasswordDigits);
    SetTitle(kVirtualCoinTitle);
    SetCaption("INCOME LOG");
    SetHelpLines(kPasswordHelp);
    // Clears what an earlier visit loaded, so that old figures cannot appear on the pages.
    m_log = {};
    m_message = nullptr;
    m_runner.Start(this, &IncomePage::StateFuncEnterPassword);
    return true;
}

void CVirtualCoinIncomeLogTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    // The states run before the input is updated, so a digit typed in this frame is acted on in
    // the next one.
    m_runner.Update();
    m_input.Update();
    CBaseTestMenuScene::OnUpdate(childReturned, result);
}

void CVirtualCoinIncomeLogTestMenuScene::ShowResult(const char* message, bool thenLog) {
    SetHelpLines(nullptr);
    // Only the pointer is kept, so the text has to outlive the message state.
    m_message = message;
    // Decides what follows the message: the first log page when true, leaving the scene when
    // false.
    m_resultOpensLog = thenLog;
    m_runner.ChangeState(&IncomePage::StateFuncShowResult);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncEnterPassword() {
    using namespace TestMenuKey;
    if (m_runner.IsFirstFrameOfState()) {
        SetHelpLines(kPasswordHelp);
        m_input.SetVisible(true);
    }
    if (m_input.IsFull()) {
        // No confirming key is needed; the eighth digit starts the query.
        m_runner.ChangeState(&IncomePage::StateFuncQueryLog);
    } else if ((TestMenuKeyHold & KEY_TEST) && (TestMenuKeyTrigger & KEY_SERVICE)) {
        m_input.Commit();
        m_runner.ChangeState(&IncomePage::StateFuncEditPassword, EditStep::Start);
    } else if (IsExecuteTriggered()) {
        Return();
    }
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncEditPassword() {
    // Tested ahead of the steps, so the change can be abandoned at any of them, before anything
    // has been sent.
    if (IsExecuteTriggered()) {
        Return();
        return;
    }
    switch (m_runner.GetStep<EditStep>()) {
        case EditStep::Start:
            SetHelpLines(kChangeHelp);
            // The steps rely on Commit to start an empty entry and to keep the previous one for
            // GetCommitted. Without the empty entry, the next step would find the input full at
            // once.
            m_input.Commit();
            m_runner.ChangeStep(EditStep::Old);
            break;
        case EditStep::Old:
            if (m_input.IsFull()) {
                // The old password needs its own copy, because the Commit of the New step puts the
                // new password in its place as the committed one.
                m_oldPassword = m_input.GetEntry();
                m_input.Commit();
                m_runner.ChangeStep(EditStep::New);
            }
            break;
        case EditStep::New:
            if (m_input.IsFull()) {
                m_input.Commit();
                m_runner.ChangeStep(EditStep::Again);
            }
            break;
        case EditStep::Again:
            if (!m_input.IsFull())
                break;
            // At this point the committed value is the first entry of the new password and the
            // current entry is its repetition. A mismatch is reported before the comparison with
            // the old password, and neither case contacts the service.
            if (m_input.GetEntry() != m_input.GetCommitted())
                ShowResult("パスワードの確認入力が正しくありません"_sjis, false);
            else if (m_input.GetEntry() == m_oldPassword)
                ShowResult("パスワードを変更しません"_sjis, false);
            else {
                SetHelpLines(nullptr);
                // The entry is not committed here, since StateFuncChangePassword still reads the
                // new password from it.
                m_runner.ChangeState(&IncomePage::StateFuncChangePassword);
            }
            break;
    }
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePassword() {
    if (m_runner.IsFirstFrameOfState())
        ulm_orbcoin_opchpass(m_oldPassword, m_input.GetEntry());
    // The status is polled from the frame of the request on. Even a successful change closes the
    // scene after its message, so the log has to be opened again with the new password.
    if (const char* message = PasswordChangeMessage(ulm_orbcoin_query_general_status()))
        ShowResult(message, false);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncQueryLog() {
    if (m_runner.IsFirstFrameOfState()) {
        SetHelpLines(nullptr);
        ulm_orbcoin_incomelog(m_input.GetEntry());
    }
    // The wait call receives m_log to fill, and the pages read it only after a Done result.
    const Result result = ulm_orbcoin_incomelog_wait(m_log);
    if (const char* message = LogResultMessage(result, false))
        ShowResult(message, result == Result::Done);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncShowResult() {
    // A success is announced for the same time as a failure, so the pages open only after the
    // message has had its 180 frames.
    if (m_runner.GetFramesInState() < kResultFrames)
        return;
    m_input.SetVisible(false);
    m_message = nullptr;
    if (!m_resultOpensLog) {
        Return();
        return;
    }
    SetHelpLines(kPagesHelp);
    m_runner.ChangeState(&IncomePage::StateFuncLast7Days);
}

void CVirtualCoinIncomeLogTestMenuScene::TurnPages(int page) {
    using namespace TestMenuKey;
    using State = void (IncomePage::*)();
    // The table must follow the order of Page, because the number of the page indexes it.
    constexpr State kPages[kPageCount] = {&IncomePage::StateFuncLast7Days,   &IncomePage::StateFuncLast2Months,
                                          &IncomePage::StateFuncLast52Weeks, &IncomePage::StateFuncEachDay,
                                          &IncomePage::StateFuncEachHour,    &IncomePage::StateFuncDetail};
    // Leaving comes first, so an exit key pressed together with a page key does not turn the page.
    // The sums wrap at both ends: from page 5, (5 + 1) % 6 gives 0, and from page 0, (0 + 6 - 1) %
    // 6 gives 5.
    if (IsExecuteTriggered())
        Return();
    else if (TestMenuKeyRepeat & (KEY_BT_D | KEY_TEST))
        m_runner.ChangeState(kPages[(page + 1) % kPageCount]);
    else if (TestMenuKeyRepeat & KEY_BT_C)
        m_runner.ChangeState(kPages[(page + kPageCount - 1) % kPageCount]);
}

// Each page is a state of its own and passes its own number, so the current state is the only
// record of the page shown and DrawPage can find it with Is.
void CVirtualCoinIncomeLogTestMenuScene::StateFuncLast7Days() {
    TurnPages(kLast7Days);
}
void CVirtualCoinIncomeLogTestMenuScene::StateFuncLast2Months() {
    TurnPages(kLast2Months);
}
void CVirtualCoinIncomeLogTestMenuScene::StateFuncLast52Weeks() {
    TurnPages(kLast52Weeks);
}
void CVirtualCoinIncomeLogTestMenuScene::StateFuncEachDay() {
    TurnPages(kEachDay);
}
void CVirtualCoinIncomeLogTestMenuScene::StateFuncEachHour() {
    TurnPages(kEachHour);
}
void CVirtualCoinIncomeLogTestMenuScene::StateFuncDetail() {
    TurnPages(kDetail);
}

void CVirtualCoinIncomeLogTestMenuScene::DrawPasswordChange() {
    PrintCentredSjis(kPromptY, "パスワードを変更します"_sjis);
    PrintCentredSjis(kOldLabelY, "古いパスワード"_sjis);
    // The comparisons below need EditStep to be declared in the order in which the steps run.
    const EditStep step = m_runner.GetStep<EditStep>();
    const int typed = m_input.GetLength();
    // Draws one row of boxes: the current step shows the digits typed so far, a finished step
    // shows a full row, and a step still to come shows nothing. At New with 3 digits typed, the
    // old row is full, the new row has 3 and the repeated row is absent.
    const auto boxes = [&](int y, EditStep own) {
        if (step == own)
            DrawDigitBoxes(y, typed, kPasswordDigits, true);
        else if (step > own)
            DrawDigitBoxes(y, kPasswordDigits, kPasswordDigits, true);
    };
    boxes(kOldDigitsY, EditStep::Old);
    if (step >= EditStep::New)
        PrintCentredSjis(kNewLabelY, "新しいパスワード"_sjis);
    boxes(kNewDigitsY, EditStep::New);
    boxes(kAgainDigitsY, EditStep::Again);
}

void CVirtualCoinIncomeLogTestMenuScene::DrawPage() {
    using Draw = void (*)(const VirtualCoinIncomeLog&);
    using State = void (IncomePage::*)();
    // Ties each page state to its title and its drawing function. Apart from TurnPages, this is
    // the second table that a new page has to be added to.
    constexpr struct {
        State state;
        Page page;
        Draw draw;
    } kDraws[] = {
        {&IncomePage::StateFuncLast7Days, kLast7Days, DrawLast7Days},
        {&IncomePage::StateFuncLast2Months, kLast2Months, DrawLast2Months},
        {&IncomePage::StateFuncLast52Weeks, kLast52Weeks, DrawLast52Weeks},
        {&IncomePage::StateFuncEachDay, kEachDay, DrawEachDay},
        {&IncomePage::StateFuncEachHour, kEachHour, DrawEachHour},
        {&IncomePage::StateFuncDetail, kDetail, [](const VirtualCoinIncomeLog& log) { DrawDetail(log.detail); }}};
    for (const auto& entry : kDraws) {
        if (m_runner.Is(entry.state)) {
            FontManager::PrintEx(kCentreX, kPageTitleY, TestMenuColor::kNormal, FontManager::kDefaultFont,
                                 TextAlign::kCenter, "%s", kPageTitles[entry.page]);
            entry.draw(m_log);
        }
    }
}

void CVirtualCoinIncomeLogTestMenuScene::OnDraw() {
    if (m_runner.Is(&IncomePage::StateFuncEnterPassword)) {
        PrintCentredSjis(kPromptY, "パスワードを入力してください"_sjis);
        DrawDigitBoxes(kDigitsY, m_input.GetLength(), kPasswordDigits, true);
    } else if (m_runner.Is(&IncomePage::StateFuncEditPassword)) {
        DrawPasswordChange();
    } else if (m_runner.Is(&IncomePage::StateFuncQueryLog) || m_runner.Is(&IncomePage::StateFuncChangePassword)) {
        DrawProgressText(m_runner.GetFramesInState(), "確認しています"_sjis);
    } else if (m_runner.Is(&IncomePage::StateFuncShowResult)) {
        PrintCentredSjis(kPromptY, m_message);
    } else {
        // The remaining states are the six pages. DrawPage draws nothing for a state that is not
        // in its table.
        DrawPage();
    }
    CBaseTestMenuScene::OnDraw();
}

bool CVirtualCoinPlayerLogTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    m_input.Create(kPinDigits);
    SetTitle(kVirtualCoinTitle);
    SetCaption("PLAYER'S LOG");
    SetHelpLines(kExitHelp);
    // Clears the records and the busy flag of an earlier player before a new card is read.
    m_detail = {};
    m_cardKind = UlmCardKind::Vicinity;
    m_cardNumber.clear();
    m_message = nullptr;
    IO::GetDeviceHub().GetCardUnit().StartRead(true);
    m_runner.Start(this, &PlayerPage::StateFuncWaitCard);
    return true;
}

void CVirtualCoinPlayerLogTestMenuScene::OnDetach() {
    // Reading may still be on when the scene closes without a card, so it is stopped here however
    // the scene ends.
    IO::GetDeviceHub().GetCardUnit().StopRead();
    CBaseTestMenuScene::OnDetach();
}

void CVirtualCoinPlayerLogTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    m_runner.Update();
    m_input.Update();
    CBaseTestMenuScene::OnUpdate(childReturned, result);
}

// Used when the operator leaves while the scene still waits for a card. After a card has been
// read, StateFuncWaitCard stops only the card unit.
void CVirtualCoinPlayerLogTestMenuScene::StopCard() {
    auto& hub = IO::GetDeviceHub();
    hub.GetCardUnit().ClearCard();
    hub.GetCardReader().StopRead();
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncWaitCard() {
    constexpr std::size_t kMaxCardNumber = 40;
    if (IsExecuteTriggered()) {
        StopCard();
        Return();
        return;
    }
    // Seeing the card and reading its data are separate steps, so kind and number are taken in a
    // later run of this state than the one that first noticed the card.
    if (m_runner.GetStep<CardStep>() == CardStep::Waiting) {
        if (IOUtility::IsCardInserted())
            m_runner.ChangeStep(CardStep::Read);
        return;
    }
    // If the card has gone in the meantime, the step stays at Read and goes on as soon as a card
    // is present again.
    if (!IOUtility::IsCardInserted())
        return;
    const qzio::CardKind kind = IOUtility::GetCardKind();
    // The service has its own names for card kinds: Felica becomes Proximity, no kind becomes
    // Unknown and the rest count as Vicinity.
    m_cardKind = kind == qzio::CardKind::None     ? UlmCardKind::Unknown
                 : kind == qzio::CardKind::Felica ? UlmCardKind::Proximity
                                                  : UlmCardKind::Vicinity;
    // substr also accepts a shorter number and returns it whole; only the part beyond 40
    // characters is cut off.
    m_cardNumber = IOUtility::GetCardNumber().substr(0, kMaxCardNumber);
    // Reading stops once the number is stored, so another card cannot replace it while the PIN is
    // typed.
    IO::GetDeviceHub().GetCardUnit().StopRead();
    m_runner.ChangeState(&PlayerPage::StateFuncEnterPin);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncEnterPin() {
    if (m_runner.IsFirstFrameOfState())
        m_input.SetVisible(true);
    // Leaving is tested before the full entry, so an abort in the frame after the fourth digit
    // sends no query.
    if (IsExecuteTriggered())
        Return();
    else if (m_input.IsFull())
        m_runner.ChangeState(&PlayerPage::StateFuncQueryLog);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncQueryLog() {
    if (m_runner.IsFirstFrameOfState())
        ulm_orbcoin_playerlog(m_cardNumber, m_cardKind, m_input.GetEntry());
    const Result result = ulm_orbcoin_playerlog_wait(m_detail);
    if (const char* message = LogResultMessage(result, true)) {
        // The result is logged as a number because several results share one message in this
        // scene, among them Unreachable, Locked and UnknownCard.
        zel_log_misc("app.orbcoin", "player's log: ulm_orbcoin_error = %d, balance %d, %zu records",
                     static_cast<int>(result), m_detail.balance, m_detail.records.size());
        m_message = message;
        // Kept for StateFuncShowResult, which no longer has the result and must choose between the
        // log and leaving.
        m_succeeded = result == Result::Done;
        m_runner.ChangeState(&PlayerPage::StateFuncShowResult);
    }
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncShowResult() {
    if (m_runner.GetFramesInState() < kResultFrames)
        return;
    m_input.SetVisible(false);
    if (m_succeeded)
        m_runner.ChangeState(&PlayerPage::StateFuncShowLog);
    else
        Return();
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncShowLog() {
    if (IsExecuteTriggered())
        Return();
}

void CVirtualCoinPlayerLogTestMenuScene::OnDraw() {
    constexpr int kBalanceX = 850;
    constexpr int kBalanceY = 16;
    if (m_runner.Is(&PlayerPage::StateFuncWaitCard)) {
        PrintCentredSjis(kPromptY, "orbinet passを読み取り部分にあててください"_sjis);
    } else if (m_runner.Is(&PlayerPage::StateFuncEnterPin)) {
        PrintCentredSjis(kPromptY, "暗証番号を入力してください"_sjis);
        DrawDigitBoxes(kDigitsY, m_input.GetLength(), kPinDigits, false);
    } else if (m_runner.Is(&PlayerPage::StateFuncQueryLog)) {
        DrawProgressText(m_runner.GetFramesInState(), "確認しています"_sjis);
    } else if (m_runner.Is(&PlayerPage::StateFuncShowResult)) {
        PrintCentredSjis(kPromptY, m_message);
    } else if (m_detail.busy) {
        // A query can end with Done while the service is still aggregating. The detail is then
        // marked busy, and this text takes the place of the table and the balance.
        PrintCentredSjis(kPromptY, "只今、Vorlixの情報を取得できません\nしばらくたってから再度試してください"_sjis);
    } else {
        // This is the same table that the DETAIL page of the income log uses, with the player's
        // records.
        DrawVirtualCoinLogTable(ToLogRows(m_detail.records), static_cast<int>(m_detail.records.size()), m_detail.rows);
        FontManager::PrintEx(kBalanceX, kBalanceY, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft,
                             "集計日時\n%s\n残高 %d "_sjis, m_detail.aggregated.c_str(), m_detail.balance);
    }
    CBaseTestMenuScene::OnDraw();
}
