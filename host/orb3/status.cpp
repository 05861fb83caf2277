/*
 * Answers questions about the cabinet's registration, holidays and connection from the service's
 * settings and its latest state. The tag type in the first parameter picks the overload, and what
 * cannot be found comes back as an empty optional.
 */
#include "host/orb3/status.h"

#include <algorithm>

#include "host/service/line.h"
#include "host/service/settings.h"
#include "host/zel/codepage.h"

namespace {

/// The region's own registration comes before the common one.
template <class T>
std::optional<T> ReadRegistration(std::string_view name) {
    const auto settings = service::GetSettings();
    // For a region letter X and a name n this tries registration/region_X/n, then registration/n.
    // The first that can be read as T wins.
    for (const std::string& scope : {std::string("region_") + service::GetRegionLetter() + '/', std::string()}) {
        if (T value{}; zel::Read(settings.get(), ("registration/" + scope).append(name), value))
            return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> zel_orb3_get_status(Orb3Text, std::string_view name) {
    const auto text = ReadRegistration<std::string>(name);
    // The settings hold UTF-8, while callers get the text converted from it.
    return text ? std::optional(zel::FromUtf8(*text)) : std::nullopt;
}

std::optional<std::uint8_t> zel_orb3_get_status(Orb3Byte, std::string_view name) {
    return ReadRegistration<std::uint8_t>(name);
}

std::optional<std::int32_t> zel_orb3_get_status(Orb3Number, std::string_view name) {
    return ReadRegistration<std::int32_t>(name);
}

std::optional<Orb3Calendar> zel_orb3_get_status(Orb3Holidays) {
    constexpr int kFirstYear = 1900;
    const auto settings = service::GetSettings();
    if (!settings)
        return std::nullopt;
    // Dates count their years from 1900, so 2024 is 124 here; the calendar gets the full year.
    const int year = zel_time_to_date_utc(zel_time_now_msec() / 1000).year;
    Orb3Calendar calendar{kFirstYear + year, {}};
    for (const ZelNode* holiday : zel::FindAll(settings.get(), "holiday")) {
        // The settings count months from 1 and ZelDate from 0. A missing attribute reads as 1, so
        // an entry without either is 1 January.
        const ZelDate date{
            .year = year, .month = zel::ReadOr(holiday, "month@", 1) - 1, .day = zel::ReadOr(holiday, "day@", 1)};
        // Going through a time stamp and back lets the date functions work out the day of the
        // year, leap years included.
        calendar.days.push_back(zel_time_to_date_utc(zel_time_from_date(date)).yearDay);
    }
    // The entries may stand in any order in the settings. Repeated days are kept.
    std::ranges::sort(calendar.days);
    return calendar;
}

std::optional<Orb3Error> zel_orb3_get_status(Orb3LastError) {
    constexpr int kNetworkGroup = 5, kServerError = 2002, kMaintenanceError = 2020;
    const service::Result failure = service::GetLastFailure();
    if (failure == service::kSucceeded)
        return std::nullopt;
    // Service codes are negative and the error carries them as positive numbers: -18 becomes 18.
    return Orb3Error{kNetworkGroup, failure == service::kMaintenance ? kMaintenanceError : kServerError, -failure.code};
}

Orb3LineStatus zel_orb3_get_status(Orb3Line) {
    // The last failure is reported even while the line is usable, so the state alone tells whether
    // requests can go out.
    const service::Result failure = service::GetLastFailure();
    Orb3LineStatus status{Orb3LineState::Down, failure.code, failure.detail};
    // A line that is neither down nor up counts as under maintenance.
    if (const service::LineState line = service::GetLineState(); line != service::LineState::Down)
        status.state = line == service::LineState::Up ? Orb3LineState::Usable : Orb3LineState::Maintenance;
    return status;
}

Orb3Offer zel_orb3_query_state() {
    return service::IsEmoneyOffered() ? Orb3Offer::Offered : Orb3Offer::NotOffered;
}

void zel_orb3_counter_add(int amount, std::string_view path) {
    service::Notify("cabinet.count", service::Message().With("name", path).With("amount", amount));
}
