#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/megamix_progress.h"

namespace gamedata {

class IBattleReportSource;

}  // namespace gamedata

/// The battle being played. Both progress objects always exist; the one that the battle does not use is empty. A
/// scene may keep either beyond the next start or reset. Main thread only.
class CBattleProgressData {
public:
    /// Also drops the requested kind.
    void Reset() { *this = {}; }
    /// Starts a battle of the requested kind; false, with nothing changed, when none was requested.
    bool Start(int ownSlot, std::uint32_t level, std::vector<int> slots, std::uint32_t seed);

    std::shared_ptr<ArenaProgress> GetArenaProgress() const { return m_arena; }
    std::shared_ptr<MegamixProgress> GetMegamixProgress() const { return m_megamix; }
    /// The members of the local or the online matching, whichever the battle is played over.
    gamedata::BattleMatching GetMatchingInfo() const;

    ArenaMatchingMode GetKind() const { return m_kind; }
    int GetOwnSlot() const { return m_ownSlot; }
    /// The level that the matching settled on.
    std::uint32_t GetLevel() const { return m_level; }
    /// Of all who take part.
    const std::vector<int>& GetSlots() const { return m_slots; }
    std::uint32_t GetSeed() const { return m_seed; }

    /// Chosen by the scenes before the start.
    std::optional<ArenaMatchingMode> requestedKind;

private:
    ArenaMatchingMode m_kind = ArenaMatchingMode::ArenaLocal;
    int m_ownSlot = 0;
    std::uint32_t m_level = 0;
    std::vector<int> m_slots;
    std::uint32_t m_seed = 0;
    std::shared_ptr<ArenaProgress> m_arena = std::make_shared<ArenaProgress>();
    std::shared_ptr<MegamixProgress> m_megamix = std::make_shared<MegamixProgress>();
};

std::shared_ptr<CBattleProgressData> GetBattleProgressData();

namespace gamedata {

/// Answers the requests and logs from that record.
IBattleReportSource& GetBattleReportSource();

/// The battle level range that the matching of the battle being played settled on.
int GetBattleLevelRange();

}  // namespace gamedata
