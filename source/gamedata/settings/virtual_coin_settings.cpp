/*
 * Turns the operator's e-money settings into the option record that the service charges by, and
 * counts the premium starts of a game day, which runs from 05:00 to 05:00. MakeVirtualCoinOptions
 * picks the day's pattern, reads the service's record and fills in a price for each kind; the
 * record is then set at once by ApplyVirtualCoinSettings or later through QueueVirtualCoinOptions.
 * The premium count and flag live in globals here: the count helps decide whether premium prices
 * go into a record, and the flag from the last record decides whether a start is counted.
 */
#include "gamedata/settings/virtual_coin_settings.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "gamedata/service_link.h"
#include "gamedata/settings/block_codec.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/virtual_coin_prices.h"
#include "host/ulm/options.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"

namespace {

constexpr int kGameDayStartHour = 5;
constexpr std::uint32_t kMaxPremiumStarts = 100;
constexpr int kMaxHolidays = 62;
constexpr int kMinutesPerQuarter = 15;

// The places in the e-money service's option record.
constexpr int kEnabledByte = 0;
constexpr int kBasicRateByte = 1;
constexpr int kReferenceByte = 3;
constexpr int kLightStartPriceByte = 4;
/// The other kinds follow from here in their order, two bytes each.
constexpr int kStandardStartPriceByte = 10;
constexpr const char* kOptionRecordName = "ulm_orbcoin_option.bin";
constexpr const char* kOptionRecordPath = "/dev/nvram/ulm_orbcoin_option.bin";

// Premium starts left in this game day, from 0 to kMaxPremiumStarts.
int g_premiumStartRemaining = 0;
// Whether the record last made carries premium prices. It changes when MakeVirtualCoinOptions
// runs, not at the moment the service window opens or closes.
bool g_premiumStartActive = false;
std::uint32_t g_lastDayCheck = 0;

bool IsPatternIndex(int index) {
    return index >= 0 && index < VirtualCoinSettings::kPatternCount;
}

int Wrap(std::int64_t value, int period) {
    return static_cast<int>(WrapIndex<std::int64_t>(value, period));
}

// Counts minutes from 05:00, so that a night past midnight stays in one run: 22:00 is 1020, 01:00
// is 1200 and 04:59 is 1439.
int MinuteOfGameDay(std::int64_t minuteOfDay) {
    return Wrap(minuteOfDay - kGameDayStartHour * gamedata::kMinutesPerHour, gamedata::kMinutesPerDay);
}

bool IsBeforeGameDay(std::uint32_t time) {
    return zel_time_to_date_utc(time).hour < kGameDayStartHour;
}

// The calendar is a year, a count and 62 day numbers, 2 + 2 + 124 = 128 bytes. Without a service
// or a calendar no day is a holiday.
bool IsHoliday(std::int64_t time) {
    std::array<std::uint8_t, 128> calendar{};
    const gamedata::IServiceLink* service = gamedata::GetServiceLink();
    if (!service || !service->ReadCalendar(calendar))
        return false;
    std::uint16_t year = 0;
    std::int16_t count = 0;
    std::array<std::int16_t, kMaxHolidays> days{};
    gamedata::BlockReader reader(calendar);
    reader(year, count, days);

    const std::int64_t newYear = zel_time_from_date({.year = year - 1900});
    // A time before the calendar's year must leave here: the division below rounds toward zero and
    // would take the last hours of the old year for day 0.
    if (year == 0 || time < newYear)
        return false;
    // Days count from 0 at 1 January, so 11 February is 41.
    const std::int64_t today = (time - newYear) / gamedata::kSecondsPerDay;
    const auto end = days.begin() + std::clamp<int>(count, 0, kMaxHolidays);
    // Stops at the first entry that is not before today, so the days must be in ascending order.
    const auto next = std::find_if(days.begin(), end, [today](int day) { return day >= today; });
    return next != end && *next == today;
}

// Tells which kinds a premium start makes cheaper. It compares positions in PlayKind, so a kind
// added to that enum may fall into either range.
bool IsStart(gamedata::PlayKind kind) {
    return kind <= gamedata::PlayKind::ParadiseStart ||
           (kind >= gamedata::PlayKind::PremiumTimeStart && kind != gamedata::PlayKind::Generator);
}

// LightStart has bytes 4 and 5, StandardStart 10 and 11, and so on to Generator at 44 and 45.
int GetPriceByte(gamedata::PlayKind kind) {
    return kind == gamedata::PlayKind::LightStart ? kLightStartPriceByte
                                                  : kStandardStartPriceByte + 2 * (static_cast<int>(kind) - 1);
}

int PriceAt(const VirtualCoinOptionRecord& record, int byte) {
    // Low byte first: 232 and 3 make 232 + 768 = 1000.
    return record[byte] | record[byte + 1] << 8;
}

/// What `ApplyVirtualCoinSettings` writes: the flag, the rate, the reference and the prices; the rest stays 0.
/// The rate is a percent cut to a byte, so any byte may be one.
bool IsStoredByte(const VirtualCoinOptionRecord& record, int byte) {
    if (byte == kEnabledByte)
        return record[byte] <= 1;
    if (byte == kBasicRateByte)
        return true;
    if (byte == kReferenceByte)
        return record[byte] <= static_cast<std::uint8_t>(gamedata::ReferenceToCredit::Expanded);
    // Either byte of a pair is judged by the whole price, so a price above the limit already fails
    // at its low byte.
    for (int index = 0; index <= static_cast<int>(gamedata::PlayKind::Generator); ++index) {
        const int first = GetPriceByte(static_cast<gamedata::PlayKind>(index));
        if (byte == first || byte == first + 1)
            return PriceAt(record, first) <= gamedata::kHighestVirtualCoinPrice;
    }
    return record[byte] == 0;
}

/// Logs a damaged record by name with its first wrong byte, and copies its file aside before it is written again.
bool IsSoundRecord(const VirtualCoinOptionRecord& record) {
    for (int byte = 0; byte < std::ssize(record); ++byte) {
        if (!IsStoredByte(record, byte)) {
            zel_log_warning(
                "VirtualCoinSettings", "%s is damaged: byte %d holds %d; the e-money options keep their defaults; %s",
                kOptionRecordName, byte, record[byte], zel::SetFileAsideTellingWhere(kOptionRecordPath).c_str());
            return false;
        }
    }
    return true;
}

/// The service charges by the record, so a damaged one is written again from nothing, once it is copied aside. Empty
/// when the service refuses to give it.
std::optional<VirtualCoinOptionRecord> ReadOptionRecord() {
    VirtualCoinOptionRecord record{};
    if (ulm_orbcoin_get_option(record) != 0) {
        zel_log_warning("VirtualCoinSettings", "the e-money service refused its options; no prices are sent");
        return std::nullopt;
    }
    // A damaged record comes back empty for the caller to fill, whereas the refusal above stops
    // the caller.
    return IsSoundRecord(record) ? record : VirtualCoinOptionRecord{};
}

}  // namespace

