#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/data_version.h"

namespace platform {
class PropertyNode;
}

/// Who holds a top score.
struct HiscoreTop {
    std::uint32_t score = 0;
    std::string code;
    std::string name;
};

struct HiscoreEntry {
    static constexpr int kLevelGroupCount = 13;

    int musicId = 0;
    int chart = 0;
    HiscoreTop area;
    HiscoreTop local;
    HiscoreTop areaEx;
    HiscoreTop localEx;
    std::uint32_t clearRate = 0;  ///< Of the players who played the chart, in hundredths of a percent.
    std::uint32_t averageScore = 0;
    std::uint32_t averageExScore = 0;
    std::array<std::uint32_t, kLevelGroupCount> averageScoreByLevel{};
    std::array<std::uint32_t, kLevelGroupCount> averageExScoreByLevel{};
};

namespace gamedata {

enum class HiscoreScope { Area = 0, Local = 1 };

}  // namespace gamedata

/// The top scores and averages of every chart, as the service sends them page by page.
class CMusicHiscoreGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::MusicHiscore;

    CMusicHiscoreGameData();
    void Reset() override;

    /// Replaces the entries that the answer names.
    bool ReadHiscore(platform::PropertyNode reply);
    /// Enters the player's result wherever it reaches the top, so that it shows before the next answer.
    void MergeOwnHiscore(int musicId, int chart, std::uint32_t score, std::uint32_t exScore);

    /// Null unless the music has a place in the tables and the chart is a slot.
    const HiscoreEntry* GetEntry(int musicId, int chart) const;
    /// Whether any answer has arrived.
    bool IsLoaded() const { return m_loaded; }
    /// Another whenever an entry may have changed (`gamedata::NextDataVersion`).
    std::uint64_t Version() const { return m_version; }

private:
    bool m_loaded = false;
    std::uint64_t m_version = gamedata::NextDataVersion();
    std::vector<HiscoreEntry> m_entries;
};

/// The top is held under the player's name; false while no profile is loaded.
bool IsOwnTopScore(const HiscoreEntry& entry, gamedata::HiscoreScope scope);
