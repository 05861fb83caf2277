/*
 * Puts rows into the service's database that its own requests would hardly store, with huge times,
 * ids, amounts and counts, and checks that a request which meets them still succeeds with a figure
 * the reply can hold. ReadBack and TakingsToday each build a new service, insert the rows by plain
 * SQL, send one request and return the figure with the warnings logged meanwhile. The tests after
 * them do the same in place for mixes and for secrets.
 */
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>

#include "host/service/line.h"
#include "host/service/secrets.h"
#include "host/service/service.h"
#include "host/service/status.h"
#include "host/zel/log.h"
#include "tests/support/sandbox.h"

namespace {

/// A row as a damaged file held it, the request that reads it back and what the reply gives of it.
struct StoredRow {
    // Run as it stands, past any check that a request would make; its text also labels a failure.
    service::Sql row;
    const char* method;
    const char* path;
};

/// Answers the request of the card "R" over a file that holds the row, and gives the reply's number at the path and
/// the service's warnings.
std::pair<std::int64_t, std::string> ReadBack(const StoredRow& stored) {
    const test::TemporaryFolder folder;
    service::Service service((folder.Path() / "service.db").string());
    service.GetDatabase().Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (1, 'C', 'R', 'D', 0)");
    service.GetDatabase().Run(stored.row);
    std::string warnings;
    // Listening starts after the rows are in, so the text holds what the answer logs and not what
    // the setup did. The string is declared first because it must outlive the listener that
    // appends to it.
    const zel::LogListener listener([&](const zel::LogLine& line) {
        if (line.level == zel::LogLevel::Warning && line.category == "service")
            warnings.append(line.text);
    });
    const service::Message request = service::Message().With("k@", std::string(32, 'a')).With("refid", "R");
    const service::Message reply;
    EXPECT_EQ(service.Answer({stored.method, "", ""}, request.Get(), reply.Get()), service::kSucceeded);
    // A missing element gives -1, so the 0 that the test expects shows that the time is there and
    // holds no time.
    return {zel::ReadOr<std::int64_t>(reply.Get(), stored.path, -1), warnings};
}

}  // namespace

TEST(ServiceStoredRows, ATimeThatNoReplyCanHoldInMillisecondsIsGivenAsNoTimeAndLoggedWithItsRow) {
    // Each time is 10^17 s, a thousand times of which are past what a reply's 64 bits hold.
    const StoredRow kRows[] = {
        {"INSERT INTO prints VALUES (7, 'X', 1, 0, 0, 0, 0, 3, 100000000000000000, '<p/>')", "game.qm6_print_h",
         "zedizoz_card/history/print_time"},
        {"INSERT INTO stock_items VALUES (7, 0, 1, 0, '', '', 100000000000000000)", "game.qm6_common",
         "quill_factory/stock/info/get_date"},
        {"INSERT INTO campaign_prizes VALUES (7, 0, '', '', 100000000000000000)", "game.qm6_common",
         "campaign/winner/info/time"},
    };
    for (const StoredRow& stored : kRows) {
        const auto [time, warnings] = ReadBack(stored);
        EXPECT_EQ(time, 0) << stored.row.text;
        // The warning must name the 7 that each insert gives first, and the time as stored, so
        // that the row can be found.
        EXPECT_NE(warnings.find("row 7 of "), std::string::npos) << stored.row.text << ": " << warnings;
        EXPECT_NE(warnings.find("100000000000000000 s"), std::string::npos) << warnings;
    }
}

TEST(ServiceStoredRows, AMixSavedAfterARowWithAHugeIdGetsTheCodeOfItsIdsRemainder) {
    // The new mix takes the id after the largest one: 4337034757749830435, then
    // 9223372036854775807, the last that 64 bits hold, and 2 as the plain case. Arithmetic on the
    // first two would overflow unless the id is reduced first.
    const struct {
        service::Sql row;
        const char* code;
    } kCases[] = {
        {"INSERT INTO mixes VALUES (4337034757749830434, 'LAST', 1, 'n', '', 0, 0, 0)", "091768554755"},
        {"INSERT INTO sqlite_sequence VALUES ('mixes', 9223372036854775806)", "992201116511"},
        {"INSERT INTO mixes VALUES (1, 'FIRST', 1, 'n', '', 0, 0, 0)", "014692583746"},
    };
    for (const auto& c : kCases) {
        const test::TemporaryFolder folder;
        service::Service service((folder.Path() / "service.db").string());
        service::Database& db = service.GetDatabase();
        db.Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (1, 'C', 'R', 'D', 0)");
        db.Run("INSERT INTO profiles VALUES (1, 'CODE', 'OWN')");
        // The second case writes SQLite's own counter for the table, so the next id is huge
        // although no mix exists yet.
        db.Run(c.row);
        // The card is named by ref_id here, where ReadBack sends refid.
        const service::Message request =
            service::Message().With("k@", std::string(32, 'a')).With("ref_id", "R").With("automation/mix_name", "MIX");
        const service::Message reply;
        EXPECT_EQ(service.Answer({"game.qm6_save_ap", "", "T"}, request.Get(), reply.Get()), service::kSucceeded)
            << c.row.text;
        EXPECT_EQ(zel::ReadText(reply.Get(), "automation/mix_code"), c.code) << c.row.text;
    }
}

