#pragma once

#include <cstdint>
#include <optional>

#include "gamedata/player/param_names.h"

namespace gamedata {

// Single values of the player's parameter records, by name. Main thread only.

std::int32_t GetPlayerParam(ParamIndex place);
/// Empty when the player has no such record, where a value of 0 would mean something.
std::optional<std::int32_t> FindPlayerParam(ParamIndex place);
void SetPlayerParam(ParamIndex place, std::int32_t value);
/// Stops at the ends of the 32-bit range, and logs it: a count that the service sent at its end never wraps to below 0.
void AddPlayerParam(ParamIndex place, std::int32_t amount = 1);
/// Whether any value of a list is the given one.
bool PlayerParamListContains(ParamKey list, std::int32_t value);

}  // namespace gamedata

/// An optional value: `fallback` until it has been set.
std::int32_t GetPlayerOptionParam(gamedata::ParamIndex option, std::int32_t fallback);
/// Stores a value of 0 or more as one more, since 0 stands for "never set"; a negative one as it is.
void SetPlayerOptionParam(gamedata::ParamIndex option, std::int32_t value);

/// The numbered flags, such as those of earned title parts.
void SetPlayerParamBit(int flag);

namespace gamedata {

bool IsPlayerParamBitSet(int flag);

}  // namespace gamedata

/// The counters by number, for tables that name them so; a negative number reads 0 and takes no write.
std::int32_t GetPlayerCounter(int number);
void AddPlayerCounter(int number, std::int32_t amount);
void SetPlayerCounter(int number, std::int32_t value);
