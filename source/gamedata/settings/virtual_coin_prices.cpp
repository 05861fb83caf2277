/*
 * Computes what a play kind costs in e-money from its standard price, the coin price of its
 * credits and the operator's pattern. GetVirtualCoinBasePrice chooses between the rated price and
 * the coin price; the normal and the premium price build on that, and AddExtrasAndTax finishes
 * both. The warnings for the operator use the same helpers. Nothing is stored here: results follow
 * from the arguments, the cabinet's tax mode and the app mode at the time of the call.
 */
#include "gamedata/settings/virtual_coin_prices.h"

#include <algorithm>
#include <cstdint>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/log.h"
#include "platform/config.h"
#include "platform/text/sjis.h"

namespace {

constexpr int kLowestPrice = 10;
constexpr int kHighestPrice = gamedata::kHighestVirtualCoinPrice;
constexpr int kWarningPrice = 500;
constexpr int kPricePerCredit = 100;
constexpr int kPercent = 100;

struct KindRow {
    std::string_view text;
    int standardPrice = 0;
    /// The start cost that the kind's price follows; without one, the standard price stands in for it.
    int CoinSettings::*cost = nullptr;
    int prints = 0;
};

// Indexed by the value of PlayKind, so the rows must keep that enum's order, with one row for each
// value up to Generator. A row with neither price nor cost is charged by its extras alone.
constexpr KindRow kKinds[] = {
    {"LIGHT START", 200, &CoinSettings::lightStart},
    {"STANDARD START", 240},
    {"BLASTER START", 400},
    {"PARADISE START", 400, &CoinSettings::paradiseStart},
    {.prints = 1},
    {.prints = 2},
    {.prints = 3},
    {.prints = 4},
    {.prints = 5},
    {.standardPrice = 80, .prints = 1},
    {.standardPrice = 80, .prints = 2},
    {.standardPrice = 80, .prints = 3},
    {.standardPrice = 80, .prints = 4},
    {.standardPrice = 80, .prints = 5},
    {"PREMIUM OPTION", 80},
    {"PREMIUM TIME START", 400},
    {"MEGAMIX BATTLE START", 200, &CoinSettings::megamixBattleStart},
    {"ARENA BATTLE START", 200, &CoinSettings::arenaBattleStart},
    {"HALVORIN GENERATOR"},
};

const KindRow& RowOf(gamedata::PlayKind kind) {
    return kKinds[static_cast<int>(kind)];
}

int ClampPrice(std::int64_t price) {
    return static_cast<int>(std::clamp<std::int64_t>(price, kLowestPrice, kHighestPrice));
}

/// What a price in credits comes to in coins.
int ApplyCoinRate(int price, const CoinSettings& coin) {
    // A rate index outside the table gives 0, which GetVirtualCoinBasePrice takes as having no
    // coin price.
    if (coin.coinRate < 0 || coin.coinRate >= std::ssize(gamedata::kCoinRates))
        return 0;
    // Multiplied before it is divided, so that a fraction is dropped once: 200 at 2 coins for 3
    // credits is 400 / 3 = 133.
    return price * gamedata::kCoinRates[coin.coinRate].coins / gamedata::kCoinRates[coin.coinRate].credits;
}

int PriceOfCost(int storedCost, const CoinSettings& coin) {
    return ApplyCoinRate((storedCost + 1) * kPricePerCredit, coin);
}

int AddExtrasAndTax(int price, gamedata::PlayKind kind, const VirtualCoinPattern& pattern) {
    const std::int64_t extra = kind == gamedata::PlayKind::Generator
                                   ? std::int64_t{pattern.generatorPrice}
                                   : std::int64_t{pattern.cardPrintPrice} * RowOf(kind).prints;
    // Added in 64 bits and capped before the tax, so the sum fits an int; the tax step limits its
    // own result again.
    const int total = static_cast<int>(std::min<std::int64_t>(price + extra, kHighestPrice));
    return gamedata::GameData<CCabinetSettingGameData>().tax.CalculateTaxInPriceFromNormalPrice(total);
}

}  // namespace

int CTaxRateSettings::CalculateTaxInPriceFromNormalPrice(int price) const {
    // Prices include the old tax: it is taken out, rounding up, and the new one is put on.
    constexpr int kOldRate = 105;
    constexpr int kNewRate = 108;
    switch (mode) {
        case gamedata::TaxMode::NotUsed: return ClampPrice(price);
        case gamedata::TaxMode::Ratio108To105:
            // 240 becomes 24104 / 105 = 229, then 229 * 108 / 100 = 247. 1000 would come to 1029
            // and is held at 1000, while 0 is raised to the lowest price, 10.
            return ClampPrice((std::int64_t{price} * kPercent + kOldRate - 1) / kOldRate * kNewRate / kPercent);
    }
    zel_log_fatal("CTaxRateSettings::CalculateTaxInPriceFromNormalPrice", "%s", "不明なTAXMODE"_sjis);
}

