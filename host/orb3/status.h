#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the service client knows of the line and of the cabinet's registration. Any thread may ask. Each overload of
// zel_orb3_get_status stands for a status item, and gives nothing when the item has no value.

enum class Orb3Text { Item = 4 };
enum class Orb3Byte { Item = 5 };
enum class Orb3Number { Item = 8 };
enum class Orb3Holidays { Item = 10 };
enum class Orb3LastError { Item = 16 };
enum class Orb3Line { Item = 17 };

enum class Orb3LineState : std::int32_t { Down = 0, Maintenance = 2, Usable = 3 };

struct Orb3LineStatus {
    Orb3LineState state = Orb3LineState::Down;
    /// Of the last call that failed.
    std::int32_t code = 0;
    std::int32_t detail = 0;
};

struct Orb3Error {
    std::int32_t group = 0;
    std::int32_t number = 0;
    std::int32_t detail = 0;
};

struct Orb3Calendar {
    int year = 0;
    std::vector<int> days;  ///< Of the year, from 0, ascending.
};

/// In code page 932. `name` is such as "location/id", "location/regionjname", "line/id" or "share/url/orbpass".
std::optional<std::string> zel_orb3_get_status(Orb3Text, std::string_view name);
std::optional<std::uint8_t> zel_orb3_get_status(Orb3Byte, std::string_view name);
std::optional<std::int32_t> zel_orb3_get_status(Orb3Number, std::string_view name);
std::optional<Orb3Calendar> zel_orb3_get_status(Orb3Holidays);
std::optional<Orb3Error> zel_orb3_get_status(Orb3LastError);
Orb3LineStatus zel_orb3_get_status(Orb3Line);

enum class Orb3Offer { Offered = 0, NotOffered = 2 };
/// Whether the service offers e-money at this location.
Orb3Offer zel_orb3_query_state();

/// Adds to a usage counter that the service keeps for this cabinet. Main thread only.
void zel_orb3_counter_add(int amount, std::string_view path);
