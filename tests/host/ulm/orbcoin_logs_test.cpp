#include "host/ulm/orbcoin_logs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/sandbox.h"

namespace {

// A log's page holds 20 records: of a reply with more, the newest 20 are taken, and the log says so.
TEST(EmoneyLogs, AReplyWithMoreRecordsThanAPageHoldsGivesItsFirst) {
    test::LogCapture log;
    const ZelTree reply = zel_property_create();
    constexpr int kRecords = 25;
    for (int record = 0; record < kRecords; ++record) {
        ZelNode* node = zel::Append(reply.get(), "record");
        zel::Write(node, "time", std::to_string(record));
        zel::Write(node, "consumed", record + 1);
    }
    for (const VirtualCoinLogDetail& detail : {ulm::ReadDetail(reply.get()), ulm::ReadIncomeLog(reply.get()).detail}) {
        ASSERT_EQ(detail.records.size(), static_cast<std::size_t>(VirtualCoinLogDetail::kRows));
        EXPECT_EQ(detail.records.front().time, "0");
        EXPECT_EQ(detail.records.back().time, "19");
        EXPECT_EQ(detail.records.back().consumed, 20);
    }
    EXPECT_EQ(log.Count("an e-money log holds 25 records, more than its page's 20; the first 20 are taken"), 2);
}

}  // namespace
