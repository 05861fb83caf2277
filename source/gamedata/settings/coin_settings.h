#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/ulm/options.h"

namespace gamedata {

struct CoinRate {
    std::string_view text;
    int coins;
    int credits;
    int code;  ///< As the credit service knows it.
};

inline constexpr std::array<CoinRate, 13> kCoinRates = {{
    {"1 COIN 1 CREDIT", 1, 1, 1},
    {"1 COIN 2 CREDITS", 1, 2, 2},
    {"1 COIN 3 CREDITS", 1, 3, 3},
    {"2 COINS 1 CREDIT", 2, 1, 8},
    {"2 COINS 3 CREDITS", 2, 3, 9},
    {"3 COINS 1 CREDIT", 3, 1, 11},
    {"4 COINS 1 CREDIT", 4, 1, 14},
    {"5 COINS 1 CREDIT", 5, 1, 17},
    {"6 COINS 1 CREDIT", 6, 1, 19},
    {"7 COINS 1 CREDIT", 7, 1, 21},
    {"8 COINS 1 CREDIT", 8, 1, 23},
    {"9 COINS 1 CREDIT", 9, 1, 25},
    {"10 COINS 1 CREDIT", 10, 1, 26},
}};

}  // namespace gamedata

/// What a credit costs in coins, and what things cost in credits. Every cost is stored as its
/// credits minus one. The credit service keeps the options, except for free first play and the card
/// print, which are in the game's own file. Factory settings: ResetCoinSettings.
struct CoinSettings {
    bool freePlay = false;
    bool freeFirstPlay = false;
    int coinRate = 0;  ///< Index into kCoinRates.
    int lightStart = 1;
    int standardStart = 3;
    int blasterStart = 3;
    int cardPrint = 0;
    int paradiseStart = 3;
    int premiumOption = 0;
    int premiumTimeStart = 3;
    int megamixBattleStart = 1;
    int arenaBattleStart = 1;
    int generator = 2;

    bool operator==(const CoinSettings&) const = default;
};

/// Free first play keeps its value.
void ResetCoinSettings(CoinSettings& coin);
/// False, with nothing changed, when the credit service does not give its options. A damaged option record or file
/// is logged by name, leaves its fields as they were, and the record is written again from them.
bool LoadCoinSettings(CoinSettings& coin);

namespace gamedata {

/// The credit service's option record when every byte holds what `ApplyCoinSettings` writes there; nothing when the
/// service gives none, or when it is damaged, which is logged. Prices are read from this, never from the raw record.
std::optional<CreditOptionRecord> ReadCreditOptionRecord();

}  // namespace gamedata

/// Writes the file and hands the options to the credit service; warns and fails when either does.
bool SaveCoinSettings(const CoinSettings& coin);
/// The same on the settings' save thread, after the saves queued before it, so that the caller never waits for the
/// storage; either failure is logged there. A read of the file or of the options waits until they are written.
void QueueCoinSettings(const CoinSettings& coin);
bool ApplyCoinSettings(const CoinSettings& coin);

namespace gamedata {

/// While the credit service holds no coin rate (its options could not be stored, as on a cabinet that boots with its
/// storage full), a coin buys nothing: the options are handed to it again, at most every few seconds, and the first
/// that it keeps is logged.
void ApplyLostCoinSettings(const CoinSettings& coin);

}  // namespace gamedata

// The setters keep a value within its limits, and move the values that depend on it.
void SetCoinRate(CoinSettings& coin, int index);
void SetLightStartCredits(CoinSettings& coin, int value);

namespace gamedata {

/// For the other start costs, none of which may be below the light start.
void SetStartCredits(CoinSettings& coin, int CoinSettings::*start, int value);

}  // namespace gamedata

void SetCardPrintCredits(CoinSettings& coin, int value);
void SetGeneratorCredits(CoinSettings& coin, int value);

namespace gamedata {

void SetPremiumOptionCredits(CoinSettings& coin, int value);

/// The highest stored cost in the cabinet's region.
int GetHighestCreditValue();

}  // namespace gamedata

int GetCardPrintMinimum(const CoinSettings& coin);
int GetGeneratorMinimum(const CoinSettings& coin);
/// "1 CREDIT" to "20 CREDITS" for a stored cost.
std::string GetCreditText(int value);

/// Adds the entries that an older coin file of the credit service lacks. A file that cannot be read
/// is left alone. Always true.
bool RebuildCoinXML();
