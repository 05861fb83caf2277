#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/ulm/card_manager.h"

// E-money. One operation runs at a time and is polled once a frame; amounts are yen.

namespace UlmOrbcoinItem {
inline constexpr int kLightStart = 1;
inline constexpr int kStandardStart = 4;
inline constexpr int kBlasterStart = 5;
inline constexpr int kParadiseStart = 6;
inline constexpr int kPrint = 7;          ///< One print; up to five follow.
inline constexpr int kPremiumPrint = 12;  ///< The same with the premium option.
inline constexpr int kPremiumOption = 17;
inline constexpr int kPremiumTimeStart = 18;
inline constexpr int kMegamixBattleStart = 19;
inline constexpr int kArenaBattleStart = 20;
inline constexpr int kGenerator = 21;
}  // namespace UlmOrbcoinItem

enum class UlmOrbcoinStatus { Usable = 0, Unavailable = 1, NotOffered = 2 };
enum class UlmOrbcoinSession { None = 0, CheckingIn = 1, CheckedIn = 2 };

enum class UlmOrbcoinResult {
    Done = 0,
    Busy = 1,
    Invalid = -1,
    Refused = -2,  ///< Another operation runs, or nobody is checked in.
    Aborted = -3,
    UnknownCard = -5,
    WrongPassword = -6,
    Locked = -7,
    BalanceTooLow = -8,
    Unreachable = -15,
    Maintenance = -17,
    Unavailable = -21,
};

UlmOrbcoinStatus ulm_orbcoin_get_status();
/// Ends the session and forgets the operation under way.
void ulm_orbcoin_reset();
/// Stops waiting for the operation under way.
void ulm_orbcoin_abort();
UlmOrbcoinResult ulm_orbcoin_query_abort_status();

// A call that starts an operation gives Done when it is accepted. Otherwise its poll repeats the refusal.
UlmOrbcoinResult ulm_orbcoin_checkin(std::string_view card, UlmCardKind kind, std::string_view pin);
UlmOrbcoinResult ulm_orbcoin_query_checkin_status();
UlmOrbcoinSession ulm_orbcoin_query_session_state();
UlmOrbcoinResult ulm_orbcoin_checkout();

/// Negative for an item without a price.
int ulm_orbcoin_query_price(int item);
/// Negative without a session.
int ulm_orbcoin_query_balance();
/// Pays from the extra amount first.
UlmOrbcoinResult ulm_orbcoin_consume(int item);
UlmOrbcoinResult ulm_orbcoin_query_consume_status();

// What a session has spent passes notches. After each the PIN is asked for again, and after the last no more is sold.
bool ulm_orbcoin_query_reauth_need();
UlmOrbcoinResult ulm_orbcoin_reauth(std::string_view pin);
bool ulm_orbcoin_query_consume_excess();
/// The amount of the last notch that was passed.
int ulm_orbcoin_query_last_notch();

// The extra amount is the operator's gift to whoever pays next.
int ulm_orbcoin_query_extra();
int ulm_orbcoin_query_supply_limit();
/// Sets it, within the limit.
void ulm_orbcoin_supply_extra(int amount);

struct VirtualCoinLogRecord {
    std::string time;
    int consumed = -1;  ///< Negative for none.
    int supplied = -1;
    std::string card;  ///< Masked but for its end.
};

struct VirtualCoinLogDetail {
    static constexpr int kRows = 20;

    bool busy = false;  ///< The service has no figures yet.
    std::string aggregated;
    int balance = 0;
    /// The table's rows, 0 to kRows, as the service lays out its page: those past the records show only their number.
    int rows = kRows;
    std::vector<VirtualCoinLogRecord> records;  ///< The newest first, at most kRows.
};

struct VirtualCoinIncomeLog {
    struct Section {
        bool busy = false;
        std::string aggregated;
        std::string periodStart;
        std::string periodEnd;
        std::vector<int> values;
    };
    struct Month {
        int year = 0;
        int month = 0;  ///< From 1.
        std::vector<int> days;
    };

    Section days;      ///< Today, the average and the total of the seven days before, then those, yesterday first.
    Section weeks;     ///< 52, last week first.
    Section weekdays;  ///< Monday first.
    Section hours;
    Section monthSection;  ///< Its values are in `months`.
    std::vector<Month> months;
    VirtualCoinLogDetail detail;
};

/// A cabinet has no password at first: every one is wrong until ulm_orbcoin_opchpass has set one.
UlmOrbcoinResult ulm_orbcoin_incomelog(std::string_view password);
UlmOrbcoinResult ulm_orbcoin_incomelog_wait(VirtualCoinIncomeLog& log);
UlmOrbcoinResult ulm_orbcoin_playerlog(std::string_view card, UlmCardKind kind, std::string_view pin);
UlmOrbcoinResult ulm_orbcoin_playerlog_wait(VirtualCoinLogDetail& detail);
/// Passwords are eight digits. The first one is set whatever the old one is said to be.
UlmOrbcoinResult ulm_orbcoin_opchpass(std::string_view oldPassword, std::string_view newPassword);
UlmOrbcoinResult ulm_orbcoin_query_general_status();
