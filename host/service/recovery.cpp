#include "host/service/recovery.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/service/methods/context.h"
#include "host/zel/log.h"
#include "host/zel/time.h"

namespace service {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCategory = "service";
/// The journal files that SQLite keeps beside the file; they belong to it.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};
/// After a row that cannot be read, the next tries lie this far on, then twice as far, up to the largest row id.
constexpr std::int64_t kFirstSkip = 1;
constexpr std::int64_t kLargestRowId = std::int64_t{1} << 62;

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

Statement Prepare(sqlite3* connection, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr);
    return Statement(statement);
}

/// What SQLite said, when it says that the file is damaged; a file that is only busy or locked is not.
std::optional<std::string> DamageReported(sqlite3* connection) {
    const int code = sqlite3_errcode(connection);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        return sqlite3_errmsg(connection);
    return std::nullopt;
}

/// Nothing when SQLite's quick check finds the file sound, or cannot tell.
std::optional<std::string> FindDamage(const std::string& hostPath) {
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(hostPath.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const Connection connection(opened);
    if (status != SQLITE_OK)
        return DamageReported(opened);
    const Statement check = Prepare(connection.get(), "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW)
        return DamageReported(connection.get());
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string text = verdict ? verdict : "";
    if (text == "ok")
        return std::nullopt;
    return text;
}

void MoveWithJournal(const std::string& from, const std::string& to, bool copy) {
    const auto move = [copy](const fs::path& source, const fs::path& target) {
        std::error_code ignored;
        if (!fs::exists(source, ignored))
            return;
        if (copy)
            fs::copy_file(source, target, fs::copy_options::overwrite_existing, ignored);
        else
            fs::rename(source, target, ignored);
    };
    move(from, to);
    for (const char* suffix : kJournalSuffixes)
        move(from + suffix, to + suffix);
}

void RemoveWithJournal(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    for (const char* suffix : kJournalSuffixes)
        fs::remove(path + suffix, ignored);
}

std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

struct ValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using Row = std::vector<std::unique_ptr<sqlite3_value, ValueFree>>;

/// The rows that could be read, and whether some could not.
struct TableRows {
    std::vector<Row> rows;
    bool incomplete = false;
};

/// Reads from where `select` starts, up to its end or its first row that cannot be read; gives the row id of the last
/// row read, or kLargestRowId at the end. With `byRowId` the first column is the row id, which is not kept.
std::int64_t ReadRows(sqlite3_stmt* select, TableRows& table, bool byRowId) {
    std::int64_t last = -1;
    const int first = byRowId ? 1 : 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        Row& row = table.rows.emplace_back();
        for (int column = first; column < sqlite3_column_count(select); ++column)
            row.emplace_back(sqlite3_value_dup(sqlite3_column_value(select, column)));
        if (byRowId)
            last = sqlite3_column_int64(select, 0);
    }
    table.incomplete = table.incomplete || step != SQLITE_DONE;
    sqlite3_reset(select);
    return step == SQLITE_DONE ? kLargestRowId : last;
}

TableRows ReadTable(sqlite3* connection, const std::string& name) {
    TableRows table;
    const Statement byRowId =
        Prepare(connection, "SELECT rowid, * FROM damaged." + name + " WHERE rowid > ? ORDER BY rowid");
    if (!byRowId) {
        // A table without row ids is read in one pass, up to the first row that cannot be read.
        const Statement all = Prepare(connection, "SELECT * FROM damaged." + name);
        table.incomplete = !all;
        if (all)
            ReadRows(all.get(), table, false);
        return table;
    }
    // Past a row that cannot be read, later ones may still be: try further and further on.
    std::int64_t from = -1;
    for (std::int64_t skip = kFirstSkip; from < kLargestRowId;) {
        sqlite3_bind_int64(byRowId.get(), 1, from);
        const std::int64_t last = ReadRows(byRowId.get(), table, true);
        if (last >= kLargestRowId)
            break;
        if (last > from) {
            from = last;
            skip = kFirstSkip;
        } else {
            from += skip;
            skip = skip > kLargestRowId / 2 ? kLargestRowId : skip * 2;
        }
    }
    return table;
}

/// The rows written.
std::int64_t WriteRows(sqlite3* connection, const std::string& name, const TableRows& table) {
    const Statement columns = Prepare(connection, "SELECT * FROM main." + name);
    std::string places;
    for (int column = 0; columns && column < sqlite3_column_count(columns.get()); ++column)
        places += column == 0 ? "?" : ", ?";
    const Statement insert = Prepare(connection, "INSERT OR IGNORE INTO main." + name + " VALUES (" + places + ")");
    std::int64_t written = 0;
    for (const Row& row : table.rows) {
        for (int column = 0; insert && column < std::ssize(row); ++column)
            sqlite3_bind_value(insert.get(), column + 1, row[column].get());
        if (insert && sqlite3_step(insert.get()) == SQLITE_DONE && sqlite3_changes(connection) > 0)
            ++written;
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
    }
    return written;
}

}  // namespace

