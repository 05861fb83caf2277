#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "host/service/line.h"
#include "host/service/recovery.h"
#include "host/service/service.h"
#include "host/zel/log.h"

namespace {

namespace fs = std::filesystem;

/// The requests that read what a player has stored, and those that write over it. The activation, the payment and
/// the changes of a PIN or a password are left out: each may store a secret, whose key derivation is slow on purpose.
constexpr const char* kMethods[] = {
    "card.inquire",      "card.login",       "card.bind",        "game.qm6_load",   "game.qm6_load_m",
    "game.qm6_load_r",   "game.qm6_load_ap", "game.qm6_common",  "game.qm6_shop",   "game.qm6_hiscore",
    "game.qm6_lounge",   "game.qm6_print_h", "game.qm6_entry_s", "game.qm6_frozen", "emoney.income_log",
    "emoney.player_log", "game.qm6_play_s",  "game.qm6_save",    "game.qm6_save_m", "game.qm6_print",
    "game.qm6_play_e",   "game.qm6_save_ap", "game.qm6_buy",     "cabinet.count",   "game.qm6_sample",
};
constexpr int kMostPlayers = 2;
/// The PIN and the operator's password that the requests give, which a stored secret may hold.
constexpr const char* kSecret = "1234";

struct Connection {
    explicit Connection(const fs::path& path) { sqlite3_open(path.c_str(), &handle); }
    ~Connection() { sqlite3_close(handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Run(const std::string& sql) const { sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr); }

    sqlite3* handle = nullptr;
};

struct Statement {
    Statement(const Connection& connection, const std::string& sql) {
        sqlite3_prepare_v2(connection.handle, sql.c_str(), -1, &handle, nullptr);
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
        return text ? std::string(text, sqlite3_column_bytes(handle, column)) : std::string();
    }

