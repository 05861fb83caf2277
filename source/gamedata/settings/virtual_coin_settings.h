#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "host/ulm/options.h"

struct CoinSettings;

namespace gamedata {

// The e-money settings: three price patterns, one of which holds on each weekday and on holidays.
// A game day begins at 05:00. Times are seconds of GetWallClockTime.

/// How far the e-money prices follow the prices in coins.
enum class ReferenceToCredit : std::uint32_t { Limited = 0, Standard = 1, Always = 2, Expanded = 3 };

}  // namespace gamedata

struct VirtualCoinPattern {
    // The ranges that the operator sets the values in.
    static constexpr std::uint32_t kMinBasicRate = 20;
    static constexpr std::uint32_t kMaxBasicRate = 120;
    static constexpr std::uint32_t kServiceValueStep = 10;
    static constexpr std::uint32_t kMaxServiceValue = 100;
    static constexpr std::uint32_t kMaxServiceLimit = 100;
    static constexpr std::uint32_t kMinutesPerDay = 1440;
    static constexpr std::uint32_t kMinCardPrintPrice = 100;
    static constexpr std::uint32_t kMaxCardPrintPrice = 120;
    static constexpr std::uint32_t kMinGeneratorPrice = 300;
    static constexpr std::uint32_t kMaxGeneratorPrice = 360;

    std::uint32_t basicRate = 100;  ///< Percent of the standard prices.
    gamedata::ReferenceToCredit referenceToCredit = gamedata::ReferenceToCredit::Standard;
    /// 1 offers cheaper starts during the service time, for a number of plays a day.
    std::uint32_t premiumStart = 0;
    std::uint32_t serviceValue = 10;  ///< Taken off a premium start.
    std::uint32_t serviceLimit = 10;
    std::uint32_t serviceTimeStart = 420;  ///< Minute of the day.
    std::uint32_t serviceTimeEnd = 660;
    std::uint32_t cardPrintPrice = 100;
    std::uint32_t generatorPrice = 300;

    /// Whether every value lies within the range that the operator sets it in.
    bool IsInRange() const;
    bool operator==(const VirtualCoinPattern&) const = default;
};

struct VirtualCoinSettings {
    static constexpr int kPatternCount = 3;
    static constexpr int kHoliday = 7;

    std::array<VirtualCoinPattern, kPatternCount> patterns{};
    /// The pattern of Sunday to Saturday, then of a holiday.
    std::array<std::uint32_t, kHoliday + 1> choices{};

    /// The factory pattern for an index that names none.
    const VirtualCoinPattern& GetPattern(int index) const;
    bool operator==(const VirtualCoinSettings&) const = default;
};

namespace gamedata {

enum class TaxMode : std::uint32_t { NotUsed = 0, Ratio108To105 = 1 };

}  // namespace gamedata

struct CTaxRateSettings {
    static constexpr std::uint32_t kMaxPhase = 3;
    std::uint32_t phase = 0;  ///< Prices do not depend on it.
    gamedata::TaxMode mode = gamedata::TaxMode::Ratio108To105;

    /// Within 10 to 1000.
    int CalculateTaxInPriceFromNormalPrice(int price) const;
    /// The mode that a phase begins with: none in the first two.
    static gamedata::TaxMode DefaultModeOf(std::uint32_t phase) {
        return phase >= 2 ? gamedata::TaxMode::Ratio108To105 : gamedata::TaxMode::NotUsed;
    }
    bool operator==(const CTaxRateSettings&) const = default;
};

void ResetVirtualCoinSettings(VirtualCoinSettings& block);
/// The pattern after its reset; null for an index that names none.
VirtualCoinPattern* ResetVirtualCoinPattern(VirtualCoinSettings& block, int index);
/// Also takes the earlier layout, which had no prices for prints and the generator.
bool LoadVirtualCoinSettings(VirtualCoinSettings& block);
/// Saves the block and, only when that succeeded, applies it.
bool SaveVirtualCoinSettings(const VirtualCoinSettings& block, const CoinSettings& coin, std::uint32_t now);
/// Sends the prices that hold now to the e-money service. They stay until the next call.
bool ApplyVirtualCoinSettings(const VirtualCoinSettings& block, const CoinSettings& coin, std::uint32_t now);
/// The service's record with the prices that hold now, which the call above sends; nothing when the service does not
/// give its record. Sets whether the premium start's prices hold, as that call does.
std::optional<VirtualCoinOptionRecord> MakeVirtualCoinOptions(const VirtualCoinSettings& block,
                                                              const CoinSettings& coin, std::uint32_t now);
/// Sends such a record on the settings' save thread, after the saves queued before it; a read of the service's options
/// waits until it is sent.
void QueueVirtualCoinOptions(const VirtualCoinOptionRecord& record);

namespace gamedata {

/// Whether the time falls on a day of the service's holiday list.
bool IsServiceHoliday(std::int64_t time);

}  // namespace gamedata

/// The index of the pattern that holds on the game day of `now`.
int GetVirtualCoinDayValue(const VirtualCoinSettings& block, std::uint32_t now);
bool IsPremiumStartTime(const VirtualCoinSettings& block, std::uint32_t now);

/// The premium starts left today, 0 to 100.
int PremiumStartRemaining();

namespace gamedata {

/// As the operator sets it; kept within 0 to 100.
void SetPremiumStartRemaining(int remaining);

}  // namespace gamedata

/// Whether the prices last sent are those of a premium start.
bool PremiumStartActive();

namespace gamedata {

/// Gives the day its full number of premium starts.
void ResetPremiumStartRemaining(const VirtualCoinSettings& block, std::uint32_t now);
/// For each play paid with e-money: uses up a premium start while those prices are in force.
void CountPremiumStart();
/// Once per frame: refills the premium starts when the clock has passed 05:00 since the last call
/// or reset.
void UpdateVirtualCoinDay(const VirtualCoinSettings& block, std::uint32_t now);

}  // namespace gamedata

// The operator's texts of a pattern.
std::string FormatBasicRate(const VirtualCoinSettings& block, int pattern);
std::string FormatReferenceToCredit(const VirtualCoinSettings& block, int pattern);
std::string FormatPremiumStart(const VirtualCoinSettings& block, int pattern);
std::string FormatServiceValue(const VirtualCoinSettings& block, int pattern);
std::string FormatServiceLimit(const VirtualCoinSettings& block, int pattern);

/// A minute of the day, one hour on or back within the day.
int StepServiceHour(int minuteOfDay, bool up);
/// A minute of the day, a quarter on or back within its hour.
int StepServiceQuarter(int minuteOfDay, bool up);
