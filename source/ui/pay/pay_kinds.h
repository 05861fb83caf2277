#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gamedata/credit_state.h"
#include "network/reports/statistics.h"
#include "platform/region.h"

// What the game sells and how it is paid. A pay kind names one thing bought and one means: the odd kinds 1 to 25 are
// paid with credit, the even kinds 2 to 26 with e-money, and kind n+1 buys what kind n buys. Main thread only.

using PayKind = std::uint32_t;

namespace PayKinds {
inline constexpr PayKind kNone = 0;
inline constexpr PayKind kLightCredit = 1;
inline constexpr PayKind kLightVorlix = 2;
inline constexpr PayKind kStandardCredit = 3;
inline constexpr PayKind kStandardVorlix = 4;
inline constexpr PayKind kBlasterCredit = 5;
inline constexpr PayKind kBlasterVorlix = 6;
inline constexpr PayKind kParadiseCredit = 7;
inline constexpr PayKind kParadiseVorlix = 8;
inline constexpr PayKind kPrintCredit = 9;  ///< One to four pieces.
inline constexpr PayKind kPrintVorlix = 10;
inline constexpr PayKind kPremiumTimeCredit = 11;
inline constexpr PayKind kPremiumTimeVorlix = 12;
inline constexpr PayKind kMegamixCredit = 13;
inline constexpr PayKind kMegamixVorlix = 14;
inline constexpr PayKind kArenaLightCredit = 15;
inline constexpr PayKind kArenaLightVorlix = 16;
inline constexpr PayKind kGeneratorCredit = 17;
inline constexpr PayKind kGeneratorVorlix = 18;
inline constexpr PayKind kArenaStandardCredit = 19;
inline constexpr PayKind kArenaStandardVorlix = 20;
inline constexpr PayKind kSingleLightCredit = 21;
inline constexpr PayKind kSingleLightVorlix = 22;
inline constexpr PayKind kSingleStandardCredit = 23;
inline constexpr PayKind kSingleStandardVorlix = 24;
inline constexpr PayKind kWlkStandardCredit = 25;
inline constexpr PayKind kWlkStandardVorlix = 26;
inline constexpr PayKind kLast = 26;
}  // namespace PayKinds

enum class PayClass : std::uint32_t { None = 0, Vorlix = 1, Credit = 2 };

/// How a check-in or a payment ended. The pay flow ends a cancelled payment as Failed; Cancelled is the value that
/// callers and their logs keep for it all the same.
enum class PayResult : std::uint32_t {
    None = 0,
    Busy = 1,
    Done = 2,
    Short = 3,
    Maintenance = 4,
    Cancelled = 5,
    Failed = 6
};

namespace ui {

struct PayKindPrice {
    static constexpr std::uint32_t kNoPrice = 999999;

    PayKind kind = PayKinds::kNone;
    PayClass payClass = PayClass::None;
    std::uint32_t price = kNoPrice;  ///< Credits, or yen.

    /// Whether a purchase may be asked at this price: an e-money price that the service does not give reads as 0,
    /// and nothing is offered or charged by it, as its charge would be one that the player was never shown.
    bool IsChargeable() const { return payClass == PayClass::Credit || (payClass == PayClass::Vorlix && price > 0); }
};

/// What a play bought with a kind counts and starts; nothing for the purchases of items.
struct PlayPurchase {
    network::CoinStatistic statistic;
    gamedata::StartType startType;
};

inline constexpr std::size_t kPaymentSlots = 4;
using PaymentKinds = std::array<PayKind, kPaymentSlots>;

}  // namespace ui

/// The kinds that a play mode offers, in their order; empty slots hold 0.
ui::PaymentKinds GetPaymentKinds(gamedata::GameMode mode, platform::RegionCode region, bool vorlixCheckedIn);
PayClass GetPayKindClass(PayKind kind);
/// For the print kinds `count` is the number of pieces and `premium` the purchase flag; the others ignore both.
ui::PayKindPrice GetPayKindPrice(PayKind kind, int count = 0, bool premium = false);
/// True for every e-money kind; for a credit kind, whether the credits are in.
bool CanPayByCredit(PayKind kind, int count = 0, bool premium = false);
/// True when the credit was taken or the e-money service has accepted the request. Either way the kind becomes the
/// one that GetConsumeStatus answers for.
bool ConsumePayment(PayKind kind, int count = 0, bool premium = false);
/// For the kind of the last ConsumePayment; None for any other.
PayResult GetConsumeStatus(PayKind kind);

namespace ui {

/// Forgets the last consume, once its status has been read for good.
void ClearConsumeStatus();
std::optional<PlayPurchase> GetPlayPurchase(PayKind kind);
/// Notes a play that has been paid for: one paid with e-money uses up a premium start while the premium prices are in
/// force.
void CountPaidPlay(PayKind kind);
/// Whether a decided kind stands in the region: some are not sold in Japan.
bool IsPayKindSoldIn(PayKind kind, platform::RegionCode region);

}  // namespace ui
