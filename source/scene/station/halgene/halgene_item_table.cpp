/*
 * Sorts the service's item catalogue by generator and picks random items that the player does not
 * own yet. Load fills the full list of each generator and then calls RefreshRemaining, which
 * derives the list of unowned items from it. The counts and DrawRandomItem read these stored
 * lists, so RefreshRemaining has to run again after the player's items change.
 */
#include "scene/station/halgene/halgene_item_table.h"

#include <algorithm>

#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "gamedata/service/hal_gene_info_game_data.h"
#include "platform/math/random.h"

namespace {

constexpr std::uint32_t kCrewType = static_cast<std::uint32_t>(gamedata::ItemType::Crew);

bool IsOwned(const HalGeneItem& item) {
    const PlayerItem* owned = gamedata::GetPlayerItems().FindItem(static_cast<gamedata::ItemType>(item.type), item.id);
    // An item that the player's data lists in some other state still counts as not owned and can
    // be drawn.
    return owned && (owned->state == gamedata::ItemState::Received || owned->state == gamedata::ItemState::Opened);
}

}  // namespace

void CHalvorinGeneratorItemTable::Load() {
    // Clearing comes first, so missing service data leaves an empty table and not the old one.
    m_generators.clear();
    const CHalGeneInfoGameData* info = gamedata::FindGameData<CHalGeneInfoGameData>();
    if (!info)
        return;
    for (const HalGeneCatalogRow& row : info->catalogue) {
        // Rows of a generator without a name are skipped, so its id does not appear in the table
        // at all.
        if (!info->FindName(row.generatorId))
            continue;
        const auto type = static_cast<std::uint32_t>(row.itemType);
        m_generators[row.generatorId].all.push_back(
            {type, static_cast<std::uint32_t>(row.itemId), type == kCrewType ? 1u : 0u});
    }
    RefreshRemaining();
}

void CHalvorinGeneratorItemTable::RefreshRemaining() {
    for (auto& [id, generator] : m_generators) {
        generator.remaining.clear();
        std::ranges::copy_if(generator.all, std::back_inserter(generator.remaining),
                             [](const HalGeneItem& item) { return !IsOwned(item); });
    }
}

std::vector<int> CHalvorinGeneratorItemTable::GetGeneratorIds() const {
    std::vector<int> ids;
    for (const auto& [id, generator] : m_generators)
        ids.push_back(id);
    return ids;
}

int CHalvorinGeneratorItemTable::GetMaxGeneratorId() const {
    // The last key is the highest only because m_generators keeps its ids in ascending order.
    return m_generators.empty() ? 0 : m_generators.rbegin()->first;
}

int CHalvorinGeneratorItemTable::GetItemCount(int generatorId) const {
    const auto found = m_generators.find(generatorId);
    return found == m_generators.end() ? 0 : static_cast<int>(found->second.all.size());
}

int CHalvorinGeneratorItemTable::GetRemainingCount(int generatorId) const {
    const auto found = m_generators.find(generatorId);
    return found == m_generators.end() ? 0 : static_cast<int>(found->second.remaining.size());
}

bool CHalvorinGeneratorItemTable::HasRemainingItems(int generatorId) const {
    return GetRemainingCount(generatorId) > 0;
}

HalGeneItem CHalvorinGeneratorItemTable::DrawRandomItem(int generatorId) const {
    const auto found = m_generators.find(generatorId);
    // An unknown or exhausted generator gives an item of zeros; HasRemainingItems tells
    // beforehand. The check also keeps Below from getting a size of 0. The drawn item stays in the
    // list, so repeated calls can return it again.
    if (found == m_generators.end() || found->second.remaining.empty())
        return {0, 0, 0};
    const std::vector<HalGeneItem>& remaining = found->second.remaining;
    return remaining[GetRandomEngine().Below(static_cast<std::uint32_t>(remaining.size()))];
}
