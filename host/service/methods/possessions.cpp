#include "host/service/methods/possessions.h"

#include <algorithm>

namespace service {
namespace {

bool IsBitSet(std::int64_t type) {
    return type == kMusicItem || type == kCrewItem;
}

}  // namespace

std::int64_t Possessions::Get(std::string_view name) const {
    return m_db.Number("SELECT value FROM profile_values WHERE player = ? AND name = ?", {m_player, name}).value_or(0);
}

void Possessions::Set(std::string_view name, std::int64_t value) {
    m_db.Run("REPLACE INTO profile_values VALUES (?, ?, ?)", {m_player, name, value});
}

std::int64_t Possessions::Add(std::string_view name, std::int64_t amount, std::int64_t limit) {
    const std::int64_t value = std::clamp<std::int64_t>(Get(name) + std::clamp(amount, -limit, limit), 0, limit);
    Set(name, value);
    return value;
}

std::int64_t Possessions::GetItem(std::int64_t type, std::int64_t id) const {
    return m_db.Number("SELECT param FROM items WHERE player = ? AND type = ? AND id = ?", {m_player, type, id})
        .value_or(0);
}

void Possessions::SetItem(std::int64_t type, std::int64_t id, std::int64_t param) {
    if (IsBitSet(type))
        param |= GetItem(type, id);
    // The cabinet unlocks a chart only when its energy equals the requirement.
    const std::int64_t limit = type == kUnlockEnergyItem ? GetEnergyLimit(id) : UINT32_MAX;
    m_db.Run("REPLACE INTO items VALUES (?, ?, ?, ?)", {m_player, type, id, std::clamp<std::int64_t>(param, 0, limit)});
}

void Possessions::AddItem(std::int64_t type, std::int64_t id, std::int64_t amount) {
    SetItem(type, id, IsBitSet(type) ? amount : GetItem(type, id) + amount);
}

std::int64_t Possessions::GetEnergyLimit(std::int64_t id) {
    if (!m_energyTable)
        m_energyTable = zel_property_read_file("/data/others/zevuzov_izod.xml");
    for (const ZelNode* entry : zel::FindAll(m_energyTable.get(), "zevuzov_izod/entry")) {
        if (Number(entry, "id@") == id)
            return std::max<std::int64_t>(Number(entry, "energy@"), 0);
    }
    return UINT32_MAX;
}

}  // namespace service
