#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The station's five generators of appeal cards. The cabinet draws; the service only sells. Main thread only.

/// Today as yyyymmdd, where a day begins at 01:00. The setting "[DATE]" overrides it.
std::uint32_t GetCurrentDateNumber();

namespace gamedata {

struct AppealCardDrawSetting {
    std::uint32_t weight = 0;
    std::uint32_t rarity = 0;
    std::uint32_t generatorBits = 0;
};

}  // namespace gamedata

/// What the service sets for a card, filled up with the card's own values; nothing when it does not name the card.
std::optional<gamedata::AppealCardDrawSetting> FindAppealCardDrawSetting(int cardId);
std::uint32_t GetAppealCardDrawWeight(int cardId);
bool HasPickupMarker(std::string_view text);
bool HasPickupAppealCard(int kind);
bool IsAppealCardUnowned(int cardId);

/// The catalogue id, which is also the generator, of the station's kinds 0 to 4; -1 for any other.
int GetStationDrawCatalogId(int kind);

namespace gamedata {

inline constexpr int kStationCatalogType = 1;

}  // namespace gamedata

std::uint32_t GetStationDrawPrice(int kind);

namespace gamedata {

/// A shuffled pool in which each card lies as often as its weight says.
class AppealCardDraw {
public:
    void BuildAppealCardDrawPool();
    /// Fills GetAppealCardCollectionCounts, and rebuilds the pool when the settings have changed.
    void RefreshAppealCardDrawCounts();

    /// Draws up to 64 cards; different ones as far as possible, unless `single`.
    void DrawAppealCards(int generator, int count, bool single);
    /// Any index counts round the cards drawn.
    int GetDrawnAppealCard(int index) const;
    const std::vector<int>& GetDrawnCards() const { return m_drawn; }
    int GetCurrentGenerator() const { return m_generator; }

private:
    std::optional<int> DrawOne(int generator);

    std::vector<int> m_pool;
    std::size_t m_cursor = 0;
    std::optional<std::uint16_t> m_checksum;
    std::vector<int> m_drawn;
    int m_generator = -1;
};

AppealCardDraw& GetAppealCardDraw();

}  // namespace gamedata
