#include "host/ulm/orbcoin_logs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/sandbox.h"

namespace {

ZelTree ReplyOfRecords(int count) {
    ZelTree reply = zel_property_create();
    for (int record = 0; record < count; ++record) {
        ZelNode* node = zel::Append(reply.get(), "record");
        zel::Write(node, "time", std::to_string(record));
        zel::Write(node, "consumed", record + 1);
    }
    return reply;
}

// A log's page holds 20 records: of a reply with more, the newest 20 are taken, and the log says so; a reply of 20
// is taken whole and says nothing.
TEST(EmoneyLogs, AReplyWithMoreRecordsThanAPageHoldsGivesItsFirst) {
    test::LogCapture log;
    const ZelTree reply = ReplyOfRecords(25);
    for (const VirtualCoinLogDetail& detail : {ulm::ReadDetail(reply.get()), ulm::ReadIncomeLog(reply.get()).detail}) {
        ASSERT_EQ(detail.records.size(), static_cast<std::size_t>(VirtualCoinLogDetail::kRows));
        EXPECT_EQ(detail.records.front().time, "0");
        EXPECT_EQ(detail.records.back().time, "19");
        EXPECT_EQ(detail.records.back().consumed, 20);
    }
    EXPECT_EQ(log.Count("an e-money log holds 25 records, more than its page's 20; the first 20 are taken"), 2);

    test::LogCapture whole;
    EXPECT_EQ(ulm::ReadDetail(ReplyOfRecords(VirtualCoinLogDetail::kRows).get()).records.size(),
              static_cast<std::size_t>(VirtualCoinLogDetail::kRows));
    EXPECT_FALSE(whole.Contains("e-money log holds"));
}

// An amount is known only above 0: a ledger row that supplied nothing, or a figure that the reply lacks or holds
// below 0, is shown as none.
TEST(EmoneyLogs, AnAmountOfNothingOrBelowIsNone) {
    struct Case {
        std::optional<int> sent;
        int read;
    };
    for (const Case& c : {Case{1, 1}, Case{1000, 1000}, Case{0, -1}, Case{-5, -1}, Case{std::nullopt, -1}}) {
        SCOPED_TRACE(c.sent.value_or(-999));
        const ZelTree reply = zel_property_create();
        ZelNode* record = zel::Append(reply.get(), "record");
        if (c.sent) {
            zel::Write(record, "consumed", *c.sent);
            zel::Write(record, "supplied", *c.sent);
        }
        const VirtualCoinLogDetail detail = ulm::ReadDetail(reply.get());
        ASSERT_EQ(detail.records.size(), 1u);
        EXPECT_EQ(detail.records[0].consumed, c.read);
        EXPECT_EQ(detail.records[0].supplied, c.read);
    }
}

// The table's rows are the reply's, within 0 to a page; a reply without them is a whole page, and without a balance
// has none.
TEST(EmoneyLogs, TheRowsAreHeldWithinAPage) {
    struct Case {
        std::optional<int> sent;
        int read;
    };
    for (const Case& c : {Case{std::nullopt, VirtualCoinLogDetail::kRows}, Case{-3, 0}, Case{0, 0}, Case{7, 7},
                          Case{25, VirtualCoinLogDetail::kRows}}) {
        SCOPED_TRACE(c.sent.value_or(-999));
        const ZelTree reply = zel_property_create();
        if (c.sent)
            zel::Write(reply.get(), "rows", *c.sent);
        const VirtualCoinLogDetail detail = ulm::ReadDetail(reply.get());
        EXPECT_EQ(detail.rows, c.read);
        EXPECT_EQ(detail.balance, 0);
    }
}

}  // namespace
