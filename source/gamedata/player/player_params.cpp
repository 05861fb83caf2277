/*
 * Reads and writes single 32-bit values in the player's parameter records, with options, flags and
 * numbered counters layered on top. Plain reads go through GetPlayerParam and writes through
 * SetPlayerParam; both use FindValue, so a place that cannot be reached reads as 0 and drops the
 * write. The option, flag and counter functions only translate their arguments and values around
 * those two.
 */
#include "gamedata/player/player_params.h"

#include <algorithm>
#include <limits>

#include "gamedata/player/player_param_game_data.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"
#include "platform/math/numbers.h"

namespace {

/// Null for a place that is not valid, and while there are no records.
std::int32_t* FindValue(gamedata::ParamIndex place) {
    auto* params = gamedata::FindGameData<CPlayerParamGameData>();
    return params && place.IsValid() ? &params->GetParam(place.record).values[place.index] : nullptr;
}

gamedata::ParamIndex CounterPlace(int number) {
    return number < 0 ? gamedata::ParamIndex{} : gamedata::Param::Counter(number);
}

}  // namespace

namespace gamedata {

std::int32_t GetPlayerParam(ParamIndex place) {
    const std::int32_t* value = FindValue(place);
    return value ? *value : 0;
}

// Uses FindParam, which can report that a record is absent, so a stored 0 can be told from no
// record at all.
std::optional<std::int32_t> FindPlayerParam(ParamIndex place) {
    const auto* params = FindGameData<CPlayerParamGameData>();
    const auto* record = params && place.IsValid() ? params->FindParam(place.record) : nullptr;
    return record ? std::optional(record->values[place.index]) : std::nullopt;
}

void SetPlayerParam(ParamIndex place, std::int32_t value) {
    if (std::int32_t* stored = FindValue(place))
        *stored = value;
}

void AddPlayerParam(ParamIndex place, std::int32_t amount) {
    const std::int32_t stored = GetPlayerParam(place);
    std::int32_t kept = stored;
    // When the sum does not fit, `kept` ends at the limit: 2147483640 plus 10 stores 2147483647.
    if (!platform::AddWithinRange(kept, amount))
        zel_log_warning("PlayerParam",
                        "adding %d to parameter %d of type %d, id %d (%d) passes its range; it stops at %d", amount,
                        place.index, place.record.type, place.record.id, stored, kept);
    SetPlayerParam(place, kept);
}

bool PlayerParamListContains(ParamKey list, std::int32_t value) {
    return GameData<CPlayerParamGameData>().GetParam(list).Contains(value);
}

}  // namespace gamedata

std::int32_t GetPlayerOptionParam(gamedata::ParamIndex option, std::int32_t fallback) {
    const std::int32_t stored = gamedata::GetPlayerParam(option);
    if (stored == 0)
        return fallback;
    return stored > 0 ? stored - 1 : stored;
}

void SetPlayerOptionParam(gamedata::ParamIndex option, std::int32_t value) {
    // One below the maximum, so that adding 1 cannot overflow: 2147483647 is stored as itself and
    // reads back as 2147483646. Ordinary values come back unchanged: 3 is stored as 4 and read as
    // 3, and -2 stays -2.
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max() - 1;
    gamedata::SetPlayerParam(option, value < 0 ? value : std::min(value, kHighest) + 1);
}

void SetPlayerParamBit(int flag) {
    // The whole word is read, changed and written back, so its other flags survive.
    const gamedata::ParamIndex word = gamedata::Param::FlagWord(flag);
    gamedata::SetPlayerParam(
        word, gamedata::GetPlayerParam(word) | static_cast<std::int32_t>(gamedata::Param::FlagMask(flag)));
}

namespace gamedata {

bool IsPlayerParamBitSet(int flag) {
    return (GetPlayerParam(Param::FlagWord(flag)) & Param::FlagMask(flag)) != 0;
}

}  // namespace gamedata

std::int32_t GetPlayerCounter(int number) {
    return gamedata::GetPlayerParam(CounterPlace(number));
}

void AddPlayerCounter(int number, std::int32_t amount) {
    gamedata::AddPlayerParam(CounterPlace(number), amount);
}

void SetPlayerCounter(int number, std::int32_t value) {
    gamedata::SetPlayerParam(CounterPlace(number), value);
}
