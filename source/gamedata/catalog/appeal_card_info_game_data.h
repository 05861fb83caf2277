#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

namespace gamedata {

/// The card of a guest, and of anyone whose own is unknown.
inline constexpr int kDefaultAppealCardId = 5001;

}  // namespace gamedata

/// A picture card that a player shows on the profile and in battles. Texts are code page 932.
struct AppealCardInfo {
    static constexpr int kMessageCount = 8;

    /// Reads a "card" node of the file.
    void ReadFromCardNode(platform::PropertyNode card);
    /// Lays an "info" node of the service over the card: what the node lacks stays.
    void ReadFromServiceNode(platform::PropertyNode info);
    /// False for a mask beyond the three genre bits.
    bool HasGenre(std::uint32_t mask) const;
    /// A message as the cabinet's region reads it: the file writes them in Japanese, and the translations table
    /// gives them to the other regions. Valid as long as the card.
    std::string_view GetShownMessage(std::size_t index) const;

    bool operator==(const AppealCardInfo&) const = default;

    std::uint16_t id = 0;
    std::uint32_t distributionDate = 0;  ///< yyyymmdd
    std::uint8_t generatorNo = 0;        ///< Bit g - 1: generator g can give it.
    std::uint8_t rarity = 0;
    std::uint8_t genre = 0;
    std::uint16_t sortNo = 0;
    std::uint8_t limited = 0;
    std::string texture;
    std::string title;
    std::string illustrator;
    std::array<std::string, kMessageCount> messages;
    bool isDefault = false;  ///< Every player is given it.
};

/// The appeal cards of the data, as the service corrects them.
///
/// Any thread may look a card up. It stays valid until the file is loaded again, also when a later answer of the
/// service replaces it.
class CAppealCardInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::AppealCardInfo;

    void Reset() override { LoadDefaultList(); }
    /// Forgets the file's cards.
    void Clear() override;

    bool LoadDefaultList();
    /// Replaces the service's cards by those of a common answer. It cannot add a card.
    bool UpdateFromService(platform::PropertyNode reply);
    /// Lets a rule change every card, after the service's corrections, in place of the last such rule.
    void SetAdjustment(std::function<void(AppealCardInfo&)> adjust);

    /// The service's version when there is one; null for an unknown id.
    const AppealCardInfo* FindCard(int id) const;
    /// In the file's order, without the service's corrections.
    const std::vector<AppealCardInfo>& GetDefaultList() const { return m_defaultList; }

private:
    const AppealCardInfo* FindDefaultCard(int id) const;
    void RebuildServiceIndex();
    const AppealCardInfo* KeepServiceCard(const AppealCardInfo& card);

    std::vector<AppealCardInfo> m_defaultList;
    std::map<int, std::size_t> m_defaultIndex;
    std::map<int, AppealCardInfo> m_sentCards;
    std::function<void(AppealCardInfo&)> m_adjust;
    /// Each different card that the service ever sent: a loader may still be reading an old one.
    std::multimap<int, AppealCardInfo> m_serviceList;
    mutable std::mutex m_serviceMutex;
    std::map<int, const AppealCardInfo*> m_serviceIndex;
};
