/*
 * Keeps the cabinet's credits and coins as stored numbers and turns coins into credits at the rate
 * the options give. Prices and the rate are read from the credit options on each call. Changes
 * start from the counted numbers, while confirming and consuming go by the status, which can lag
 * behind until a write has passed. Sums are made in 64 bits and held to a fixed range before they
 * are stored.
 */
#include "host/ulm/credit.h"

#include <algorithm>

#include "host/ulm/internal.h"
#include "host/ulm/options.h"
#include "host/zel/log.h"

namespace {

constexpr int kFreePlayByte = 0;
constexpr int kCoinRateByte = 59;
/// More credits or coins than any cabinet takes between two services; a count above it was not written here.
constexpr int kMostCredits = 99999;

// Coins first, then the credits they buy. A code is the place counted from 1, so code 8 is {2, 1}:
// two coins for one credit.
constexpr ulm::CoinRatio kCoinRatios[] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4},  {1, 5},  {1, 6},  {1, 7},  {2, 1},  {2, 3},  {2, 5},  {3, 1},
    {3, 2}, {3, 4}, {4, 1}, {4, 3},  {4, 5},  {5, 1},  {5, 2},  {6, 1},  {6, 5},  {7, 1},  {7, 2},
    {8, 1}, {8, 3}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1},
};

bool IsStart(int playType) {
    return playType < UlmPlayType::kPrint ||
           (playType >= UlmPlayType::kPremiumTimeStart && playType <= UlmPlayType::kArenaBattleStart);
}

std::optional<int> GetPrice(int playType) {
    CreditOptionRecord options{};
    // The range check keeps the index off the free-play byte and the coin rate. In free play,
    // prints, the premium option and the generator still cost their price.
    if (playType < UlmPlayType::kLightStart || playType > UlmPlayType::kGenerator ||
        ulm_credit_get_option_blocking(options) != 0)
        return std::nullopt;
    return options[kFreePlayByte] == 1 && IsStart(playType) ? 0 : options[playType];
}

/// The credits and coins as counted, which may not have reached the disc yet.
UlmCreditStatus GetCounted() {
    return {ulm::LoadNumber("credits", kMostCredits), ulm::LoadNumber("coins", kMostCredits)};
}

void Store(const UlmCreditStatus& status) {
    if (status != GetCounted())
        ulm::StoreNumbers({{"credits", status.credits}, {"coins", status.coins}});
}

/// A count held to its range, so that no sum overflows; what lies beyond it is logged.
int Held(std::string_view name, std::int64_t count) {
    if (count > kMostCredits)
        zel_log_warning("ulm", "%.*s %lld is more than the %d that is kept; %lld not kept",
                        static_cast<int>(name.size()), name.data(), static_cast<long long>(count), kMostCredits,
                        static_cast<long long>(count - kMostCredits));
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMostCredits));
}

void AddCredits(int credits) {
    UlmCreditStatus status = GetCounted();
    status.credits = Held("credits", std::int64_t{status.credits} + credits);
    Store(status);
}

}  // namespace

std::optional<ulm::CoinRatio> ulm::FindCoinRatio(int code) {
    return code >= 1 && code <= std::ssize(kCoinRatios) ? std::optional(kCoinRatios[code - 1]) : std::nullopt;
}

std::optional<ulm::CoinRatio> ulm::GetCoinRatio() {
    CreditOptionRecord options{};
    return ulm_credit_get_option_blocking(options) == 0 ? FindCoinRatio(options[kCoinRateByte]) : std::nullopt;
}

UlmCreditStatus ulm_credit_get_status() {
    // A credit bought counts once it is on the disc, and one spent at once.
    const int credits = ulm::LoadKeptNumber("credits", kMostCredits);
    // With 4 credits on the disc and 5 counted after a purchase this gives 4; with 4 on the disc
    // and 3 counted after a play it gives 3.
    return {std::min(credits, GetCounted().credits), ulm::LoadKeptNumber("coins", kMostCredits)};
}

std::optional<int> ulm_credit_confirm(int playType) {
    const std::optional<int> price = GetPrice(playType);
    return price ? std::optional(std::max(*price - ulm_credit_get_status().credits, 0)) : std::nullopt;
}

bool ulm_credit_takes_coins() {
    return ulm::IsStoredStateKept() && ulm::GetCoinRatio();
}

bool ulm_credit_consume(int playType) {
    const std::optional<int> price = GetPrice(playType);
    if (!price || *price > ulm_credit_get_status().credits)
        return false;
    // The status is at most the counted number, so this cannot take the count below 0.
    AddCredits(-*price);
    return true;
}

void ulm_credit_coin_throw(int coins) {
    UlmCreditStatus status = GetCounted();
    std::int64_t allCoins = std::int64_t{status.coins} + std::max(coins, 0);
    if (const auto ratio = ulm::GetCoinRatio()) {
        // At {2, 3}, 1 waiting coin and 4 new ones make 5, which buy 6 credits and leave 1 coin.
        // Without a rate the coins just add up.
        status.credits = Held("credits", status.credits + allCoins / ratio->coins * ratio->credits);
        allCoins %= ratio->coins;
    }
    status.coins = Held("coins", allCoins);
    Store(status);
}

void ulm_credit_service() {
    AddCredits(1);
}

void ulm_credit_reset() {
    // Even no new coins convert those that wait: 2 left over at three per credit become a credit
    // once the rate is two per credit.
    ulm_credit_coin_throw(0);
}
