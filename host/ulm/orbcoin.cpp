/*
 * Runs a player's e-money session against the service: check-in, paying for items, confirming the
 * PIN again, and the logs and password of the operator. Each kind of request has a job in
 * g_wallet; Start fills it, and the query and wait calls poll it, which is also what applies an
 * answer to the session. One request runs at a time across all kinds. A consume needs a session
 * from an earlier check-in, and it uses up the stored extra amount before the player's balance.
 * g_wallet has no lock, so the calls belong on one thread.
 */
#include "host/ulm/orbcoin.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "host/service/secrets.h"
#include "host/service/settings.h"
#include "host/ulm/internal.h"
#include "host/ulm/options.h"
#include "host/ulm/orbcoin_logs.h"
#include "host/zel/hash.h"
#include "host/zel/log.h"

using service::Message;
using service::Status;
using Result = UlmOrbcoinResult;

namespace {

constexpr std::string_view kExtraAmount = "extra_emoney";

// The values index the jobs, and Count gives their number, so it must stay last.
enum class Kind { CheckIn, Consume, IncomeLog, PlayerLog, ChangePassword, Count };

/// Remembers a PIN, for as long as a session lasts, without holding its digits.
class PinPrint {
public:
    explicit PinPrint(std::string_view pin) : m_digest(Digest(pin)) {}
    bool Matches(std::string_view pin) const { return Digest(pin) == m_digest; }

private:
    zel::Sha1::Digest Digest(std::string_view pin) const {
        return zel::Sha1::Of(zel::AsBytes(m_salt + std::string(pin)));
    }

    // Declared before the digest because members are initialised in this order and the digest is
    // computed from the salt. A copy takes both along, so it matches the same PIN.
    std::string m_salt = service::RandomHex(32);
    zel::Sha1::Digest m_digest;
};

struct Session {
    std::string refId;
    PinPrint pin;
    int balance = 0;
    // What this session has paid from the balance, without the extra amount. The notches are
    // reckoned from it.
    int spent = 0;
    // The highest notch for which the PIN has been given again.
    int confirmedNotch = 0;
};

/// The last operation of a kind.
struct Job {
    // While this is Busy the operation must be set, as Poll uses it without a check. Refused is
    // also the answer for a kind that was never started.
    Result result = Result::Refused;
    std::optional<ulm::Operation> operation;
    /// Takes the reply when the service has agreed.
    std::function<void(const ZelNode*)> finish;
};

struct Wallet {
    std::optional<Session> session;
    std::array<Job, static_cast<int>(Kind::Count)> jobs;
} g_wallet;

Job& GetJob(Kind kind) {
    return g_wallet.jobs[static_cast<int>(kind)];
}

Result ToResult(service::Result result, const ulm::Operation& operation) {
    // The outcome of the call is judged first, since without success there may be no reply to take
    // a status from. A reply without a status reads as InvalidCard and so ends as UnknownCard.
    if (result != service::kSucceeded)
        return result == service::kMaintenance ? Result::Maintenance : Result::Unreachable;
    switch (operation.GetStatus()) {
        case Status::Ok: return Result::Done;
        case Status::WrongSecret: return Result::WrongPassword;
        case Status::Locked: return Result::Locked;
        case Status::BalanceTooLow: return Result::BalanceTooLow;
        default: return Result::UnknownCard;
    }
}

// Moves a busy job on and returns its result. The result leaves Busy with the first answer, so
// `finish` runs at most once for each request, and later polls repeat the stored result.
Result Poll(Job& job) {
    if (const auto answer = job.result == Result::Busy ? job.operation->Poll() : std::nullopt) {
        job.result = ToResult(*answer, *job.operation);
        if (job.result == Result::Done && job.finish)
            job.finish(job.operation->GetReply());
    }
    return job.result;
}

Result Refuse(Kind kind, Result reason) {
    // A request refused because this kind is still running must not overwrite Busy, or the running
    // one would never be polled to its end. The caller gets the reason in any case.
    if (Job& job = GetJob(kind); job.result != Result::Busy)
        job.result = reason;
    return reason;
}

Result Start(Kind kind, std::string_view method, Message request, std::function<void(const ZelNode*)> finish = {}) {
    // Polling here settles a job whose answer has come but was not asked for yet, so that it does
    // not block the new request.
    if (std::ranges::any_of(g_wallet.jobs, [](Job& job) { return Poll(job) == Result::Busy; }))
        return Refuse(kind, Result::Refused);
    if (!service::IsEmoneyOffered())
        return Refuse(kind, Result::Unavailable);
    // A consume whose answer was lost may have been charged: it is asked after until the service says.
    const auto patience =
        kind == Kind::Consume ? ulm::Operation::Patience::UntilAnswered : ulm::Operation::Patience::ThreeSends;
    GetJob(kind) = {Result::Busy, ulm::Operation(method, std::move(request), patience), std::move(finish)};
    // Done here says that the request is under way; its outcome comes from polling the job.
    return Result::Done;
}

template <class Log>
Result PollLog(Kind kind, Log& log, Log (*read)(const ZelNode*)) {
    Job& job = GetJob(kind);
    // The log is left untouched until the job is Done. The reply stays with the job, so asking
    // again reads the same log again.
    if (Poll(job) == Result::Done)
        log = read(job.operation->GetReply());
    return job.result;
}

/// Before a consume under way is given up: the service may have charged it, whether its answer is late or lost.
void LogConsumeInDoubt() {
    if (GetJob(Kind::Consume).result == Result::Busy)
        zel_log_warning("ulm",
                        "an e-money consume that the service has not answered is given up; the service may have "
                        "charged it, and the player's log shows whether it did");
}

}  // namespace

