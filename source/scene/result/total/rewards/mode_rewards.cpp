/*
 * Translates a play's start type, mode and matching kind into reward rows, and adds points for
 * each through the registered rewards object. A play yields at most two rows, one for how it
 * started and one for its battle. PayModeRewards then brings the player's season counters up to
 * date, whether or not points were paid.
 */
#include "scene/result/total/rewards/mode_rewards.h"

#include <array>

#include "framework/test_mode.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"

namespace {

// Not owned: whoever registers the object must keep it alive until it is replaced or reset to
// null, which turns paying off.
scene::IModeRewards* g_rewards = nullptr;

/// By start type, below StartType::None.
constexpr std::array<int, 10> kStartRows = {0, 1, 2, 3, 4, 5, 6, 7, 14, 15};

bool IsLightBattle(gamedata::StartType start) {
    return start == gamedata::StartType::ArenaLight || start == gamedata::StartType::SingleLight;
}

bool IsStandardBattle(gamedata::StartType start) {
    return start == gamedata::StartType::ArenaStandard || start == gamedata::StartType::SingleStandard;
}

/// -1 for none.
int GetBattleRow(gamedata::StartType start, ArenaMatchingMode kind) {
    using enum ArenaMatchingMode;
    // Local, free and rank kinds split by light or standard start, so ArenaRank started as
    // ArenaStandard gives 11. The ultimate kinds have a row for a standard start only, and the
    // megamix kinds ignore the start type.
    switch (kind) {
        case ArenaLocal:
        case ArenaFree:
        case ArenaLocalUltimate:
        case SingleFree: return IsLightBattle(start) ? 8 : IsStandardBattle(start) ? 9 : -1;
        case ArenaRank:
        case SingleRank: return IsLightBattle(start) ? 10 : IsStandardBattle(start) ? 11 : -1;
        case ArenaUltimate:
        case SingleUltimate: return IsStandardBattle(start) ? 12 : -1;
        case MegamixLocal:
        case MegamixEnjoy: return 16;
        case MegamixRank: return 17;
    }
    return -1;
}

}  // namespace

namespace scene {

void SetModeRewards(IModeRewards* rewards) {
    g_rewards = rewards;
}

std::vector<int> GetModeRewardRows(gamedata::StartType start, gamedata::GameMode mode, ArenaMatchingMode kind) {
    std::vector<int> rows;
    // The unsigned cast makes a negative value huge, so one comparison covers both ends. Index and
    // row differ from 8 on: start type 8 gives row 14.
    if (const auto index = static_cast<std::size_t>(start); index < kStartRows.size())
        rows.push_back(kStartRows[index]);
    const bool battle = mode == gamedata::GameMode::MegamixBattle || mode == gamedata::GameMode::ArenaBattle ||
                        mode == gamedata::GameMode::SingleBattle;
    // The matching kind is read only in a battle mode, so a value left from another play adds no
    // row.
    if (const int row = battle ? GetBattleRow(start, kind) : -1; row >= 0)
        rows.push_back(row);
    return rows;
}

void PayModeRewards() {
    PlayerInfo& player = gamedata::GetPlayerInfo();
    // A player without a card earns points only in test mode.
    if (g_rewards && g_rewards->IsRewardOpen() && (framework::GetTestModeState().active || player.hasCard)) {
        for (const int row :
             GetModeRewardRows(CurrentStartType(), CurrentGameMode(), GetBattleProgressData()->GetKind()))
            g_rewards->AddModeRewardPoints(row);
    }
    const int season = gamedata::GameData<CArenaInfoGameData>().season;
    // Any difference in season resets the counts, not just a higher number. The comparison must
    // come before lastPlaySeason is overwritten below, or it would never find a change.
    if (season != player.lastPlaySeason) {
        player.rankPlayCount = 0;
        player.ultimatePlayCount = 0;
    }
    player.lastPlaySeason = season;
}

}  // namespace scene
