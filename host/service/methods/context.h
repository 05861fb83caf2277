#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "host/service/database.h"
#include "host/service/result.h"
#include "host/zel/property.h"

namespace service {

inline constexpr std::int64_t kMsPerSecond = 1000;
inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr int kDaysPerWeek = 7;

/// The id of a card.
using Player = std::int64_t;

/// 0 for a node that is missing.
std::int64_t Number(const ZelNode* node, std::string_view path);

/// What a method has at hand, inside its transaction.
struct Context {
    std::int64_t Number(std::string_view path) const { return service::Number(request, path); }
    std::string Text(std::string_view path) const { return zel::ReadText(request, path); }

    /// Whose reference id the request carries; nothing for a guest. An id that is nobody's refuses the call.
    std::optional<Player> FindPlayer(std::string_view path = "refid") const;
    /// Refuses a guest too.
    Player RequirePlayer(std::string_view path = "refid") const;
    /// Refuses a card without a profile too.
    Player RequireProfile(std::string_view path = "refid") const;

    /// True the first time that this part of a play is seen, and always for a play without an id.
    bool CountOnce(std::int64_t play, Player player, std::string_view kind, std::int64_t number = 0) const;
    /// The request without what authorises it, to be kept.
    std::string GetRequestXml() const;
    void Log(std::string_view kind, std::string_view text) const;

    Database& db;
    std::string_view cabinet;
    std::int64_t now;
    const ZelNode* request;
    ZelNode* reply;
};

struct NamedNumber {
    std::string_view path;
    std::int64_t value;
};
/// Writes each in 32 bits where it fits, and gives the node.
ZelNode* Put(ZelNode* node, std::initializer_list<NamedNumber> numbers);
/// Appends the children of the root of a stored document.
void CopyChildren(ZelNode* parent, std::string_view xml);
/// A stored time in seconds as the milliseconds of a reply. A damaged row's time that milliseconds cannot hold is
/// logged with the row that holds it and given as 0, as for no time.
std::int64_t StoredTimeMs(std::int64_t seconds, std::string_view table, std::int64_t row);

// The service's calendar is the machine's.
std::int64_t ToLocalTime(std::int64_t time);
/// Days since 1970.
std::int64_t DayOf(std::int64_t time);
/// Weeks begin on Monday.
std::int64_t WeekOfDay(std::int64_t day);
std::int64_t FirstDayOfWeek(std::int64_t week);
std::int64_t StartOfDay(std::int64_t day);

}  // namespace service
