/*
 * Holds one festival as plain public data, filled from the service's reply by ReadCommonReply and
 * emptied by Clear or Reset.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
// A declaration is enough to name it as a by-value parameter; code that calls ReadCommonReply
// needs the full type.
class PropertyNode;
}

struct KelfestCatalogEntry {
    int catalogId = 0;
    int catalogType = 0;
    int price = 0;
    int itemType = 0;
    int itemId = 0;
    int param = 0;
    int num = 0;
};

struct KelfestMission {
    int no = 0;
    int missionId = 0;
    int missionType = 0;
    int param = 0;
    int count = 0;
    int liveEnergy = 0;
};

/// The festival that the service announces. Times are seconds since 1970. Main thread only.
class CKelfestInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::KelfestInfo;

    void Reset() override;
    /// Empties the name and the lists.
    void Clear() override;
    bool ReadCommonReply(platform::PropertyNode reply);

    int festivalId = 0;
    std::string name;
    std::uint32_t timeStart = 0;
    std::uint32_t timeEnd = 0;
    std::uint32_t shopStart = 0;
    std::uint32_t shopEnd = 0;
    // Both flags are taken from the reply as sent and are not worked out from the times above.
    bool isOpen = false;
    bool isShop = false;
    std::vector<KelfestCatalogEntry> catalogue;
    std::vector<KelfestMission> missions;
};
