#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/mix/automa_music_data.h"

/// The generated tracks that the service has sent since boot, whoever they were for. A track that is replaced lives on
/// for those who hold it. Main thread only.
class CAutomationTrackGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::AutomationTrack;

    void Reset() override { m_tracks.clear(); }
    /// False when a track was left out because this cabinet cannot generate it.
    bool ReadTracks(platform::PropertyNode reply);

    bool HasTrack(MixKey key) const { return m_tracks.contains(key); }
    bool HasAnyTrack() const { return !m_tracks.empty(); }
    /// Null when there is none.
    std::shared_ptr<const AutomaMusicData> GetTrack(MixKey key) const;
    /// The tracks that the service has picked out, ascending.
    std::vector<MixKey> GetTaggedMixIds() const;

private:
    std::map<MixKey, std::shared_ptr<const AutomaMusicData>> m_tracks;
};

/// The player's results on a generated track, in the service's order.
struct AutomaRecordData {
    /// Where the results stand among the values.
    enum Value : std::size_t { kPlayCount = 0, kScore = 1, kClearMark = 2, kGrade = 3, kExScore = 4, kMaxChain = 5 };

    MixKey id;
    std::array<std::int32_t, 6> values{};
};

/// The player's results on generated tracks. Main thread only.
class CAutomationRecordGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::AutomationRecord;

    void Reset() override { m_records.clear(); }
    bool ReadRecords(platform::PropertyNode reply);

    /// Made empty when the player has none.
    std::shared_ptr<AutomaRecordData> GetRecord(MixKey key);

private:
    std::map<MixKey, std::shared_ptr<AutomaRecordData>> m_records;
};
