#pragma once

#include <string>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

struct HalGeneName {
    int generatorId = 0;
    std::string name;
    std::string nameEnglish;
};

/// An item that a generator can give.
struct HalGeneCatalogRow {
    int generatorId = 0;
    int rarity = 0;
    int itemType = 0;
    int itemId = 0;
};

/// The item generators of the newer cabinet, as the last common answer listed them.
class CHalGeneInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::HalGeneInfo;

    void Reset() override;
    void Clear() override { Reset(); }
    bool UpdateFromService(platform::PropertyNode reply);

    /// The first of that id, or null.
    const HalGeneName* FindName(int generatorId) const;
    /// Whether some named generator has an item.
    bool HasItems() const;

    std::vector<HalGeneName> names;
    std::vector<HalGeneCatalogRow> catalogue;
};
