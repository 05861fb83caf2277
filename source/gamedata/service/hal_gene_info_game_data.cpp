/*
 * Holds the generators' names and, apart from them, the items they give, tied together by
 * generator id. UpdateFromService empties both lists itself, so each answer replaces the last
 * without a separate Reset.
 */
#include "gamedata/service/hal_gene_info_game_data.h"

#include <algorithm>

#include "gamedata/node_reader.h"

void CHalGeneInfoGameData::Reset() {
    names.clear();
    catalogue.clear();
}

bool CHalGeneInfoGameData::UpdateFromService(platform::PropertyNode reply) {
    Reset();
    for (platform::PropertyNode node : reply.All("halgene/info")) {
        HalGeneName& name = names.emplace_back();
        node.Read("halgene_id", name.generatorId);
        gamedata::OverrideWithServiceText(node, "halgene_name", name.name);
        gamedata::OverrideWithServiceText(node, "halgene_name_english", name.nameEnglish);
    }
    for (platform::PropertyNode node : reply.All("halgene/catalog")) {
        catalogue.push_back({node.Get("halgene_id"), node.Get("rarity"), node.Get("item_type"), node.Get("item_id")});
    }
    return true;
}

// The pointer leads into names and is void after the next update.
const HalGeneName* CHalGeneInfoGameData::FindName(int generatorId) const {
    const auto found = std::ranges::find(names, generatorId, &HalGeneName::generatorId);
    return found == names.end() ? nullptr : &*found;
}

bool CHalGeneInfoGameData::HasItems() const {
    // Catalogue rows may carry an id that has no name; such rows don't count as items here.
    return std::ranges::any_of(catalogue,
                               [this](const HalGeneCatalogRow& row) { return FindName(row.generatorId) != nullptr; });
}
