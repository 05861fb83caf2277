#pragma once

#include <array>
#include <optional>
#include <vector>

#include "gamedata/credit_state.h"
#include "gamedata/mix/automa_music_data.h"

namespace gamedata {

// Small questions about the player's records, and single changes to them. Main thread only.

constexpr bool IsTimedOrBattleMode(GameMode mode) {
    return mode >= GameMode::PremiumTime && mode <= GameMode::SingleBattle;
}

}  // namespace gamedata

/// Whether the notices about the campaign and the factory apply; never for a guest.
bool IsJackpotCampaign7Unflagged();
bool HasUnownedFactoryStock();
bool HasUnownedFactoryGoods();

/// `sessionActive`: the cabinet is matched with others.
bool IsBlasterStartAvailable(bool sessionActive);
bool IsCloudLinkUsable();
bool IsCloudLinkUsableInMode();

/// Whether this play and the one at `previousPlayTime` lie on different days, which begin at `hour`.
bool IsNewPlayDay(std::int64_t previousPlayTime, int hour);

/// Whether the player has seen this long notice.
bool IsInPlayerList9(int value);

/// False for an unknown reason.
bool AddShopPoints(std::uint32_t reason);

/// Whether a received generated track is a favourite.
bool IsAutomationTrackListed(MixKey key);
/// The favourite and the recent generated tracks that this cabinet can play.
std::vector<MixKey> ListPlayableAutomationTracks();
std::vector<MixKey> ListPlayableAutomationTracks8();

namespace gamedata {

struct PrismBreakSummary {
    struct Slot {
        int musicId = -1;
        int point = 0;
    };

    int id = 0;
    int targetId = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    int highestPoint = 0;
    int musicCount = 0;
    std::array<Slot, 3> slots;
    int experience = 0;
    int energy = 0;
    std::optional<int> nextMusicId;
};

}  // namespace gamedata

/// Nothing for an entry that is unset or names a music that is not available.
std::optional<gamedata::PrismBreakSummary> GetPrismBreakEntry(int index);
int CountPrismBreakEntries();
