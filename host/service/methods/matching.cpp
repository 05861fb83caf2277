#include <algorithm>

#include "host/service/methods/methods.h"
#include "host/zel/net_info.h"

namespace service {
namespace {

enum class Claim { Either = 0, Host = 1, Guest = 2 };

constexpr int kMaxHosts = 16;
constexpr int kLoungeIntervalSeconds = 10;
/// An entry whose cabinet has gone silent lapses this long after its own time.
constexpr std::int64_t kGraceSeconds = 30;
constexpr std::int64_t kLongestWaitSeconds = 600;

std::string ReadAddress(const Context& call, std::string_view path) {
    ZelAddress address{};
    zel_property_node_read(call.request, path, ZelType::Address, std::as_writable_bytes(std::span(address)));
    return zel::FormatAddress(address);
}

void WriteAddress(ZelNode* node, std::string_view path, std::string_view text) {
    const ZelAddress address = zel::ParseAddress(text).value_or(ZelAddress{});
    zel_property_node_create(node, ZelType::Address, path, std::as_bytes(std::span(address)));
}

/// A filter that a search widens into as it waits, and the one it widens from. A host whose search has widened still
/// takes the players who begin where it began, and one who begins widened, late in the time that the cabinet gives
/// the search, takes the hosts that have not widened yet: they wait in one pool. A later widening comes first.
struct Widening {
    std::int64_t from;
    std::int64_t to;
};
constexpr Widening kWidenings[] = {{18, 19}, {17, 18}, {31, 32}, {34, 35}, {38, 39}};

/// The filter that a search with this one began with.
std::int64_t FirstFilterOf(std::int64_t filter) {
    for (const Widening& widening : kWidenings) {
        if (widening.to == filter)
            filter = widening.from;
    }
    return filter;
}

/// Those who have waited longest come first. False when there is none.
bool ListHosts(Context& call) {
    const std::int64_t first = FirstFilterOf(call.Number("filter"));
    Rows host = call.db.Query(
        "SELECT global_address, local_address, port, filter FROM match_entries "
        "WHERE hosting AND version = ? AND music = ? AND places >= ? ORDER BY id",
        {call.Number("c_ver"), call.Number("mid"), std::max<std::int64_t>(call.Number("p_num"), 1)});
    for (int listed = 0; listed < kMaxHosts && host.Next();) {
        if (FirstFilterOf(host.Number(3)) != first)
            continue;
        ++listed;
        ZelNode* entry = zel::Append(call.reply, "entry");
        zel::Write(entry, "port", static_cast<std::uint16_t>(host.Number(2)));
        WriteAddress(entry, "gip", host.Text(0));
        WriteAddress(entry, "lip", host.Text(1));
    }
    return zel_property_search(call.reply, "entry") != nullptr;
}

}  // namespace

/// A cabinet has one entry. One that comes with its id is a host's news, and keeps its place in the order.
void AnswerEntryStart(Context& call) {
    const auto claim = static_cast<Claim>(call.Number("claim"));
    const auto ownId = call.db.Number("SELECT id FROM match_entries WHERE id = ? AND cabinet = ?",
                                      {call.Number("entry_id"), call.cabinet});
    call.db.Run("DELETE FROM match_entries WHERE expires <= ? OR cabinet = ?", {call.now, call.cabinet});

    const bool joins = call.Number("entry_id") == 0 && claim != Claim::Host && ListHosts(call);
    const std::int64_t id = call.db.Insert(
        "INSERT INTO match_entries VALUES (nullif(?, 0), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {ownId.value_or(0), call.cabinet, call.Number("c_ver"), call.Number("filter"), call.Number("mid"),
         call.Number("p_rest"), !joins && claim != Claim::Guest, ReadAddress(call, "gip"), ReadAddress(call, "lip"),
         call.Number("port"), call.now + std::min(call.Number("sec"), kLongestWaitSeconds) + kGraceSeconds});
    Put(call.reply, {{"entry_id", id}});
}

void AnswerEntryEnd(Context& call) {
    call.db.Run("DELETE FROM match_entries WHERE id = ? AND cabinet = ?", {call.Number("eid"), call.cabinet});
}

void AnswerLounge(Context& call) {
    Put(call.reply, {{"interval", kLoungeIntervalSeconds}});
    Rows entry = call.db.Query(
        "SELECT music FROM match_entries WHERE hosting AND places > 0 AND filter = ? AND expires > ? AND cabinet != ?",
        {call.Number("filter"), call.now, call.cabinet});
    while (entry.Next())
        Put(zel::Append(call.reply, "wait"), {{"m_id", entry.Number(0)}});
}

}  // namespace service
