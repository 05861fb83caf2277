/*
 * Picks one line by rank: a storage fault hides a missing client key, which in turn hides the note
 * of a damaged database.
 */
#include "network/service/storage_damage.h"

#include <filesystem>
#include <optional>

#include "host/ulm/system.h"
#include "network/service/request_nodes.h"

namespace network {

std::string GetServiceDataDamageLine() {
    const std::optional<UlmStorageDamage> damage = ulm_orb3_get_storage_damage();
    if (const std::string fault = ulm_orb3_get_storage_fault(); !fault.empty())
        return "SERVICE DATA ERROR: " + fault;
    if (!HasClientKey())
        return "SERVICE CONFIG ERROR: orb3-config.xml GIVES NO CLIENT KEY";
    if (!damage)
        return {};
    // Only the file name is shown, without its folder.
    return "SERVICE DATA DAMAGED, KEPT AS " + std::filesystem::path(damage->keptAs).filename().string();
}

}  // namespace network