namespace gamedata {

std::string_view GetPlayKindText(PlayKind kind) {
    return RowOf(kind).text;
}

}  // namespace gamedata

int GetCreditReferencePrice(gamedata::PlayKind kind, const CoinSettings& coin) {
    const KindRow& row = RowOf(kind);
    return row.cost ? PriceOfCost(coin.*row.cost, coin) : ApplyCoinRate(row.standardPrice, coin);
}

gamedata::VirtualCoinPrice GetVirtualCoinBasePrice(const VirtualCoinSettings& block, gamedata::PlayKind kind,
                                                   const CoinSettings& coin, int pattern) {
    const int creditPrice = GetCreditReferencePrice(kind, coin);
    if (creditPrice == 0)
        return {};
    const VirtualCoinPattern& settings = block.GetPattern(pattern);
    const KindRow& row = RowOf(kind);
    const gamedata::VirtualCoinPrice rated{ClampPrice(std::int64_t{row.standardPrice} * settings.basicRate / kPercent),
                                           false};
    const gamedata::VirtualCoinPrice followed{ClampPrice(creditPrice), true};
    // Standard takes the coin price when it is strictly lower: a rated 200 gives way to 100 but
    // not to 200. Standard and Always do so for kinds with a start cost; Expanded also for the
    // others, whose coin price is the standard price put through the coin rate.
    switch (settings.referenceToCredit) {
        case gamedata::ReferenceToCredit::Limited: return rated;
        case gamedata::ReferenceToCredit::Standard: return row.cost && creditPrice < rated.price ? followed : rated;
        case gamedata::ReferenceToCredit::Always: return row.cost ? followed : rated;
        case gamedata::ReferenceToCredit::Expanded: return followed;
    }
    return {};
}

gamedata::VirtualCoinPrice GetVirtualCoinPrice(const VirtualCoinSettings& block, gamedata::PlayKind kind,
                                               const CoinSettings& coin, int pattern) {
    const gamedata::VirtualCoinPrice base = GetVirtualCoinBasePrice(block, kind, coin, pattern);
    return {AddExtrasAndTax(base.price, kind, block.GetPattern(pattern)), base.adjusted};
}

gamedata::VirtualCoinPrice GetVirtualCoinPremiumPrice(const VirtualCoinSettings& block, gamedata::PlayKind kind,
                                                      const CoinSettings& coin, int pattern) {
    const VirtualCoinPattern& settings = block.GetPattern(pattern);
    const gamedata::VirtualCoinPrice base = GetVirtualCoinBasePrice(block, kind, coin, pattern);
    // The discount stops at half the base or at the lowest price, whichever is higher: a base of
    // 240 less 100 is 140, but less 200 it is 120 and counts as adjusted. Extras and tax come
    // afterwards, so prints are not discounted.
    const int lowest = std::max(base.price / 2, kLowestPrice);
    const int price =
        static_cast<int>(std::max<std::int64_t>(std::int64_t{base.price} - settings.serviceValue, lowest));
    return {AddExtrasAndTax(price, kind, settings), base.adjusted || price == lowest};
}

bool HasCreditPriceOver500(const CoinSettings& coin) {
    // The price rises with the stored cost, so the highest cost alone decides. At 1 coin for 1
    // credit a stored 4 is exactly 500 and does not warn; a stored 5 is 600 and does.
    int highestCost = std::max(coin.lightStart, coin.paradiseStart);
    if (IsAppModeWLK())
        highestCost = std::max({highestCost, coin.megamixBattleStart, coin.arenaBattleStart, coin.generator});
    return !coin.freePlay && PriceOfCost(highestCost, coin) > kWarningPrice;
}

// Judges the full price, with extras and tax but without the premium discount.
bool HasPatternPriceOver500(const VirtualCoinSettings& block, const CoinSettings& coin, int pattern) {
    using enum gamedata::PlayKind;
    const auto anyOver = [&](std::initializer_list<gamedata::PlayKind> kinds) {
        return std::ranges::any_of(kinds, [&](gamedata::PlayKind kind) {
            return GetVirtualCoinPrice(block, kind, coin, pattern).price > kWarningPrice;
        });
    };
    return anyOver({LightStart, StandardStart, BlasterStart, ParadiseStart, PremiumTimeStart}) ||
           (IsAppModeWLK() && anyOver({MegamixBattleStart, ArenaBattleStart, Generator}));
}

bool HasScheduledPriceOver500(const VirtualCoinSettings& block, const CoinSettings& coin) {
    return std::ranges::any_of(CollectScheduledPatterns(block),
                               [&](int pattern) { return HasPatternPriceOver500(block, coin, pattern); });
}

std::set<int> CollectScheduledPatterns(const VirtualCoinSettings& block) {
    // As a set, a pattern chosen for several days is priced once.
    return {block.choices.begin(), block.choices.end()};
}
