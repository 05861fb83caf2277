#include "host/ulm/orbcoin_logs.h"

#include <algorithm>
#include <span>
#include <vector>

#include "host/zel/log.h"

namespace ulm {
namespace {

std::vector<int> ReadValues(const ZelNode* node) {
    std::vector<int> values(zel::ValueCount(node, "values"));
    zel::ReadArray(node, "values", std::span(values));
    return values;
}

}  // namespace

VirtualCoinLogDetail ReadDetail(const ZelNode* reply) {
    // A reply without a row count is one of a service that always laid out a whole page.
    VirtualCoinLogDetail detail{
        .aggregated = zel::ReadText(reply, "aggregated"),
        .balance = zel::ReadOr(reply, "balance", 0),
        .rows = std::clamp(zel::ReadOr(reply, "rows", VirtualCoinLogDetail::kRows), 0, VirtualCoinLogDetail::kRows)};
    constexpr std::size_t kMostRecords = VirtualCoinLogDetail::kRows;
    const std::vector<ZelNode*> records = zel::FindAll(reply, "record");
    if (records.size() > kMostRecords)
        zel_log_warning("ulm", "an e-money log holds %zu records, more than its page's %zu; the first %zu are taken",
                        records.size(), kMostRecords, kMostRecords);
    for (const ZelNode* record : std::span(records).first(std::min(records.size(), kMostRecords))) {
        const auto amount = [record](std::string_view name) {
            const int value = zel::ReadOr(record, name, 0);
            return value > 0 ? value : -1;
        };
        detail.records.push_back(
            {zel::ReadText(record, "time"), amount("consumed"), amount("supplied"), zel::ReadText(record, "card")});
    }
    return detail;
}

VirtualCoinIncomeLog ReadIncomeLog(const ZelNode* reply) {
    const auto section = [reply](std::string_view name) {
        const ZelNode* node = zel_property_search(reply, name);
        return VirtualCoinIncomeLog::Section{!node, zel::ReadText(reply, "aggregated"), zel::ReadText(node, "start"),
                                             zel::ReadText(node, "end"), ReadValues(node)};
    };
    VirtualCoinIncomeLog log{section("days"),  section("weeks"),  section("weekdays"),
                             section("hours"), section("months"), {},
                             ReadDetail(reply)};
    for (const ZelNode* month : zel::FindAll(reply, "month"))
        log.months.push_back({zel::ReadOr(month, "year", 0), zel::ReadOr(month, "number", 0), ReadValues(month)});
    return log;
}

}  // namespace ulm
