#include "gamedata/settings/coin_settings.h"

#include <algorithm>
#include <cstdint>

#include "gamedata/settings/cabinet_record.h"
#include "host/ulm/credit.h"
#include "host/ulm/options.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "platform/files.h"
#include "platform/property.h"
#include "platform/region.h"
#include "platform/text/format.h"

namespace {

constexpr const char* kCoinFilePath = "/dev/nvram/qm_coin.xml";
constexpr std::string_view kFreeFirstPlayNode = "coin/free_first_play";
constexpr std::string_view kCardPrintNode = "coin/zedizoz_card";
constexpr const char* kCreditOptionName = "ulm_credit_option.bin";
constexpr const char* kCreditOptionPath = "/dev/nvram/ulm_credit_option.bin";

/// The highest stored cost that the credit service has a code for.
constexpr int kHighestCodedValue = 19;
constexpr int kHighestUsualValue = 9;

// The least cost by coin rate, where a credit is cheap. It is 0 beyond these rates and in the other regions.
constexpr std::array kJapanCardPrintMinimums = {0, 1, 2, 0, 1};
constexpr std::array kKoreaCardPrintMinimums = {1, 3, 5, 0, 2};
constexpr std::array kJapanGeneratorMinimums = {2, 5, 8, 1, 4};

// The places in the credit service's option record.
constexpr int kFreePlayByte = 0;
constexpr int kLightStartByte = 1;
constexpr int kFreeStartByte = 4;
constexpr int kPrintsByte = 8;
constexpr int kPremiumPrintsByte = 13;
constexpr int kPremiumOptionByte = 18;
constexpr int kGeneratorByte = 22;
constexpr int kCoinRateByte = 59;
constexpr int kMaxPrints = 5;
/// The byte after the game's own, which the credit service keeps.
constexpr int kServiceByte = 63;

constexpr struct {
    int CoinSettings::*start;
    int byte;
} kOtherStarts[] = {
    {&CoinSettings::standardStart, 5},       {&CoinSettings::blasterStart, 6},
    {&CoinSettings::paradiseStart, 7},       {&CoinSettings::premiumTimeStart, 19},
    {&CoinSettings::megamixBattleStart, 20}, {&CoinSettings::arenaBattleStart, 21},
};

int MinimumFor(const std::array<int, 5>& minimums, int coinRate) {
    return coinRate >= 0 && coinRate < std::ssize(minimums) ? minimums[coinRate] : 0;
}

int ClampCoinRate(int index) {
    return std::clamp<int>(index, 0, gamedata::kCoinRates.size() - 1);
}

int ClampCredits(int value, int lowest) {
    return std::min(std::max(value, lowest), gamedata::GetHighestCreditValue());
}

int CreditCount(int value) {
    return std::clamp(value, 0, kHighestCodedValue) + 1;
}

int GetDefaultCardPrint() {
    return platform::IsJapanRegion() ? 0 : 1;
}

/// Every play type costs one credit, but for the free start. The last byte is the service's own.
CreditOptionRecord MakeBlankRecord() {
    CreditOptionRecord record{};
    std::fill(record.begin(), record.end() - 1, 1);
    record[kFreePlayByte] = 0;
    record[kFreeStartByte] = 0;
    return record;
}

bool IsCreditCode(int code) {
    return code >= CreditCount(0) && code <= CreditCount(kHighestCodedValue);
}

/// What a byte of a record that `ApplyCoinSettings` wrote may hold, given the bytes before it.
bool IsStoredByte(const CreditOptionRecord& record, int byte) {
    const int value = record[byte];
    const bool isCode = byte == kLightStartByte || byte == kPremiumOptionByte || byte == kGeneratorByte ||
                        std::ranges::any_of(kOtherStarts, [&](const auto& other) { return other.byte == byte; });
    if (isCode || byte == kPrintsByte)
        return IsCreditCode(value);
    if (byte == kFreePlayByte)
        return value <= 1;
    if (byte == kFreeStartByte)
        return value == 0;
    if (byte > kPrintsByte && byte < kPrintsByte + kMaxPrints)
        return value == static_cast<std::uint8_t>((byte - kPrintsByte + 1) * record[kPrintsByte]);
    if (byte >= kPremiumPrintsByte && byte < kPremiumPrintsByte + kMaxPrints) {
        const int prints = (byte - kPremiumPrintsByte + 1) * record[kPrintsByte];
        return IsCreditCode(record[kPremiumOptionByte]) &&
               value == static_cast<std::uint8_t>(prints + record[kPremiumOptionByte]);
    }
    if (byte == kCoinRateByte)
        return std::ranges::find(gamedata::kCoinRates, value, &gamedata::CoinRate::code) != gamedata::kCoinRates.end();
    return byte == kServiceByte || value == 1;
}

/// Logs a damaged record by name with its first wrong byte.
bool IsSoundRecord(const CreditOptionRecord& record) {
    for (int byte = 0; byte < std::ssize(record); ++byte) {
        if (!IsStoredByte(record, byte)) {
            zel_log_warning("LoadCoinSettings", "%s is damaged: byte %d holds %d; a field without a known code stays",
                            kCreditOptionName, byte, record[byte]);
            return false;
        }
    }
    return true;
}

/// A byte that holds no known code leaves its field as it is.
void ReadOptionRecord(CoinSettings& coin, const CreditOptionRecord& record) {
    if (record[kFreePlayByte] <= 1)
        coin.freePlay = record[kFreePlayByte] == 1;
    const auto rate = std::ranges::find(gamedata::kCoinRates, record[kCoinRateByte], &gamedata::CoinRate::code);
    if (rate != gamedata::kCoinRates.end())
        SetCoinRate(coin, static_cast<int>(rate - gamedata::kCoinRates.begin()));

    for (int value = 0; value <= kHighestCodedValue; ++value) {
        const int code = CreditCount(value);
        if (record[kLightStartByte] == code)
            SetLightStartCredits(coin, value);
        for (const auto& other : kOtherStarts) {
            if (record[other.byte] == code)
                gamedata::SetStartCredits(coin, other.start, value);
        }
        if (record[kPremiumOptionByte] == code)
            gamedata::SetPremiumOptionCredits(coin, value);
        if (record[kGeneratorByte] == code)
            SetGeneratorCredits(coin, value);
    }
}

/// Copies a damaged file aside before it is written again from the settings; the log's words for where it lies.
std::string DescribeAside(const char* path) {
    const std::optional<ZelFileStatus> status = zel_fs_stat(path);
    if (status && status->isFolder)
        return "a folder is in its place";
    return zel::SetFileAsideTellingWhere(path);
}

/// Free first play and the card print, each from its own node: one that is missing, unreadable or out of range
/// gives that field its default and is logged.
void LoadCoinFile(CoinSettings& coin) {
    WaitForCabinetRecordSaves();  // A file queued for the save thread is read as it was written.
    std::optional<std::uint32_t> freeFirstPlay;
    std::optional<std::uint32_t> cardPrint;
    if (FileExists(kCoinFilePath)) {
        const auto tree = CZelProperty::Load(kCoinFilePath);
        freeFirstPlay = tree.TryGet<std::uint32_t>(kFreeFirstPlayNode);
        cardPrint = tree.TryGet<std::uint32_t>(kCardPrintNode);
        if (!freeFirstPlay || !cardPrint || *freeFirstPlay > 1)
            zel_log_warning("LoadCoinSettings", "%s is damaged; what cannot be read takes its default; %s",
                            kCoinFilePath, DescribeAside(kCoinFilePath).c_str());
    }
    coin.freeFirstPlay = freeFirstPlay == 1U;
    // Stored costs are compared signed, so a huge one falls to the least cost.
    SetCardPrintCredits(coin, cardPrint ? static_cast<std::int32_t>(*cardPrint) : GetDefaultCardPrint());
}

CreditOptionRecord MakeOptionRecord(const CoinSettings& coin) {
    CreditOptionRecord record = MakeBlankRecord();
    record[kFreePlayByte] = coin.freePlay;
    record[kLightStartByte] = CreditCount(coin.lightStart);
    for (const auto& other : kOtherStarts)
        record[other.byte] = CreditCount(coin.*other.start);
    for (int index = 0; index < kMaxPrints; ++index) {
        const int prints = (index + 1) * CreditCount(coin.cardPrint);
        record[kPrintsByte + index] = prints;
        record[kPremiumPrintsByte + index] = prints + CreditCount(coin.premiumOption);
    }
    record[kPremiumOptionByte] = CreditCount(coin.premiumOption);
    record[kGeneratorByte] = CreditCount(coin.generator);
    record[kCoinRateByte] = gamedata::kCoinRates[ClampCoinRate(coin.coinRate)].code;
    return record;
}

CZelProperty MakeCoinFile(const CoinSettings& coin) {
    auto tree = CZelProperty::Create();
    tree.Put<std::uint32_t>(kFreeFirstPlayNode, coin.freeFirstPlay).Put<std::uint32_t>(kCardPrintNode, coin.cardPrint);
    return tree;
}

void LogUnwrittenCoinFile() {
    zel_log_warning("SaveCoinSettings", "cannot write %s", kCoinFilePath);
}

void LogRefusedOptions() {
    zel_log_warning("SaveCoinSettings", "the credit service refused the coin options");
}

}  // namespace