    sqlite3_stmt* handle = nullptr;
};

/// A table of the service's file and the number of its columns.
struct Table {
    std::string name;
    int columns;
};

/// The service's tables, by name, read once from a file that it made.
const std::vector<Table>& Tables(const fs::path& folder) {
    static const std::vector<Table> tables = [&folder] {
        const fs::path path = folder / "tables.db";
        { service::Service made(path.string()); }
        const Connection connection(path);
        std::vector<Table> found;
        const Statement names(connection,
                              "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                              "ORDER BY name");
        while (sqlite3_step(names.handle) == SQLITE_ROW) {
            const Statement all(connection, "SELECT * FROM \"" + names.Text(0) + "\"");
            found.push_back({names.Text(0), sqlite3_column_count(all.handle)});
        }
        return found;
    }();
    return tables;
}

/// Hands out the input's bytes; past its end, nothing but zeros.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool AtEnd() const { return m_at >= m_bytes.size(); }
    std::uint8_t Byte() { return AtEnd() ? 0 : m_bytes[m_at++]; }
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        const std::size_t at = std::min(m_at, m_bytes.size());
        m_at = at + std::min(count, m_bytes.size() - at);
        return m_bytes.subspan(at, m_at - at);
    }
    template <class Number>
    Number Read() {
        std::array<std::uint8_t, sizeof(Number)> raw{};
        const auto bytes = Bytes(sizeof(Number));
        std::memcpy(raw.data(), bytes.data(), bytes.size());
        return std::bit_cast<Number>(raw);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

enum Kind : std::uint8_t { kNull, kInteger, kText, kBlob, kReal, kKinds };

/// A value as the input gives it: a kind, then eight bytes of a number or two of a length and the bytes.
void BindNext(Reader& input, sqlite3_stmt* insert, int place) {
    switch (input.Byte() % kKinds) {
        case kInteger: sqlite3_bind_int64(insert, place, input.Read<std::int64_t>()); break;
        case kText: {
            const auto bytes = input.Bytes(input.Read<std::uint16_t>());
            sqlite3_bind_text(insert, place, reinterpret_cast<const char*>(bytes.data()),
                              static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case kBlob: {
            const auto bytes = input.Bytes(input.Read<std::uint16_t>());
            sqlite3_bind_blob(insert, place, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case kReal: sqlite3_bind_double(insert, place, input.Read<double>()); break;
        default: sqlite3_bind_null(insert, place);
    }
}

/// Each row is a table's number, then as many values as its table has columns in the damaged file: the first row
/// of a table gives that number, whatever the service's own table has.
void WriteDamagedFile(Reader input, const fs::path& path, const std::vector<Table>& tables) {
    const Connection damaged(path);
    damaged.Run("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    std::map<std::size_t, int> columns;
    while (!input.AtEnd()) {
        const std::size_t table = input.Byte() % tables.size();
        const auto [entry, first] = columns.try_emplace(table, input.Byte() % (tables[table].columns + 2) + 1);
        const std::string& name = tables[table].name;
        if (first) {
            std::string definition;
            for (int column = 0; column < entry->second; ++column)
                definition += (column ? ", c" : "c") + std::to_string(column);
            damaged.Run("CREATE TABLE \"" + name + "\" (" + definition + ")");
        }
        std::string places;
        for (int column = 0; column < entry->second; ++column)
            places += column ? ", ?" : "?";
        const Statement insert(damaged, "INSERT INTO \"" + name + "\" VALUES (" + places + ")");
        for (int column = 0; column < entry->second; ++column)
            BindNext(input, insert.handle, column + 1);
        sqlite3_step(insert.handle);
    }
    damaged.Run("COMMIT");
}

void Remove(const fs::path& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(path.string() + suffix);
}

/// The first value of each row that the query gives, up to a few.
std::vector<std::string> Firsts(const fs::path& path, const char* query) {
    const Connection connection(path);
    const Statement rows(connection, query);
    std::vector<std::string> found;
    while (std::ssize(found) < kMostPlayers && sqlite3_step(rows.handle) == SQLITE_ROW)
        found.push_back(rows.Text(0));
    return found;
}

/// A request that names the card of a stored row and a stored row's location, mix and receipt.
service::Message RequestFor(const fs::path& path, const std::string& refId) {
    service::Message request;
    const Connection connection(path);
    const Statement card(connection, "SELECT data_id, card_id FROM cards WHERE ref_id = ?");
    sqlite3_bind_text(card.handle, 1, refId.c_str(), static_cast<int>(refId.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(card.handle) == SQLITE_ROW;
    request = std::move(request)
                  .With("k@", std::string(32, 'a'))
                  .With("refid", refId)
                  .With("ref_id", refId)
                  .With("dataid", found ? card.Text(0) : "")
                  .With("cardno", found ? card.Text(1) : "")
                  .With("card", found ? card.Text(1) : "")
                  .With("pin", kSecret)
                  .With("password", kSecret);
    for (const auto& [field, query] :
         {std::pair{"locid", "SELECT location FROM hiscores"}, std::pair{"mix_code", "SELECT code FROM mixes"}}) {
        const std::vector<std::string> values = Firsts(path, query);
        request = std::move(request).With(field, values.empty() ? std::string() : values.front());
    }
    return request;
}

/// The reply as the cabinet reads it: written out, it reads back.
void CheckReply(const service::Message& reply) {
    const std::string written = zel_property_write(reply.Get());
    if (!zel_property_read_memory(written))
        std::abort();
}

/// Reads bytes as rows of the service's tables, of any type and any number of columns, keeps them in a damaged file,
/// recovers that into a new one in the folder and answers every request that reads them back. Aborts where a reply
/// could not be read by the cabinet.
void ExerciseStoredRows(std::span<const std::uint8_t> bytes, const fs::path& folder) {
    zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
    // The cabinets' own zone, whose offset moves every stored time.
    setenv("TZ", "Asia/Tokyo", 1);
    const std::vector<Table>& tables = Tables(folder);
    const fs::path damagedPath = folder / "damaged.db", servicePath = folder / "service.db";
    Remove(damagedPath);
    Remove(servicePath);
    WriteDamagedFile(Reader(bytes), damagedPath, tables);

    service::Service service(servicePath.string());
    service.GetDatabase().Run("PRAGMA synchronous = OFF");
    {
        const Connection connection(servicePath);
        connection.Run("PRAGMA synchronous = OFF");
        service::RecoverRows(connection.handle, servicePath.string(), {"as the input gives it", damagedPath.string()});
    }
    const std::vector<std::string> receipts = Firsts(servicePath, "SELECT token FROM receipts");
    const std::vector<std::string> cabinets = Firsts(servicePath, "SELECT cabinet FROM ledger");
    const std::string cabinet = cabinets.empty() ? "CABINET" : cabinets.front();
    for (const std::string& refId : Firsts(servicePath, "SELECT ref_id FROM cards ORDER BY id")) {
        const service::Message request = RequestFor(servicePath, refId);
        for (const char* method : kMethods) {
            const service::Message reply;
            service.Answer({method, cabinet, receipts.empty() ? "" : receipts.front()}, request.Get(), reply.Get());
            CheckReply(reply);
        }
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-service-rows. Weak, since the folder's test binary holds the
/// request fuzzer's too.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = [] {
        fs::path made = "/tmp/rows-fuzzer-" + std::to_string(getpid());
        fs::create_directories(made);
        return made;
    }();
    ExerciseStoredRows({data, size}, folder);
    return 0;
}
