#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>
#include <vector>

#include "host/cabinet/faults.h"
#include "host/service/methods/methods.h"
#include "host/service/secrets.h"
#include "host/service/status.h"
#include "host/zel/log.h"
#include "host/zel/time.h"

namespace service {
namespace {

constexpr std::size_t kPasswordDigits = 8;
constexpr int kDetailRows = 20;
constexpr int kWeeks = 52;
constexpr int kHoursPerDay = 24;
constexpr int kSecondsPerHour = 3600;
constexpr int kFirstYear = 1900;
/// The last second of the year 9999. A ledger's time past it, or before 1970, is a damaged row's.
constexpr std::int64_t kLatestTime = 253402300799;

using Figures = std::vector<std::int64_t>;

/// A damaged row's time is shown as the nearest that can be.
std::string FormatTime(std::int64_t time) {
    const ZelDate date = zel_time_to_date(ToLocalTime(std::clamp<std::int64_t>(time, 0, kLatestTime)));
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", kFirstYear + date.year, date.month + 1,
                  date.day, date.hour, date.minute, date.second);
    return text.data();
}

/// The rows are the time, the two amounts and the card's number.
void WriteDetail(Context& call, Rows rows) {
    constexpr std::size_t kHiddenDigits = 12;
    zel::Write(call.reply, "aggregated", FormatTime(call.now));
    Put(call.reply, {{"rows", kDetailRows}});
    while (rows.Next()) {
        ZelNode* record = zel::Append(call.reply, "record");
        zel::Write(record, "time", FormatTime(rows.Number(0)));
        Put(record, {{"consumed", rows.Number(1)}, {"supplied", rows.Number(2)}});
        zel::Write(record, "card", rows.Text(3).replace(0, kHiddenDigits, kHiddenDigits, '*'));
    }
}

/// A cabinet's takings since a day.
class Income {
public:
    /// A damaged row, whose time is past any or whose amount is more than a figure holds, is logged and left out.
    Income(Context& call, std::int64_t firstDay) {
        Rows row = call.db.Query("SELECT id, time, consumed FROM ledger WHERE cabinet = ? AND time >= ?",
                                 {call.cabinet, StartOfDay(firstDay)});
        while (row.Next()) {
            const std::int64_t time = row.Number(1), amount = row.Number(2);
            if (time > kLatestTime || amount < 0 || amount > INT32_MAX) {
                zel_log_warning("service",
                                "row %lld of the ledger, of %lld at the time %lld, is left out of the takings",
                                static_cast<long long>(row.Number(0)), static_cast<long long>(amount),
                                static_cast<long long>(time));
                continue;
            }
            const std::int64_t day = DayOf(time);
            m_byDay[day] += amount;
            weekdays[day - FirstDayOfWeek(WeekOfDay(day))] += amount;
            hours[(time - StartOfDay(day)) / kSecondsPerHour] += amount;
        }
    }

    std::int64_t Sum(std::int64_t firstDay, int dayCount = 1) const {
        return std::accumulate(m_byDay.lower_bound(firstDay), m_byDay.lower_bound(firstDay + dayCount), std::int64_t{0},
                               [](std::int64_t sum, const auto& day) { return sum + day.second; });
    }

    Figures weekdays = Figures(kDaysPerWeek);
    Figures hours = Figures(kHoursPerDay);

private:
    std::map<std::int64_t, std::int64_t> m_byDay;
};

/// The figures in the 32 bits of the log's arrays; a sum past them stops at the largest.
void WriteFigures(ZelNode* node, const Figures& figures) {
    std::vector<int> values;
    for (const std::int64_t figure : figures)
        values.push_back(static_cast<int>(std::min<std::int64_t>(figure, INT32_MAX)));
    zel::WriteArray(node, "values", std::span(values));
}

void WriteSection(Context& call, std::string_view name, std::int64_t firstDay, std::int64_t end,
                  const Figures& figures) {
    ZelNode* section = zel::Append(call.reply, name);
    zel::Write(section, "start", FormatTime(StartOfDay(firstDay)));
    zel::Write(section, "end", FormatTime(end));
    WriteFigures(section, figures);
}

void WriteMonths(Context& call, const Income& income) {
    const ZelDate today = zel_time_to_date(ToLocalTime(call.now));
    const auto firstDayOf = [&](int monthsBack) {
        return zel_time_from_date({.year = today.year, .month = today.month - monthsBack}) / kSecondsPerDay;
    };
    WriteSection(call, "months", firstDayOf(1), call.now, {});
    for (const int monthsBack : {1, 0}) {
        Figures days;
        for (std::int64_t day = firstDayOf(monthsBack); day < firstDayOf(monthsBack - 1); ++day)
            days.push_back(income.Sum(day));
        const ZelDate date = zel_time_to_date(firstDayOf(monthsBack) * kSecondsPerDay);
        ZelNode* month =
            Put(zel::Append(call.reply, "month"), {{"year", kFirstYear + date.year}, {"number", date.month + 1}});
        WriteFigures(month, days);
    }
}

std::string PasswordOwner(const Context& call) {
    return std::string("operator ").append(call.cabinet);
}

/// Writes the outcome as "status".
bool CheckPassword(Context& call, bool rightWithoutOne) {
    const SecretCheck check = CheckSecret(call.db, PasswordOwner(call), call.Text("password"), call.now);
    const bool right = check == SecretCheck::Right || (check == SecretCheck::NoSecret && rightWithoutOne);
    const Status refusal = check == SecretCheck::Locked ? Status::Locked : Status::WrongSecret;
    zel::Write(call.reply, "status", right ? Status::Ok : refusal);
    return right;
}

}  // namespace