void ResetCoinSettings(CoinSettings& coin) {
    coin = {.freeFirstPlay = coin.freeFirstPlay};
    SetCardPrintCredits(coin, GetDefaultCardPrint());
}

// A new cabinet has no record yet. One that cannot be read whole (cut short, empty, a folder in its place) keeps the
// defaults and is written again from them; the coin file is read all the same.
bool LoadCoinSettings(CoinSettings& coin) {
    CreditOptionRecord record = MakeBlankRecord();
    const bool read = ulm_credit_get_option_blocking(record) == 0;
    const bool present = read || zel_fs_stat(kCreditOptionPath).has_value();
    if (!present)
        return false;
    if (read)
        ReadOptionRecord(coin, record);
    else
        zel_log_warning("LoadCoinSettings",
                        "%s is damaged: it cannot be read as %zu bytes; the coin options keep their defaults",
                        kCreditOptionName, record.size());
    LoadCoinFile(coin);
    // The credit service charges by the record, so a damaged one is written again from what could be read, once it
    // is copied aside.
    if (!read || !IsSoundRecord(record)) {
        zel_log_warning("LoadCoinSettings", "%s is damaged; %s", kCreditOptionPath,
                        DescribeAside(kCreditOptionPath).c_str());
        ApplyCoinSettings(coin);
    }
    return true;
}

