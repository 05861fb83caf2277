/*
 * Damages the service's database file in several ways and checks what service::Database makes of
 * it on the next open: the damaged bytes kept aside, the readable rows moved to a new file, and
 * the log that tells of both. MakeMembers fills a file, Bytes and Write take and replace its whole
 * content, and FindAside looks for the copy. Further tests cover a second connection to the same
 * file, storage that is full and a sound file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host/service/database.h"
#include "host/service/recovery.h"
#include "host/zel/fs.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;

// With names of 200 letters the rows take at least 600000 bytes, some 146 pages, so a cut at half
// the length or a spoilt middle page is bound to hit members.
constexpr int kMembers = 3000;
// SQLite's default page size. The offsets below are rounded down to a multiple of it, so that the
// damage covers one whole page and not parts of two.
constexpr std::size_t kPageSize = 4096;

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Many members, whose names fill many pages.
void MakeMembers(service::Database& db) {
    // One transaction for all rows spares a commit for each. When an insert throws, COMMIT is not
    // reached and the caller is left to end the transaction.
    db.Run("BEGIN");
    for (int member = 1; member <= kMembers; ++member)
        db.Run("INSERT INTO profiles VALUES (?, ?, ?)",
               {member, "CODE" + std::to_string(member), std::string(200, 'a' + member % 26)});
    db.Run("COMMIT");
}

/// A closed service file with them.
void MakeMembers(const std::string& path) {
    // The connection closes as the function returns, so the rows are in the file itself before a
    // test reads its bytes.
    service::Database db(path);
    MakeMembers(db);
}

// Gives the database set aside and passes over the -wal and -shm files that may lie beside it. The
// path is empty when there is none.
fs::path FindAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            return entry.path();
    }
    return {};
}

TEST(ServiceFile, ADamagedFileIsSetAsideUntouchedAndWhatCanBeReadIsKept) {
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        // The fewest members that must survive. With 0 the log need not name a count of recovered
        // rows either.
        int leastRecovered;
    } cases[] = {
        {"a bad header", [](std::string& bytes) { bytes.replace(0, 16, "not a database!!"); }, 0},
        // The pages before the cut still hold about half of the members.
        {"half its length", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, kMembers / 3},
        {"random bytes", [](std::string& bytes) { bytes = std::string(bytes.size(), '\x5a'); }, 0},
        {"a damaged middle page",
         [](std::string& bytes) {
             // Dividing before multiplying finds the start of a page: for 200 pages, 819200 / 4096
             // / 2 * 4096 is 409600, where the page with index 100 begins.
             bytes.replace(bytes.size() / kPageSize / 2 * kPageSize, kPageSize, kPageSize, '\x7f');
         },
         // Rows past the page too: only the page's own are lost.
         kMembers - 100},
    };
    for (const auto& c : cases) {
        const test::TemporaryFolder folder;
        const test::LogCapture log;
        const std::string path = folder.Path() / "service.db";
        MakeMembers(path);
        std::string damaged = Bytes(path);
        c.damage(damaged);
        Write(path, damaged);

        service::Database db(path);
        const fs::path aside = FindAside(folder.Path());
        ASSERT_FALSE(aside.empty()) << c.name;
        // Recovery reads from the file aside, so equal bytes show that it wrote nothing there.
        EXPECT_EQ(Bytes(aside), damaged) << c.name;
        EXPECT_TRUE(log.Contains("is damaged")) << c.name;
        EXPECT_TRUE(log.Contains("kept untouched as " + aside.string())) << c.name;
        const std::int64_t members = db.Number("SELECT count(*) FROM profiles").value_or(-1);
        EXPECT_GE(members, c.leastRecovered) << c.name;
        // Fewer than all must come back; otherwise the damage missed the members and the case
        // proves nothing.
        EXPECT_LT(members, kMembers) << c.name;
        if (c.leastRecovered > 0) {
            EXPECT_TRUE(log.Contains("profiles: " + std::to_string(members) + " rows recovered")) << c.name;
        }
        // The new file must take writes as well. Recovered members run from 1 to 3000, so 3001 is
        // free.
        db.Run("INSERT INTO profiles VALUES (?, 'NEW', 'NEW')", {kMembers + 1});
    }
}

TEST(ServiceFile, RowsThatCanBeReadButDoNotFitTheirTableAreLoggedAsOnlyInTheFileAside) {
    const test::TemporaryFolder folder;
    const test::LogCapture log;
    const std::string path = folder.Path() / "service.db", aside = folder.Path() / "service.db.damaged-1";
    {
        // As a damaged file may hold them: a sound member, one without a name and one with the first's code.
        sqlite3* damaged = nullptr;
        sqlite3_open(aside.c_str(), &damaged);
        // Columns without types or constraints let this table hold the NULL name and the repeated
        // code that the service's own table refuses.
        sqlite3_exec(damaged,
                     "CREATE TABLE profiles (player, code, name);"
                     "INSERT INTO profiles VALUES (1, 'A', 'ONE'), (2, 'B', NULL), (3, 'A', 'THREE')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(damaged);
    }
    // Opening the path first makes the empty tables that RecoverRows then fills through a
    // connection of its own.
    service::Database db(path);
    sqlite3* connection = nullptr;
    sqlite3_open(path.c_str(), &connection);
    service::RecoverRows(connection, path, {"as made", aside});
    sqlite3_close(connection);

    EXPECT_EQ(db.Number("SELECT count(*) FROM profiles"), 1);
    EXPECT_TRUE(log.Contains("profiles: 2 rows that could be read do not fit the table")) << log.Lines().back();
    EXPECT_TRUE(log.Contains("are only in " + aside));
    EXPECT_TRUE(log.Contains("profiles: 1 rows recovered"));
    // One row of three was kept, so the log must not say that all were.
    EXPECT_FALSE(log.Contains("profiles: all"));
}

TEST(ServiceFile, ACabinetThatSharesTheFileSeesItSetAsideAndOpensTheNewOne) {
    const test::TemporaryFolder folder;
    const test::LogCapture log;
    const std::string path = folder.Path() / "service.db";
    MakeMembers(path);
    const service::Database first(path);
    EXPECT_FALSE(first.WasMoved());
    EXPECT_FALSE(first.GetDamage());

    std::string damaged = Bytes(path);
    damaged.replace(damaged.size() / kPageSize / 2 * kPageSize, kPageSize, kPageSize, '\x7f');
    // Truncating and rewriting keeps the same file under the path, so the first connection still
    // holds the one that the second open sets aside.
    Write(path, damaged);
    service::Database second(path);
    ASSERT_TRUE(second.GetDamage());
    EXPECT_EQ(second.GetDamage()->asidePath, FindAside(folder.Path()).string());
    EXPECT_FALSE(second.WasMoved());
    // The first cabinet's connection still writes to the file aside until it opens the path again.
    EXPECT_TRUE(first.WasMoved());
    second.Run("INSERT INTO profiles VALUES (?, 'NEW', 'NEW')", {kMembers + 1});
    // A third open finds the new file sound and sees the row that the second wrote, so both share
    // one file.
    service::Database reopened(path);
    EXPECT_FALSE(reopened.GetDamage());
    EXPECT_EQ(reopened.Number("SELECT count(*) FROM profiles WHERE player = ?", {kMembers + 1}), 1);
}

TEST(ServiceFile, AWriteThatFindsNoRoomIsTheStoragesFault) {
    const test::TemporaryFolder folder;
    service::Database db(folder.Path() / "service.db");
    // The file may grow no more than it is, as on a full disk.
    db.Run("PRAGMA max_page_count = 1");
    try {
        MakeMembers(db);
        FAIL() << "the file grew";
    } catch (const service::DatabaseError& error) {
        EXPECT_TRUE(error.storage) << error.what();
        EXPECT_FALSE(error.busy);
    }
}

TEST(ServiceFile, ASoundFileIsLeftAsItIs) {
    const test::TemporaryFolder folder;
    const test::LogCapture log;
    const std::string path = folder.Path() / "service.db";
    MakeMembers(path);
    service::Database db(path);
    EXPECT_EQ(db.Number("SELECT count(*) FROM profiles"), kMembers);
    EXPECT_TRUE(FindAside(folder.Path()).empty());
    EXPECT_FALSE(log.Contains("damaged"));
}

}  // namespace

TEST(ServiceFile, AWriteThatTheHostStorageCannotHoldFailsAsOnAFullDiskAndKeepsWhatWasStored) {
    const test::TemporaryFolder folder;
    const std::string path = (folder.Path() / "service.db").string();
    service::Database db(path);
    // Player 0 lies outside the 1 to 3000 of MakeMembers, so the last fill below cannot clash with
    // it.
    db.Run("INSERT INTO profiles VALUES (?, ?, ?)", {0, "KEPT", "kept"});
    zel::FillHostStorage(true);
    try {
        MakeMembers(db);
        // Unlike FAIL, this does not return, so the storage is still freed below.
        ADD_FAILURE() << "the write passed";
    } catch (const service::DatabaseError& error) {
        EXPECT_STREQ(error.what(), "database or disk is full");
        EXPECT_TRUE(error.storage);
        EXPECT_FALSE(error.busy);
    }
    zel::FillHostStorage(false);
    try {
        // MakeMembers threw between its BEGIN and COMMIT. A transaction left open would make the
        // BEGIN of the next fill fail.
        db.Run("ROLLBACK");
    } catch (const service::DatabaseError&) {
        // SQLite has rolled it back itself.
    }
    EXPECT_EQ(db.Number("SELECT COUNT(*) FROM profiles"), 1);
    MakeMembers(db);
    EXPECT_EQ(db.Number("SELECT COUNT(*) FROM profiles"), kMembers + 1);
}