void WriteLedger(Context& call, Player player, std::int64_t consumed, std::int64_t supplied, std::int64_t item) {
    call.db.Run("INSERT INTO ledger (time, cabinet, player, consumed, supplied, item) VALUES (?, ?, ?, ?, ?, ?)",
                {call.now, call.cabinet, player, consumed, supplied, item});
}

void AnswerConsume(Context& call) {
    if (cabinet::HasFault(cabinet::Fault::EmoneyMaintenance))
        throw Refusal{kMaintenance};
    const Player player = call.RequirePlayer();
    const std::int64_t amount = call.Number("amount");
    const std::int64_t extra = call.Number("extra");
    if (amount < 0 || extra < 0)
        throw Refusal{kBadRequest};
    const bool paid =
        !cabinet::HasFault(cabinet::Fault::BalanceLow) &&
        call.db.Run("UPDATE cards SET balance = balance - ?1 WHERE id = ?2 AND balance >= ?1", {amount, player}) > 0;
    if (paid)
        WriteLedger(call, player, amount + extra, extra, call.Number("item"));
    zel::Write(call.reply, "status", paid ? Status::Ok : Status::BalanceTooLow);
    Put(call.reply, {{"balance", *call.db.Number("SELECT balance FROM cards WHERE id = ?", {player})}});
}

void AnswerIncomeLog(Context& call) {
    if (!CheckPassword(call, false))
        return;
    const std::int64_t today = DayOf(call.now);
    const std::int64_t thisWeek = WeekOfDay(today);
    const std::int64_t firstDay = FirstDayOfWeek(thisWeek - kWeeks);
    const Income income(call, firstDay);

    const std::int64_t lastDays = income.Sum(today - kDaysPerWeek, kDaysPerWeek);
    Figures days = {income.Sum(today), lastDays / kDaysPerWeek, lastDays};
    for (int back = 1; back <= kDaysPerWeek; ++back)
        days.push_back(income.Sum(today - back));
    Figures weeks;
    for (int back = 1; back <= kWeeks; ++back)
        weeks.push_back(income.Sum(FirstDayOfWeek(thisWeek - back), kDaysPerWeek));

    WriteSection(call, "days", today - kDaysPerWeek, call.now, days);
    WriteSection(call, "weeks", firstDay, StartOfDay(FirstDayOfWeek(thisWeek)) - 1, weeks);
    WriteSection(call, "weekdays", firstDay, call.now, income.weekdays);
    WriteSection(call, "hours", firstDay, call.now, income.hours);
    WriteMonths(call, income);
    WriteDetail(call, call.db.Query("SELECT time, consumed, supplied, ifnull(number, card_id) FROM ledger "
                                    "JOIN cards ON cards.id = player WHERE cabinet = ? ORDER BY ledger.id DESC LIMIT ?",
                                    {call.cabinet, kDetailRows}));
}

void AnswerPlayerLog(Context& call) {
    const std::optional<Player> player = Authenticate(call);
    if (!player)
        return;
    Put(call.reply, {{"balance", *call.db.Number("SELECT balance FROM cards WHERE id = ?", {*player})}});
    WriteDetail(call, call.db.Query("SELECT time, consumed, supplied, ifnull(number, card_id) FROM ledger "
                                    "JOIN cards ON cards.id = player WHERE player = ? ORDER BY ledger.id DESC LIMIT ?",
                                    {*player, kDetailRows}));
}

void AnswerChangePassword(Context& call) {
    if (!IsMadeOf(call.Text("new_password"), kPasswordDigits, kDigits))
        throw Refusal{kBadRequest};
    if (CheckPassword(call, true))
        StoreSecret(call.db, PasswordOwner(call), call.Text("new_password"));
}

}  // namespace service