std::optional<Damage> SetAsideIfDamaged(const std::string& hostPath) {
    std::error_code missing;
    if (!fs::exists(hostPath, missing) || fs::file_size(hostPath, missing) == 0)
        return std::nullopt;
    std::optional<std::string> reason = FindDamage(hostPath);
    if (!reason)
        return std::nullopt;
    Damage damage{.reason = *reason,
                  .asidePath = hostPath + ".damaged-" + std::to_string(zel_time_now_msec() / kMsPerSecond)};
    MoveWithJournal(hostPath, damage.asidePath, false);
    return damage;
}

void RecoverRows(sqlite3* connection, const std::string& hostPath, const Damage& damage) {
    // SQLite may write to a file that it opens, even to read it; the copy aside stays as it was found.
    const std::string workCopy = hostPath + ".recovering";
    MoveWithJournal(damage.asidePath, workCopy, true);
    // A file cut short says in its header that it holds more pages than it does, and SQLite reads nothing from it
    // unless the schema may be written; then it reads the pages that are there. Only the file aside is read so.
    sqlite3_exec(connection, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    const Statement attach = Prepare(connection, "ATTACH DATABASE ? AS damaged");
    sqlite3_bind_text(attach.get(), 1, workCopy.c_str(), -1, SQLITE_TRANSIENT);
    const bool attached = attach && sqlite3_step(attach.get()) == SQLITE_DONE;
    zel_log_warning(kCategory, "the service's database %s is damaged (%s); it is kept untouched as %s",
                    hostPath.c_str(), damage.reason.c_str(), damage.asidePath.c_str());
    if (!attached) {
        zel_log_warning(kCategory, "nothing could be read from %s: %s; the new database starts empty",
                        damage.asidePath.c_str(), sqlite3_errmsg(connection));
        sqlite3_exec(connection, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
        RemoveWithJournal(workCopy);
        return;
    }
    std::vector<std::string> tables;
    const Statement list =
        Prepare(connection, "SELECT name FROM main.sqlite_master WHERE type = 'table' ORDER BY name");
    while (list && sqlite3_step(list.get()) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
    for (const std::string& table : tables) {
        // A read that meets damage may end the transaction that it is in, so all is read before anything is written.
        const TableRows rows = ReadTable(connection, Quoted(table));
        sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const std::int64_t written = WriteRows(connection, Quoted(table), rows);
        sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
        const std::int64_t refused = std::ssize(rows.rows) - written;
        if (refused > 0)
            zel_log_warning(kCategory,
                            "%s: %lld rows that could be read do not fit the table (a value missing or refused by "
                            "its checks, or a key already there) and are only in %s",
                            table.c_str(), static_cast<long long>(refused), damage.asidePath.c_str());
        if (rows.incomplete)
            zel_log_warning(kCategory, "%s: %lld rows recovered; the others could not be read and are only in %s",
                            table.c_str(), static_cast<long long>(written), damage.asidePath.c_str());
        else if (refused == 0)
            zel_log_info(kCategory, "%s: all %lld rows recovered", table.c_str(), static_cast<long long>(written));
        else
            zel_log_warning(kCategory, "%s: %lld rows recovered", table.c_str(), static_cast<long long>(written));
    }
    sqlite3_exec(connection, "DETACH DATABASE damaged", nullptr, nullptr, nullptr);
    sqlite3_exec(connection, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
    RemoveWithJournal(workCopy);
}

}  // namespace service
