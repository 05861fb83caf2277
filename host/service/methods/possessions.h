#pragma once

#include "host/service/methods/context.h"

namespace service {

// The item types that the service tells apart.
inline constexpr int kMusicItem = 0;
inline constexpr int kUnlockEnergyItem = 3;
inline constexpr int kTicketItem = 6;
inline constexpr int kGeneratorPowerItem = 7;
inline constexpr int kCrewItem = 11;

/// A player's named values and items. What the player lacks is 0.
class Possessions {
public:
    Possessions(Database& db, Player player) : m_db(db), m_player(player) {}

    std::int64_t Get(std::string_view name) const;
    void Set(std::string_view name, std::int64_t value);
    /// Keeps it within 0 and `limit`, and gives it.
    std::int64_t Add(std::string_view name, std::int64_t amount, std::int64_t limit = INT32_MAX);

    std::int64_t GetItem(std::int64_t type, std::int64_t id) const;
    /// Musics and crews are sets of bits, which only grow. Unlock energy stops at what its chart needs.
    void SetItem(std::int64_t type, std::int64_t id, std::int64_t param);
    void AddItem(std::int64_t type, std::int64_t id, std::int64_t amount);

private:
    std::int64_t GetEnergyLimit(std::int64_t id);

    Database& m_db;
    Player m_player;
    ZelTree m_energyTable;
};

}  // namespace service
