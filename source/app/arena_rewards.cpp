#include "app/arena_rewards.h"

#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/registry.h"
#include "scene/result/total/rewards/mode_rewards.h"

namespace {

/// The arena pays while its season runs; what each row is worth, with or without the blaster pass, is the arena's
/// points table.
class ArenaModeRewards final : public scene::IModeRewards {
public:
    bool IsRewardOpen() const override { return gamedata::GameData<CArenaInfoGameData>().isOpen; }
    bool AddModeRewardPoints(int index) override { return index >= 0 && AddShopPoints(static_cast<unsigned>(index)); }
};

}  // namespace

namespace app {

void InstallArenaModeRewards() {
    static ArenaModeRewards rewards;
    scene::SetModeRewards(&rewards);
}

}  // namespace app