// The two window times are not compared with each other, because an end at or before the start has
// a meaning of its own in IsPremiumStartTime.
bool VirtualCoinPattern::IsInRange() const {
    const auto within = [](std::uint32_t value, std::uint32_t lowest, std::uint32_t highest) {
        return value >= lowest && value <= highest;
    };
    return within(basicRate, kMinBasicRate, kMaxBasicRate) &&
           within(static_cast<std::uint32_t>(referenceToCredit), 0,
                  static_cast<std::uint32_t>(gamedata::ReferenceToCredit::Expanded)) &&
           within(premiumStart, 0, 1) && within(serviceValue, kServiceValueStep, kMaxServiceValue) &&
           within(serviceLimit, 1, kMaxServiceLimit) && serviceTimeStart < kMinutesPerDay &&
           serviceTimeEnd < kMinutesPerDay && within(cardPrintPrice, kMinCardPrintPrice, kMaxCardPrintPrice) &&
           within(generatorPrice, kMinGeneratorPrice, kMaxGeneratorPrice);
}

const VirtualCoinPattern& VirtualCoinSettings::GetPattern(int index) const {
    // Static, so that the reference returned for an index outside the patterns outlives the call.
    static constexpr VirtualCoinPattern kFactoryPattern;
    return IsPatternIndex(index) ? patterns[index] : kFactoryPattern;
}

