#pragma once

#include <set>
#include <string_view>

struct CoinSettings;
struct VirtualCoinSettings;

namespace gamedata {

/// What e-money can buy.
enum class PlayKind {
    LightStart = 0,
    StandardStart = 1,
    BlasterStart = 2,
    ParadiseStart = 3,
    Print1 = 4,  ///< Up to Print5: that many card prints.
    Print5 = 8,
    PremiumPrint1 = 9,  ///< Up to PremiumPrint5: the premium option with that many prints.
    PremiumPrint5 = 13,
    PremiumOption = 14,
    PremiumTimeStart = 15,
    MegamixBattleStart = 16,
    ArenaBattleStart = 17,
    Generator = 18,
};

/// The dearest that anything is sold for, tax included.
inline constexpr int kHighestVirtualCoinPrice = 1000;

struct VirtualCoinPrice {
    int price = 0;
    /// The price is not simply the rated one: the coin price or a lower limit decided it.
    bool adjusted = false;

    bool operator==(const VirtualCoinPrice&) const = default;
};

/// The operator's name of a kind; empty for the prints.
std::string_view GetPlayKindText(PlayKind kind);

}  // namespace gamedata

/// What the kind costs in coins, at 100 a coin; 0 for what has only a price of its own.
int GetCreditReferencePrice(gamedata::PlayKind kind, const CoinSettings& coin);
/// Before prints, the generator and tax.
gamedata::VirtualCoinPrice GetVirtualCoinBasePrice(const VirtualCoinSettings& block, gamedata::PlayKind kind,
                                                   const CoinSettings& coin, int pattern);
/// With the tax of the cabinet's settings.
gamedata::VirtualCoinPrice GetVirtualCoinPrice(const VirtualCoinSettings& block, gamedata::PlayKind kind,
                                               const CoinSettings& coin, int pattern);
/// The same during a premium start, which takes off at most half.
gamedata::VirtualCoinPrice GetVirtualCoinPremiumPrice(const VirtualCoinSettings& block, gamedata::PlayKind kind,
                                                      const CoinSettings& coin, int pattern);

// The operator's pages warn of any start that costs more than 500.
bool HasCreditPriceOver500(const CoinSettings& coin);
bool HasPatternPriceOver500(const VirtualCoinSettings& block, const CoinSettings& coin, int pattern);
bool HasScheduledPriceOver500(const VirtualCoinSettings& block, const CoinSettings& coin);
/// The patterns that some day uses.
std::set<int> CollectScheduledPatterns(const VirtualCoinSettings& block);