namespace {

/// The operator's takings, today's first, and the service's warnings, over a ledger of the given rows.
std::pair<std::int64_t, std::string> TakingsToday(std::initializer_list<std::pair<std::int64_t, std::int64_t>> rows) {
    const test::TemporaryFolder folder;
    service::Service service((folder.Path() / "service.db").string());
    service::Database& db = service.GetDatabase();
    db.Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (1, 'C', 'R', 'D', 0)");
    // The operator's password is kept under the name of its cabinet, the same C1 that sends the
    // request.
    service::StoreSecret(db, "operator C1", "1234");
    // The rows go in by order, so the second of a case is row 2, the one that the log lines name.
    for (const auto& [time, consumed] : rows)
        db.Run("INSERT INTO ledger (time, cabinet, player, consumed, supplied, item) VALUES (?, 'C1', 1, ?, 0, 0)",
               {time, consumed});
    std::string warnings;
    const zel::LogListener listener([&](const zel::LogLine& line) {
        if (line.level == zel::LogLevel::Warning && line.category == "service")
            warnings.append(line.text);
    });
    const service::Message request = service::Message().With("k@", std::string(32, 'a')).With("password", "1234");
    const service::Message reply;
    EXPECT_EQ(service.Answer({"emoney.income_log", "C1", ""}, request.Get(), reply.Get()), service::kSucceeded);
    // Room for one figure, as today's stands first. No case expects the -1.
    std::array<std::int32_t, 1> today{-1};
    zel::ReadArray(reply.Get(), "days/values", std::span(today));
    return {today[0], warnings};
}

}  // namespace

TEST(ServiceStoredRows, TakingsPastWhatTheLogsFiguresHoldStopAtTheLargestAndARowPastAnyTimeIsLeftOutAndLogged) {
    const std::int64_t now = std::time(nullptr);
    // Two rows of 2147483647 sum to 4294967294, so the figure stops at 2147483647. In the other
    // cases the second row has a time or an amount out of range; it is left out whole and the 7 of
    // the first row remains.
    const struct {
        std::initializer_list<std::pair<std::int64_t, std::int64_t>> rows;
        std::int64_t today;
        const char* logged;
    } kCases[] = {
        {{{now - 2, INT32_MAX}, {now - 1, INT32_MAX}}, INT32_MAX, ""},
        {{{now - 1, 7}, {INT64_MAX, 5}}, 7, "row 2 of the ledger, of 5 at the time 9223372036854775807"},
        {{{now - 1, 7}, {now - 1, std::int64_t{1} << 40}}, 7, "row 2 of the ledger, of 1099511627776"},
    };
    for (const auto& c : kCases) {
        const auto [today, warnings] = TakingsToday(c.rows);
        EXPECT_EQ(today, c.today) << c.logged;
        // An empty text is found in any string, so the first case rests on its sum alone.
        EXPECT_NE(warnings.find(c.logged), std::string::npos) << warnings;
    }
}

TEST(ServiceStoredRows, ASecretWhoseMissesPastTheLimitLocksAtTheNextMissAndIsLogged) {
    const test::TemporaryFolder folder;
    service::Service service((folder.Path() / "service.db").string());
    service::Database& db = service.GetDatabase();
    db.Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (1, 'E004010203040506', 'R', 'D', 0)");
    service::StoreSecret(db, "card 1", "1234");
    // One more miss added to this value would overflow 64 bits.
    db.Run("UPDATE secrets SET misses = 9223372036854775807");
    std::string warnings;
    const zel::LogListener listener([&](const zel::LogLine& line) {
        if (line.level == zel::LogLevel::Warning && line.category == "service")
            warnings.append(line.text);
    });
    const service::Message wrong = service::Message().With("card", "E004010203040506").With("pin", "9999");
    // The same wrong PIN is sent twice: the first answer is still WrongSecret, and the second says
    // Locked.
    for (const service::Status status : {service::Status::WrongSecret, service::Status::Locked}) {
        const service::Message reply;
        EXPECT_EQ(service.Answer({"card.login", "C1", ""}, wrong.Get(), reply.Get()), service::kSucceeded);
        EXPECT_EQ(zel::ReadOr<std::int32_t>(reply.Get(), "status", -1), static_cast<std::int32_t>(status));
    }
    EXPECT_NE(warnings.find("the secret of card 1 holds 9223372036854775807 misses"), std::string::npos) << warnings;
}

TEST(ServiceStoredRows, ASecretLockedForLongerThanALockLastsIsLockedForALockFromNowAndLogged) {
    const test::TemporaryFolder folder;
    service::Service service((folder.Path() / "service.db").string());
    service::Database& db = service.GetDatabase();
    db.Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (1, 'E004010203040506', 'R', 'D', 0)");
    service::StoreSecret(db, "card 1", "1234");
    // Taken as it stands, this time would lock the card for good.
    db.Run("UPDATE secrets SET locked_until = 9223372036854775807");
    const test::LogCapture log;
    // The PIN is right, and the answer must still be Locked.
    const service::Message right = service::Message().With("card", "E004010203040506").With("pin", "1234");
    const service::Message reply;
    EXPECT_EQ(service.Answer({"card.login", "C1", ""}, right.Get(), reply.Get()), service::kSucceeded);
    EXPECT_EQ(zel::ReadOr<std::int32_t>(reply.Get(), "status", -1), static_cast<std::int32_t>(service::Status::Locked));
    // Read after the answer, so it is no earlier than the time the service used, and the service's
    // own now plus 600 cannot exceed the bound.
    const std::int64_t now = std::time(nullptr);
    // Has to match the length of the service's lock.
    constexpr std::int64_t kLockSeconds = 600;
    EXPECT_LE(db.Number("SELECT locked_until FROM secrets"), now + kLockSeconds);
    EXPECT_TRUE(log.Contains("the secret of card 1 is locked until 9223372036854775807"));
}