void ResetVirtualCoinSettings(VirtualCoinSettings& block) {
    block = {};
}

// Returns a pointer into the block, or null with nothing changed when there is no such pattern.
VirtualCoinPattern* ResetVirtualCoinPattern(VirtualCoinSettings& block, int index) {
    return IsPatternIndex(index) ? &(block.patterns[index] = {}) : nullptr;
}

bool SaveVirtualCoinSettings(const VirtualCoinSettings& block, const CoinSettings& coin, std::uint32_t now) {
    // The block is stored first, and a failure there leaves the service's options alone. False can
    // also mean that the block was stored but the options were not set.
    return gamedata::SaveCabinetBlock(block) && ApplyVirtualCoinSettings(block, coin, now);
}

bool ApplyVirtualCoinSettings(const VirtualCoinSettings& block, const CoinSettings& coin, std::uint32_t now) {
    const std::optional<VirtualCoinOptionRecord> record = MakeVirtualCoinOptions(block, coin, now);
    return record && ulm_orbcoin_set_option(*record) == 0;
}

std::optional<VirtualCoinOptionRecord> MakeVirtualCoinOptions(const VirtualCoinSettings& block,
                                                              const CoinSettings& coin, std::uint32_t now) {
    const int pattern = GetVirtualCoinDayValue(block, now);
    std::optional<VirtualCoinOptionRecord> read = ReadOptionRecord();
    if (!read)
        return std::nullopt;
    VirtualCoinOptionRecord& record = *read;
    // Set after the read, so that a refusal leaves the flag as it was, and before the loop, which
    // chooses prices by it.
    g_premiumStartActive = IsPremiumStartTime(block, now);

    record[kEnabledByte] = 1;
    record[kBasicRateByte] = static_cast<std::uint8_t>(block.patterns[pattern].basicRate);
    record[kReferenceByte] = static_cast<std::uint8_t>(block.patterns[pattern].referenceToCredit);
    for (int index = 0; index <= static_cast<int>(gamedata::PlayKind::Generator); ++index) {
        const auto kind = static_cast<gamedata::PlayKind>(index);
        // During a premium start the prints, the premium option and the generator still get their
        // normal price.
        const auto getPrice = g_premiumStartActive && IsStart(kind) ? GetVirtualCoinPremiumPrice : GetVirtualCoinPrice;
        const int price = getPrice(block, kind, coin, pattern).price;
        record[GetPriceByte(kind)] = static_cast<std::uint8_t>(price);
        record[GetPriceByte(kind) + 1] = static_cast<std::uint8_t>(price >> 8);
    }
    return read;
}

void QueueVirtualCoinOptions(const VirtualCoinOptionRecord& record) {
    // ulm_orbcoin_set_option_later runs here, on the caller's thread; the write it returns is what
    // waits in the save queue.
    QueueStorageSave([write = ulm_orbcoin_set_option_later(record)] { write(); });
}

namespace gamedata {

bool IsServiceHoliday(std::int64_t time) {
    return IsHoliday(time);
}

}  // namespace gamedata

int GetVirtualCoinDayValue(const VirtualCoinSettings& block, std::uint32_t now) {
    // Before 05:00 the day before still counts, so Saturday at 02:00 uses Friday's choice, or the
    // holiday choice if Friday was one. The 64-bit subtraction keeps a time within the first day
    // from wrapping.
    const std::int64_t time = std::int64_t{now} - (IsBeforeGameDay(now) ? gamedata::kSecondsPerDay : 0);
    const int day = IsHoliday(time) ? VirtualCoinSettings::kHoliday : zel_time_to_date_utc(time).weekday;
    // A stored choice beyond the patterns becomes the last one, which lets MakeVirtualCoinOptions
    // index the patterns directly.
    return static_cast<int>(std::min<std::uint32_t>(block.choices[day], VirtualCoinSettings::kPatternCount - 1));
}

