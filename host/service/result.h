#pragma once

#include <cstdint>

namespace service {

/// How a call ended. Clients decide by both numbers whether to send it again.
struct Result {
    std::int16_t code = 0;
    std::int16_t detail = 0;

    bool operator==(const Result&) const = default;
};

inline constexpr Result kSucceeded{0, 0};

// Worth sending again.
inline constexpr Result kUnreachable{-5, 0};
inline constexpr Result kTimedOut{-8, 0};
inline constexpr Result kBusy{-13, 200};

// Refused for good.
inline constexpr Result kUnknownPlayer{-13, 110};
inline constexpr Result kBadRequest{-13, 112};
inline constexpr Result kUnknownMethod{-13, 116};
inline constexpr Result kBadClientKey{-13, 124};

inline constexpr Result kInternalError{-13, 500};
inline constexpr Result kMaintenance{-17, 0};

/// Thrown by a method: the call ends with this result and nothing of it is kept.
struct Refusal {
    Result result;
};

}  // namespace service
