#pragma once

#include <optional>

// Coins and credits, which outlive a restart. A play type is the place of its price in the CreditOptionRecord.

namespace UlmPlayType {
inline constexpr int kLightStart = 1;
inline constexpr int kFreeStart = 4;
inline constexpr int kStandardStart = 5;
inline constexpr int kBlasterStart = 6;
inline constexpr int kParadiseStart = 7;
inline constexpr int kPrint = 8;          ///< One print; up to five follow.
inline constexpr int kPremiumPrint = 13;  ///< The same with the premium option.
inline constexpr int kPremiumOption = 18;
inline constexpr int kPremiumTimeStart = 19;
inline constexpr int kMegamixBattleStart = 20;
inline constexpr int kArenaBattleStart = 21;
inline constexpr int kGenerator = 22;
}  // namespace UlmPlayType

struct UlmCreditStatus {
    int credits = 0;
    int coins = 0;  ///< Toward the next credit.

    bool operator==(const UlmCreditStatus&) const = default;
};
/// As the cabinet's storage holds them, so that a kill at any moment keeps every credit that was shown or could be
/// spent: a credit that a coin buys counts once its write has passed (a frame or so later), one spent at once.
UlmCreditStatus ulm_credit_get_status();

/// The credits that are missing for a play type; nothing when it has no price. In free play every start is free.
std::optional<int> ulm_credit_confirm(int playType);
/// False, with nothing taken, unless the play type is confirmed.
bool ulm_credit_consume(int playType);
void ulm_credit_coin_throw(int coins);
/// False while a coin would buy nothing that lasts: the cabinet's storage cannot keep the credits and coins (the last
/// write failed, or the room kept beside their file is given up or cannot be made), or holds no coin rate, so that a
/// coin buys no credit.
bool ulm_credit_takes_coins();
/// The SERVICE button's credit.
void ulm_credit_service();
/// Takes up changed options: the coins that wait are counted at the present rate. No credit is lost.
void ulm_credit_reset();

namespace ulm {

struct CoinRatio {
    int coins;
    int credits;
};

/// What a coin-rate code from 1 to 32 stands for.
std::optional<CoinRatio> FindCoinRatio(int code);
/// That of the present options.
std::optional<CoinRatio> GetCoinRatio();

}  // namespace ulm
