#include "network/reports/rom_check_record.h"

#include <cstdint>

#include "host/zel/log.h"
#include "host/zel/time.h"
#include "platform/files.h"
#include "platform/property.h"
#include "platform/text/format.h"

namespace {

constexpr const char* kRomCheckRecordPath = "/dev/nvram/qm_rc.xml";
/// The ROM check records 0 to 3: pending, OK, BAD and aborted.
constexpr std::uint8_t kHighestRomCheckResult = 3;

}  // namespace

namespace network {

std::string GetRomCheckText() {
    if (!FileExists(kRomCheckRecordPath))
        return "";
    const auto record = CZelProperty::Load(kRomCheckRecordPath);
    const auto time = record.TryGet<std::uint32_t>("romcheck/date");
    const auto result = record.TryGet<std::uint8_t>("romcheck/result");
    if (!time || !result || *result > kHighestRomCheckResult) {
        zel_log_warning("HardwareLine", "%s is damaged; the report names no ROM check", kRomCheckRecordPath);
        return "";
    }
    if (*result == 0)
        return "";
    const ZelDate date = zel_time_to_date(*time);
    return FormatString(",RomCheck:%d(%04d/%02d/%02d %02d:%02d)", *result, 1900 + date.year, date.month + 1, date.day,
                        date.hour, date.minute);
}

}  // namespace network