UlmOrbcoinStatus ulm_orbcoin_get_status() {
    if (!service::IsEmoneyOffered())
        return UlmOrbcoinStatus::NotOffered;
    return service::GetLineState() == service::LineState::Up ? UlmOrbcoinStatus::Usable : UlmOrbcoinStatus::Unavailable;
}

void ulm_orbcoin_reset() {
    // Must come before the wallet is emptied, as it looks at the consume job.
    LogConsumeInDoubt();
    g_wallet = {};
}

void ulm_orbcoin_abort() {
    // Takes in an answer that has already arrived, so that the warning is kept for a consume that
    // is really open.
    Poll(GetJob(Kind::Consume));
    LogConsumeInDoubt();
    for (Job& job : g_wallet.jobs) {
        if (Poll(job) == Result::Busy)
            job.result = Result::Aborted;
    }
}

UlmOrbcoinResult ulm_orbcoin_query_abort_status() {
    // Counting visits every job, so one call moves all of them on, where a search would stop at
    // the first busy one.
    return std::ranges::count(g_wallet.jobs, Result::Busy, Poll) > 0 ? Result::Busy : Result::Done;
}

UlmOrbcoinResult ulm_orbcoin_checkin(std::string_view card, UlmCardKind, std::string_view pin) {
    const Result result =
        Start(Kind::CheckIn, "card.login", Message().With("card", card).With("pin", pin),
              [print = PinPrint(pin)](const ZelNode* reply) {
                  g_wallet.session = {zel::ReadText(reply, "refid"), print, zel::ReadOr(reply, "balance", 0)};
              });
    if (result == Result::Done)
        g_wallet.session.reset();
    return result;
}

UlmOrbcoinResult ulm_orbcoin_query_checkin_status() {
    return Poll(GetJob(Kind::CheckIn));
}

UlmOrbcoinSession ulm_orbcoin_query_session_state() {
    // Polled before the session is looked at, as this very call may create it.
    if (ulm_orbcoin_query_checkin_status() == Result::Busy)
        return UlmOrbcoinSession::CheckingIn;
    return g_wallet.session ? UlmOrbcoinSession::CheckedIn : UlmOrbcoinSession::None;
}

UlmOrbcoinResult ulm_orbcoin_checkout() {
    // A consume under way goes on; its answer then finds no session to update but still takes off
    // the extra amount.
    return std::exchange(g_wallet.session, std::nullopt) ? Result::Done : Result::Refused;
}

// Gives -1 when the item has no price, which differs from a price of 0.
int ulm_orbcoin_query_price(int item) {
    constexpr int kEnabledByte = 0, kFirstPriceByte = 4;
    VirtualCoinOptionRecord options{};
    if (item < UlmOrbcoinItem::kLightStart || item > UlmOrbcoinItem::kGenerator ||
        ulm_orbcoin_get_option(options) != 0 || options[kEnabledByte] == 0)
        return -1;
    // Item 3 has its price at bytes 8 and 9; 0x2C, 0x01 there make 300.
    const int place = kFirstPriceByte + 2 * (item - 1);
    return options[place] | options[place + 1] << 8;
}

int ulm_orbcoin_query_balance() {
    return g_wallet.session ? g_wallet.session->balance : -1;
}

