/*
 * Wraps one SQLite connection. Opening checks the file for damage first, then sets up the
 * write-ahead log and the tables, and last brings back rows if there was damage. Apart from the
 * set-up scripts, statements go through Query, which keeps them prepared and lends them out as
 * Rows, whose end rewinds them for the next use. Number, Run and Insert build on that, and
 * Transaction on Run. Check turns SQLite's failures into DatabaseError.
 */
#include "host/service/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "host/service/schema.h"
#include "host/service/storage_vfs.h"

namespace service {
namespace {

constexpr int kBusyTimeoutMs = 5000;

/// Nothing when there is no file at the path.
std::optional<std::uintmax_t> FileIdAt(const std::string& hostPath) {
    struct stat status {};
    if (::stat(hostPath.c_str(), &status) != 0)
        return std::nullopt;
    // The shift comes before the XOR, so equal inode numbers on two devices still give different
    // ids if the low 16 bits of the device numbers differ.
    return static_cast<std::uintmax_t>(status.st_ino) ^ static_cast<std::uintmax_t>(status.st_dev) << 48;
}

void Check(sqlite3* connection, int status) {
    constexpr int kPrimaryCode = 0xff;
    if (status == SQLITE_OK || status == SQLITE_ROW || status == SQLITE_DONE)
        return;
    // Extended codes keep the primary one in the low byte: 266, a failed read, becomes 10, which
    // is SQLITE_IOERR.
    const int primary = status & kPrimaryCode;
    const bool storage =
        primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
    throw DatabaseError(sqlite3_errmsg(connection), status == SQLITE_BUSY, storage);
}

int Bind(sqlite3_stmt* statement, int place, const Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value.held))
        return sqlite3_bind_int64(statement, place, *number);
    const std::string_view text = std::get<std::string_view>(value.held);
    // A null pointer would bind NULL instead of an empty text. SQLite takes a copy, because the
    // caller's text may be gone before the rows are read.
    return sqlite3_bind_text64(statement, place, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

/// What SetAsideIfDamaged finds, once SQLite's files go through the host's storage.
std::optional<Damage> CheckForDamage(const std::string& hostPath) {
    UseHostStorageForDatabases();
    return SetAsideIfDamaged(hostPath);
}

}  // namespace

void Rows::Rewind::operator()(sqlite3_stmt* statement) const {
    // The status is ignored, as it only repeats an error of the last step, which Next has thrown
    // already.
    sqlite3_reset(statement);
}

bool Rows::Next() {
    const int status = sqlite3_step(m_statement.get());
    Check(sqlite3_db_handle(m_statement.get()), status);
    return status == SQLITE_ROW;
}

std::int64_t Rows::Number(int column) const {
    return sqlite3_column_int64(m_statement.get(), column);
}

std::string Rows::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column));
    return text ? std::string(text, sqlite3_column_bytes(m_statement.get(), column)) : std::string();
}

void Database::Closer::operator()(sqlite3* connection) const {
    // SQLite refuses to close while statements remain; m_statements is declared after m_connection
    // and so is destroyed first.
    sqlite3_close(connection);
}

void Database::Closer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Database::Database(const std::string& hostPath) : m_hostPath(hostPath), m_damage(CheckForDamage(hostPath)) {
    sqlite3* connection = nullptr;
    const int status = sqlite3_open(hostPath.c_str(), &connection);
    // Owned before the check, since a failed open can still give a connection that must be closed.
    m_connection.reset(connection);
    Check(connection, status);
    m_fileId = FileIdAt(hostPath);
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    UseWriteAheadLog();
    Run("PRAGMA synchronous = FULL");
    CreateTables();
    if (m_damage)
        RecoverRows(connection, hostPath, *m_damage);
}

bool Database::WasMoved() const {
    return FileIdAt(m_hostPath) != m_fileId;
}

Database::~Database() = default;

void Database::UseWriteAheadLog() {
    // Two cabinets that create the file together are refused here without the busy time-out.
    constexpr int kPauseMs = 20;
    int status = SQLITE_BUSY;
    // Only the pauses count, so there are at most 5000 / 20 = 250 tries.
    for (int waited = 0; status == SQLITE_BUSY && waited < kBusyTimeoutMs; waited += kPauseMs) {
        status = sqlite3_exec(m_connection.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (status == SQLITE_BUSY)
            sqlite3_sleep(kPauseMs);
    }
    Check(m_connection.get(), status);
}

void Database::CreateTables() {
    // The write lock is taken before the version is read, so a second process waits and then sees
    // the finished tables.
    Transaction transaction(*this, Transaction::Kind::Write);
    const auto version = Number("PRAGMA user_version");
    if (version > kSchemaVersion)
        throw DatabaseError("the file is a newer version's", false);
    if (version == 0)
        Check(m_connection.get(), sqlite3_exec(m_connection.get(), kSchema, nullptr, nullptr, nullptr));
    // A new file has version 0 and goes through all three steps; one of version 2 takes only the
    // last.
    if (version < 2)
        Check(m_connection.get(), sqlite3_exec(m_connection.get(), kUpgradeToVersion2, nullptr, nullptr, nullptr));
    if (version < 3)
        Check(m_connection.get(), sqlite3_exec(m_connection.get(), kUpgradeToVersion3, nullptr, nullptr, nullptr));
    transaction.Commit();
}

Rows Database::Query(Sql sql, Values values) {
    // The key is the address and not the text, which works because Sql takes constants only.
    auto& statement = m_statements[sql.text];
    if (!statement) {
        sqlite3_stmt* prepared = nullptr;
        Check(m_connection.get(), sqlite3_prepare_v2(m_connection.get(), sql.text, -1, &prepared, nullptr));
        statement.reset(prepared);
    }
    for (int place = 1; const Value& value : values)
        Check(m_connection.get(), Bind(statement.get(), place++, value));
    return Rows(statement.get());
}

std::optional<std::int64_t> Database::Number(Sql sql, Values values) {
    Rows row = Query(sql, values);
    return row.Next() ? std::optional(row.Number(0)) : std::nullopt;
}

int Database::Run(Sql sql, Values values) {
    // One step completes a statement that returns no rows. The Rows ends with this line, so the
    // statement is already rewound when the count is read.
    Query(sql, values).Next();
    return sqlite3_changes(m_connection.get());
}

std::int64_t Database::Insert(Sql sql, Values values) {
    Run(sql, values);
    return sqlite3_last_insert_rowid(m_connection.get());
}

Transaction::Transaction(Database& database, Kind kind) : m_database(database) {
    // IMMEDIATE takes the write lock now, so any wait for another process happens here and not at
    // the first write.
    if (kind == Kind::Write)
        database.Run("BEGIN IMMEDIATE");
    else
        database.Run("BEGIN");
}

Transaction::~Transaction() {
    try {
        if (m_open)
            m_database.Run("ROLLBACK");
    } catch (const DatabaseError&) {
        // The error that brought us here has rolled back already.
    }
}

void Transaction::Commit() {
    m_database.Run("COMMIT");
    // Reached only when COMMIT succeeds; after a failure the destructor still rolls back.
    m_open = false;
}

}  // namespace service