bool IsPremiumStartTime(const VirtualCoinSettings& block, std::uint32_t now) {
    const VirtualCoinPattern& pattern = block.GetPattern(GetVirtualCoinDayValue(block, now));
    if (g_premiumStartRemaining <= 0 || pattern.premiumStart != 1)
        return false;
    // Compared in game-day minutes, a window from 22:00 to 02:00 is 1020 to 1260 and takes in
    // 01:00 at 1200.
    const int minute = MinuteOfGameDay(now / gamedata::kSecondsPerMinute);
    const int start = MinuteOfGameDay(pattern.serviceTimeStart);
    const int end = MinuteOfGameDay(pattern.serviceTimeEnd);
    // A window that does not end after its start lasts for the rest of the game day.
    return minute >= start && (end <= start || minute < end);
}

int PremiumStartRemaining() {
    return g_premiumStartRemaining;
}

namespace gamedata {

void SetPremiumStartRemaining(int remaining) {
    g_premiumStartRemaining = std::clamp(remaining, 0, static_cast<int>(kMaxPremiumStarts));
}

}  // namespace gamedata

bool PremiumStartActive() {
    return g_premiumStartActive;
}

namespace gamedata {

void ResetPremiumStartRemaining(const VirtualCoinSettings& block, std::uint32_t now) {
    const std::uint32_t limit = block.GetPattern(GetVirtualCoinDayValue(block, now)).serviceLimit;
    g_premiumStartRemaining = static_cast<int>(std::min(limit, kMaxPremiumStarts));
    // Marks this moment as checked, so that the next UpdateVirtualCoinDay does not fill the count
    // again for the same morning.
    g_lastDayCheck = now;
}

void CountPremiumStart() {
    // A start counts when the last record carried premium prices, even if the window has closed
    // since.
    if (g_premiumStartActive && g_premiumStartRemaining > 0)
        --g_premiumStartRemaining;
}

void UpdateVirtualCoinDay(const VirtualCoinSettings& block, std::uint32_t now) {
    // Sees 05:00 go by between two calls: a check at 04:59 followed by one at 05:00 refills the
    // count. The earlier check has to fall between midnight and 05:00.
    if (IsBeforeGameDay(g_lastDayCheck) && !IsBeforeGameDay(now))
        ResetPremiumStartRemaining(block, now);
    g_lastDayCheck = now;
}

}  // namespace gamedata

std::string FormatBasicRate(const VirtualCoinSettings& block, int pattern) {
    return FormatString("%d%%", static_cast<int>(block.GetPattern(pattern).basicRate));
}

std::string FormatReferenceToCredit(const VirtualCoinSettings& block, int pattern) {
    constexpr const char* kTexts[] = {"LIMITED", "STANDARD", "ALWAYS", "EXPANDED"};
    // The texts are indexed by the enum's value and must keep its order; a value beyond them gives
    // an empty text.
    const auto index = static_cast<std::size_t>(block.GetPattern(pattern).referenceToCredit);
    return index < std::size(kTexts) ? kTexts[index] : "";
}

std::string FormatPremiumStart(const VirtualCoinSettings& block, int pattern) {
    constexpr const char* kTexts[] = {"OFF", "ON"};
    const std::size_t index = block.GetPattern(pattern).premiumStart;
    return index < std::size(kTexts) ? kTexts[index] : "";
}

std::string FormatServiceValue(const VirtualCoinSettings& block, int pattern) {
    return std::to_string(block.GetPattern(pattern).serviceValue);
}

std::string FormatServiceLimit(const VirtualCoinSettings& block, int pattern) {
    return FormatString("%d PLAY FOR EACH DAY", static_cast<int>(block.GetPattern(pattern).serviceLimit));
}

int StepServiceHour(int minuteOfDay, bool up) {
    // Wraps around midnight and keeps the minutes: 23:30 goes up to 00:30. A negative time counts
    // as 00:00.
    return Wrap(std::int64_t{std::max(minuteOfDay, 0)} + (up ? gamedata::kMinutesPerHour : -gamedata::kMinutesPerHour),
                gamedata::kMinutesPerDay);
}

int StepServiceQuarter(int minuteOfDay, bool up) {
    const int time = std::max(minuteOfDay, 0);
    const int minute = time % gamedata::kMinutesPerHour;
    // The minutes wrap within their hour and the hour stays: 10:45 goes up to 10:00, and 10:00
    // goes down to 10:45.
    return time - minute + Wrap(minute + (up ? kMinutesPerQuarter : -kMinutesPerQuarter), gamedata::kMinutesPerHour);
}
