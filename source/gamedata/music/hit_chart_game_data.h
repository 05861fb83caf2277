#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

struct HitChartItem {
    int musicId = 0;
    std::uint32_t playCount = 0;
    int rank = 0;  ///< Its position in its list, from 0.
};

using HitChartList = std::vector<HitChartItem>;

/// The most played musics, in the service's order: list 0 of all, lists 1 to 7 of one genre each, and list 8 of
/// those without a genre.
class CHitChartGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::HitChart;
    static constexpr int kListCount = 9;
    static constexpr int kOverallList = 0;
    static constexpr std::size_t kMaxListLength = 60;

    void Reset() override { ClearLists(); }
    void ClearLists() { m_lists = {}; }
    /// Appends to the lists, leaving out unknown musics.
    bool ReadHitChart(platform::PropertyNode reply);

    const HitChartList& GetList(int list) const { return m_lists.at(list); }

private:
    std::array<HitChartList, kListCount> m_lists;
};