namespace gamedata {

std::optional<CreditOptionRecord> ReadCreditOptionRecord() {
    CreditOptionRecord record = MakeBlankRecord();
    if (ulm_credit_get_option_blocking(record) != 0 || !IsSoundRecord(record))
        return std::nullopt;
    return record;
}

}  // namespace gamedata

bool SaveCoinSettings(const CoinSettings& coin) {
    WaitForCabinetRecordSaves();  // After the file queued before, which it replaces.
    const bool written = MakeCoinFile(coin).Save(kCoinFilePath);
    if (!written)
        LogUnwrittenCoinFile();
    const bool applied = ApplyCoinSettings(coin);
    if (!applied)
        LogRefusedOptions();
    return written && applied;
}

void QueueCoinSettings(const CoinSettings& coin) {
    QueueStorageSave([content = MakeCoinFile(coin).ToXml()] {
        if (!zel::WriteFile(kCoinFilePath, content))
            LogUnwrittenCoinFile();
    });
    QueueStorageSave([write = ulm_credit_update_option_later(MakeOptionRecord(coin))] {
        if (write() != 0)
            LogRefusedOptions();
    });
}

void gamedata::ApplyLostCoinSettings(const CoinSettings& coin) {
    constexpr zel::Duration kRetryPeriod = std::chrono::seconds(5);
    static std::optional<zel::Duration> triedAt;
    const zel::Duration now = zel::Now();
    // A clock that started again (a new run of the host) counts as time passed.
    if (ulm::GetCoinRatio() || (triedAt && now >= *triedAt && now - *triedAt < kRetryPeriod))
        return;
    triedAt = now;
    if (ApplyCoinSettings(coin))
        zel_log_info("SaveCoinSettings", "the credit service holds the coin options again; coins are taken");
}

bool ApplyCoinSettings(const CoinSettings& coin) {
    return ulm_credit_update_option_blocking(MakeOptionRecord(coin)) == 0;
}

void SetCoinRate(CoinSettings& coin, int index) {
    coin.coinRate = ClampCoinRate(index);
    SetCardPrintCredits(coin, coin.cardPrint);
    SetGeneratorCredits(coin, coin.generator);
}

void SetLightStartCredits(CoinSettings& coin, int value) {
    coin.lightStart = ClampCredits(value, 0);
    for (const auto& other : kOtherStarts)
        gamedata::SetStartCredits(coin, other.start, coin.*other.start);
}

namespace gamedata {

void SetStartCredits(CoinSettings& coin, int CoinSettings::*start, int value) {
    coin.*start = ClampCredits(value, coin.lightStart);
}

}  // namespace gamedata

void SetCardPrintCredits(CoinSettings& coin, int value) {
    coin.cardPrint = ClampCredits(value, GetCardPrintMinimum(coin));
}

void SetGeneratorCredits(CoinSettings& coin, int value) {
    coin.generator = ClampCredits(value, GetGeneratorMinimum(coin));
}

namespace gamedata {

void SetPremiumOptionCredits(CoinSettings& coin, int value) {
    coin.premiumOption = std::clamp(value, 0, kHighestCodedValue);
}

int GetHighestCreditValue() {
    return GetRegionCode() == platform::RegionCode::A ? kHighestCodedValue : kHighestUsualValue;
}

}  // namespace gamedata

int GetCardPrintMinimum(const CoinSettings& coin) {
    switch (GetRegionCode()) {
        case platform::RegionCode::J: return MinimumFor(kJapanCardPrintMinimums, coin.coinRate);
        case platform::RegionCode::K: return MinimumFor(kKoreaCardPrintMinimums, coin.coinRate);
        default: return 0;
    }
}

int GetGeneratorMinimum(const CoinSettings& coin) {
    return platform::IsJapanRegion() ? MinimumFor(kJapanGeneratorMinimums, coin.coinRate) : 0;
}

std::string GetCreditText(int value) {
    const int credits = CreditCount(value);
    return credits == 1 ? "1 CREDIT" : FormatString("%d CREDITS", credits);
}

bool RebuildCoinXML() {
    constexpr std::string_view kPath = "/dev/nvram/coin.xml";
    constexpr int kFirstNewItem = 31;
    constexpr int kLastNewItem = 50;
    const auto itemPath = [](int item) { return FormatString("/coin/item%d", item); };

    const auto tree = CZelProperty::Load(kPath);
    if (!tree || tree.Has(itemPath(kLastNewItem)))
        return true;
    for (int item = kFirstNewItem; item <= kLastNewItem; ++item) {
        tree.Remove(itemPath(item));
        tree.Put<std::uint8_t>(itemPath(item), 1);
    }
    tree.Save(kPath);
    return true;
}
