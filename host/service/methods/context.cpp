#include "host/service/methods/context.h"

#include <utility>

#include "host/zel/log.h"
#include "host/zel/time.h"

namespace service {
namespace {

constexpr int kKeptLogLines = 10000;
/// 1970 began on a Thursday.
constexpr int kDaysSinceMonday = 3;

}  // namespace

std::int64_t Number(const ZelNode* node, std::string_view path) {
    return zel::ReadOr<std::int64_t>(node, path, 0);
}

std::optional<Player> Context::FindPlayer(std::string_view path) const {
    const std::string refId = Text(path);
    if (refId.empty())
        return std::nullopt;
    if (const auto player = db.Number("SELECT id FROM cards WHERE ref_id = ?", {refId}))
        return player;
    throw Refusal{kUnknownPlayer};
}

Player Context::RequirePlayer(std::string_view path) const {
    if (const auto player = FindPlayer(path))
        return *player;
    throw Refusal{kUnknownPlayer};
}

Player Context::RequireProfile(std::string_view path) const {
    const Player player = RequirePlayer(path);
    if (!db.Number("SELECT 1 FROM profiles WHERE player = ?", {player}))
        throw Refusal{kUnknownPlayer};
    return player;
}

bool Context::CountOnce(std::int64_t play, Player player, std::string_view kind, std::int64_t number) const {
    return play == 0 || db.Run("INSERT OR IGNORE INTO counted VALUES (?, ?, ?, ?)", {play, player, kind, number}) > 0;
}

std::string Context::GetRequestXml() const {
    const ZelTree tree = zel_property_create();
    ZelNode* copy = zel_property_node_copy(tree.get(), request);
    for (const std::string_view secret : {"k@", "refid", "ref_id", "dataid"})
        zel_property_node_remove(zel_property_search(copy, secret));
    return zel_property_write(copy);
}

void Context::Log(std::string_view kind, std::string_view text) const {
    const std::int64_t id =
        db.Insert("INSERT INTO logs (time, cabinet, kind, text) VALUES (?, ?, ?, ?)", {now, cabinet, kind, text});
    db.Run("DELETE FROM logs WHERE id <= ?", {id - kKeptLogLines});
}

ZelNode* Put(ZelNode* node, std::initializer_list<NamedNumber> numbers) {
    for (const auto& [path, value] : numbers) {
        if (std::in_range<std::int32_t>(value))
            zel::Write(node, path, static_cast<std::int32_t>(value));
        else
            zel::Write(node, path, value);
    }
    return node;
}

void CopyChildren(ZelNode* parent, std::string_view xml) {
    const ZelTree tree = zel_property_read_memory(xml);
    for (const ZelNode* child : zel::Children(zel_property_node_traverse(tree.get(), ZelStep::FirstChild)))
        zel_property_node_copy(parent, child);
}

std::int64_t StoredTimeMs(std::int64_t seconds, std::string_view table, std::int64_t row) {
    constexpr std::int64_t kLatest = INT64_MAX / kMsPerSecond;
    if (seconds >= -kLatest && seconds <= kLatest)
        return seconds * kMsPerSecond;
    zel_log_warning("service", "row %lld of %.*s holds the time %lld s, which no reply can give; it is given as 0",
                    static_cast<long long>(row), static_cast<int>(table.size()), table.data(),
                    static_cast<long long>(seconds));
    return 0;
}

std::int64_t ToLocalTime(std::int64_t time) {
    return time + zel::ZoneOffset();
}

std::int64_t DayOf(std::int64_t time) {
    return ToLocalTime(time) / kSecondsPerDay;
}

std::int64_t WeekOfDay(std::int64_t day) {
    return (day + kDaysSinceMonday) / kDaysPerWeek;
}

std::int64_t FirstDayOfWeek(std::int64_t week) {
    return week * kDaysPerWeek - kDaysSinceMonday;
}

std::int64_t StartOfDay(std::int64_t day) {
    return day * kSecondsPerDay - zel::ZoneOffset();
}

}  // namespace service
