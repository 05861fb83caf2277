#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

enum class GeneratorDrawMode : std::int32_t {
    Plain = 0,
    Distinct = 1,  ///< No card twice in one purchase.
    Unowned = 2,   ///< Only cards that the player lacks, while there are any.
};

/// When a generator is offered; any other value means always.
enum class GeneratorKind : std::int32_t { Always = 0, WithTicket = 1, UntilComplete = 2 };

/// A card generator as the data or the service writes it; docs/game-data.md explains the texts.
struct GeneratorDefinition {
    int id = 0;
    GeneratorDrawMode drawMode = GeneratorDrawMode::Plain;
    std::uint32_t ticketItem = 0;
    std::string name;
    std::string frame;
    std::string cards;
    std::string rates;
    std::string options;
    std::uint32_t releaseTime = 0;  ///< Seconds since 1970.
    GeneratorKind kind = GeneratorKind::Always;
};

}  // namespace gamedata

/// A generator of zedizoz cards, as it is for the player of the moment it was built. Main thread only.
class GeneratorTypeInfo {
public:
    /// Cards of rarity 0 are never drawn.
    static constexpr int kRarityCount = 7;
    static constexpr std::uint32_t kCertainty = 10000;
    /// Drawn when a definition leaves no other.
    static constexpr int kFallbackCardId = 2;

    template <class T>
    using PerRarity = std::array<T, kRarityCount>;

    struct Card {
        int id = 0;
        int rarity = 0;
        int weight = 0;
    };

    /// A malformed definition gives a generator with id 0 and no cards.
    GeneratorTypeInfo() = default;
    explicit GeneratorTypeInfo(const gamedata::GeneratorDefinition& definition);

    /// A card that is listed takes the new weight; one that the catalogue lacks is ignored.
    void AddCard(int cardId, int weight);
    void RemoveCard(int cardId);

    /// The cards that can be drawn.
    int GetCountedCards() const;
    int CountCardsOfRarity(int rarity) const;
    int CountOwnedCards() const;
    bool OwnsAllCards() const { return CountOwnedCards() == std::ssize(cards); }
    /// As many as the printer can take, and the player has tickets for.
    int GetAvailableDraws(int printableCardCount) const;
    /// For 30 days after its release, until the player owns one of its cards.
    bool IsNew() const;

    int DrawCard() const;
    // Both draw again where needed, and give false when no suitable card is left.
    bool MakeDrawsDistinct(std::span<int> cardIds, std::span<const int> excluded) const;
    bool ReplaceOwnedDraws(std::span<int> cardIds) const;

    int id = 0;
    gamedata::GeneratorDrawMode drawMode = gamedata::GeneratorDrawMode::Plain;
    gamedata::GeneratorKind kind = gamedata::GeneratorKind::Always;
    std::string name;
    std::string plainName;  ///< Without its pictures.
    std::string frame;
    std::string illustration;
    std::string icon;
    std::uint32_t ticketItem = 0;  ///< 0 when it needs none.
    std::vector<Card> cards;
    PerRarity<int> rates{};
    PerRarity<std::uint32_t> probabilities{};  ///< They add up to kCertainty.
    std::uint32_t priority = 0;
    std::uint32_t releaseTime = 0;
    /// With the flag, a card that the player lacks comes once the player's counter has reached the threshold.
    int guaranteeFlag = 0;
    int guaranteeThreshold = 0;
    std::uint32_t playerCounter = 0;

private:
    bool Parse(const gamedata::GeneratorDefinition& definition);
    bool ParseCardWord(std::string_view word);
    void ParseOptions(std::string_view text);
    bool ParseRates(std::string_view text);
    void KeepCardsIf(const std::function<bool(int position)>& keep);
    bool UpdateProbabilities();
    std::int64_t SumWeights(int rarity) const;
    /// Replaces each of the first `count` cards that is unwanted or came before.
    bool Redraw(std::span<int> cardIds, int count, const std::function<bool(int cardId)>& isUnwanted) const;
};
