#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "gamedata/base_game_data.h"
#include "gamedata/player/param_names.h"

namespace platform {
class PropertyNode;
}

namespace PlayerParamGameData {

/// One parameter record. Used as a list, 0 is an empty place.
class CParamData {
public:
    static constexpr int kMaxRecentValues = 100;
    using Values = std::array<std::int32_t, gamedata::kParamValueCount>;

    /// 0 outside the record.
    std::int32_t Get(int index) const { return index >= 0 && index < gamedata::kParamValueCount ? values[index] : 0; }
    /// Discarded outside the record.
    void Set(int index, std::int32_t value) {
        if (index >= 0 && index < gamedata::kParamValueCount)
            values[index] = value;
    }

    void ClearValues() { values = {}; }
    bool Contains(std::int32_t value) const;
    int CountNonZero() const;
    /// Into the first empty place; false when there is none.
    bool AddValue(std::int32_t value);
    /// Makes the value the first of a gapless list of at most kMaxRecentValues.
    bool PushFront(std::int32_t value);
    /// Leaves gaps; gives the number removed.
    int RemoveValue(std::int32_t value);
    /// Up to the last value that is not 0; at least 1.
    int GetUsedLength() const;

    Values values{};
    Values loadedValues{};
};

}  // namespace PlayerParamGameData

/// The general-purpose store that the service keeps for a player. Records belong to the main thread, but a scene's
/// load thread may look them up as well.
class CPlayerParamGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::PlayerParam;
    using CParamData = PlayerParamGameData::CParamData;

    void Initialize() override { Clear(); }
    void Clear() override;
    void Reset() override;

    /// Holds the records back until TakeOverLoadedParams.
    bool ReadLoadReply(platform::PropertyNode reply);
    /// Replaces the working records by those of the last answer. False when none waits.
    bool TakeOverLoadedParams();
    /// Writes the records that differ from what was loaded.
    bool WriteSaveRequest(platform::PropertyNode request) const;

    /// Made empty when the player has none. Valid until the next reset or take-over.
    CParamData& GetParam(gamedata::ParamKey key);
    /// Null when the player has none; creates nothing.
    const CParamData* FindParam(gamedata::ParamKey key) const;

private:
    using Records = std::map<gamedata::ParamKey, CParamData>;

    mutable std::mutex m_mutex;
    Records m_working;
    std::optional<Records> m_pending;
};
