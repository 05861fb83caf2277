#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "host/service/recovery.h"

struct sqlite3;
struct sqlite3_stmt;

namespace service {

struct DatabaseError : std::runtime_error {
    DatabaseError(const char* what, bool busy, bool storage = false)
        : std::runtime_error(what), busy(busy), storage(storage) {}
    bool busy;     ///< Another cabinet held the file for too long.
    bool storage;  ///< The disk is full, or the file cannot be written or read: a fault of the cabinet's storage.
};

/// The text of a statement. It must be a constant, so nothing from outside can become part of one.
struct Sql {
    consteval Sql(const char* text) : text(text) {}
    const char* text;
};

/// What is bound to a "?".
struct Value {
    Value(std::integral auto number) : held(static_cast<std::int64_t>(number)) {}
    Value(std::convertible_to<std::string_view> auto const& text) : held(std::string_view(text)) {}
    std::variant<std::int64_t, std::string_view> held;
};
using Values = std::initializer_list<Value>;

/// The result of a query: `for (Rows row = db.Query(...); row.Next();)`. A statement has one of these at a time.
class Rows {
public:
    bool Next();
    /// 0, and the empty text, for NULL.
    std::int64_t Number(int column) const;
    std::string Text(int column) const;

private:
    friend class Database;
    struct Rewind {
        void operator()(sqlite3_stmt* statement) const;
    };
    explicit Rows(sqlite3_stmt* statement) : m_statement(statement) {}

    std::unique_ptr<sqlite3_stmt, Rewind> m_statement;
};

/// The service's file, which other processes may have open too. One thread at a time; failures throw DatabaseError.
class Database {
public:
    /// Creates the file and its tables where they are missing.
    explicit Database(const std::string& hostPath);
    ~Database();

    Rows Query(Sql sql, Values values = {});
    /// The first column of the first row.
    std::optional<std::int64_t> Number(Sql sql, Values values = {});
    /// Gives the number of rows changed.
    int Run(Sql sql, Values values = {});
    /// Gives the new row's id.
    std::int64_t Insert(Sql sql, Values values);

    /// What was found when the file was opened: nothing for a sound one.
    const std::optional<Damage>& GetDamage() const { return m_damage; }
    const std::string& GetHostPath() const { return m_hostPath; }
    /// The file at the path is no longer the one that is open: another cabinet set it aside as damaged.
    bool WasMoved() const;

private:
    struct Closer {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    void UseWriteAheadLog();
    void CreateTables();

    std::string m_hostPath;
    std::optional<Damage> m_damage;
    std::optional<std::uintmax_t> m_fileId;
    std::unique_ptr<sqlite3, Closer> m_connection;
    std::map<const char*, std::unique_ptr<sqlite3_stmt, Closer>> m_statements;
};

/// Rolls back unless it was committed.
class Transaction {
public:
    enum class Kind { Read, Write };

    Transaction(Database& database, Kind kind);
    ~Transaction();
    void Commit();

private:
    Database& m_database;
    bool m_open = true;
};

}  // namespace service