UlmOrbcoinResult ulm_orbcoin_consume(int item) {
    const int price = ulm_orbcoin_query_price(item);
    if (price < 0)
        return Refuse(Kind::Consume, Result::Invalid);
    if (!g_wallet.session || ulm_orbcoin_query_consume_excess())
        return Refuse(Kind::Consume, Result::Refused);
    // The extra amount pays first: with a price of 300 and 120 extra, 180 is charged to the
    // balance. If the extra covers the price, the amount sent is 0.
    const int extra = std::min(price, ulm_orbcoin_query_extra());
    return Start(Kind::Consume, "emoney.consume",
                 Message()
                     .With("refid", g_wallet.session->refId)
                     .With("amount", price - extra)
                     .With("extra", extra)
                     .With("item", item),
                 [price, extra](const ZelNode* reply) {
                     if (extra > 0)
                         ulm_orbcoin_supply_extra(ulm_orbcoin_query_extra() - extra);
                     if (g_wallet.session) {
                         // The service's balance replaces ours instead of being reckoned here.
                         g_wallet.session->balance = zel::ReadOr(reply, "balance", 0);
                         g_wallet.session->spent += price - extra;
                     }
                 });
}

UlmOrbcoinResult ulm_orbcoin_query_consume_status() {
    return Poll(GetJob(Kind::Consume));
}

bool ulm_orbcoin_query_reauth_need() {
    // With a step of 1000 and 2500 spent, the last notch is 2000; if 1000 was confirmed, the PIN
    // is needed again.
    return g_wallet.session && ulm_orbcoin_query_last_notch() > g_wallet.session->confirmedNotch;
}

UlmOrbcoinResult ulm_orbcoin_reauth(std::string_view pin) {
    if (!g_wallet.session)
        return Result::Refused;
    // Compared with the print from the check-in, without asking the service.
    if (!g_wallet.session->pin.Matches(pin))
        return Result::WrongPassword;
    // Confirms the notch and not the sum spent, so the next request for the PIN comes at the next
    // multiple of the step.
    g_wallet.session->confirmedNotch = ulm_orbcoin_query_last_notch();
    return Result::Done;
}

bool ulm_orbcoin_query_consume_excess() {
    // The notch is compared, not the sum: with a step of 1000, a limit of 2500 is reached at 3000
    // spent.
    return ulm_orbcoin_query_last_notch() >= service::GetSetting("emoney/last_notch", INT32_MAX);
}

int ulm_orbcoin_query_last_notch() {
    const int step = static_cast<int>(service::GetSetting("emoney/notch"));
    // Whole division rounds down to a multiple of the step. Without a session or a positive step
    // the notch is 0, so no PIN is asked for again.
    return g_wallet.session && step > 0 ? g_wallet.session->spent / step * step : 0;
}

int ulm_orbcoin_query_extra() {
    return ulm::LoadNumber(kExtraAmount);
}

int ulm_orbcoin_query_supply_limit() {
    // Clamped in 64 bits before the cast, so a large setting becomes 65535 instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(service::GetSetting("emoney/supply_limit"), 0, UINT16_MAX));
}

void ulm_orbcoin_supply_extra(int amount) {
    // Sets the amount and does not add to it, so a caller passes the new total, as a consume does
    // with what remains.
    ulm::StoreNumbers({{kExtraAmount, std::clamp(amount, 0, ulm_orbcoin_query_supply_limit())}});
}

UlmOrbcoinResult ulm_orbcoin_incomelog(std::string_view password) {
    // Needs no `finish`: the wait call reads the log from the reply itself.
    return Start(Kind::IncomeLog, "emoney.income_log", Message().With("password", password));
}

UlmOrbcoinResult ulm_orbcoin_incomelog_wait(VirtualCoinIncomeLog& log) {
    return PollLog(Kind::IncomeLog, log, ulm::ReadIncomeLog);
}

UlmOrbcoinResult ulm_orbcoin_playerlog(std::string_view card, UlmCardKind, std::string_view pin) {
    // Goes by card and PIN, so no session is needed.
    return Start(Kind::PlayerLog, "emoney.player_log", Message().With("card", card).With("pin", pin));
}

UlmOrbcoinResult ulm_orbcoin_playerlog_wait(VirtualCoinLogDetail& detail) {
    return PollLog(Kind::PlayerLog, detail, ulm::ReadDetail);
}

UlmOrbcoinResult ulm_orbcoin_opchpass(std::string_view oldPassword, std::string_view newPassword) {
    return Start(Kind::ChangePassword, "emoney.change_password",
                 Message().With("password", oldPassword).With("new_password", newPassword));
}

UlmOrbcoinResult ulm_orbcoin_query_general_status() {
    return Poll(GetJob(Kind::ChangePassword));
}
