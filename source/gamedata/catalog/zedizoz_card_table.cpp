/*
 * Builds the card table from the catalogue file, as a vector in which a card's id is its index.
 * Loading fills the places, works out the volume sizes and puts in the test card last.
 * ZedizozCardTable gives the whole table as a span, and FindZedizozCard picks one card from it
 * after a range check.
 */
#include "gamedata/catalog/zedizoz_card_table.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "gamedata/data_table.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kCataloguePath = "/data/others/zedizoz_card.xml";
/// A player has no item for a card beyond these.
constexpr int kMaxCardCount = 2048;
constexpr std::uint32_t kFirstVersion = 3;
constexpr std::uint32_t kLastVersion = 6;
constexpr std::uint32_t kLastVolumeType = 5;

ZedizozCardEntry MakeTestCard() {
    return {.id = 0,
            .volume_size = 1,
            .title = "TEST",
            .illustrator = "TEST",
            .texture = "gc_test",
            .copyright = 1,
            .year = 2016,
            .valid = 1};
}

// A volume's size is the highest volume_id found in it, not a count: ids 1, 2 and 5 give 5. Cards
// outside the listed versions or volume types get 0, because the map creates a missing size as
// zero.
void SetVolumeSizes(std::vector<ZedizozCardEntry>& cards) {
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint8_t>, std::uint8_t> sizes;
    const auto sizeOf = [&sizes](const ZedizozCardEntry& card) -> std::uint8_t& {
        return sizes[{card.version, card.volume_type, card.volume}];
    };
    for (const ZedizozCardEntry& card : cards) {
        if (card.version >= kFirstVersion && card.version <= kLastVersion && card.volume_type <= kLastVolumeType)
            sizeOf(card) = std::max(sizeOf(card), card.volume_id);
    }
    for (ZedizozCardEntry& card : cards)
        card.volume_size = sizeOf(card);
}

std::vector<ZedizozCardEntry> LoadPrintedCardCatalogue() {
    const auto tree = CZelProperty::Load(kCataloguePath);
    if (!tree.Has("zedizoz_card_data"))
        return {};
    const ZedizozCardEntry gap{.id = 0, .type = 0};
    std::vector<ZedizozCardEntry> cards(1, gap);
    for (platform::PropertyNode node : tree.All("zedizoz_card_data/card")) {
        ZedizozCardEntry card = ReadZedizozCardEntry(node);
        if (card.id < 0 || card.id >= kMaxCardCount)
            continue;
        const auto id = static_cast<std::size_t>(card.id);
        // Grows when needed and never shrinks: id 5 as the first card makes six places, with gaps
        // at 1 to 4. A repeated id overwrites the earlier card.
        cards.resize(std::max(cards.size(), id + 1), gap);
        cards[id] = std::move(card);
    }
    SetVolumeSizes(cards);
    // Must follow SetVolumeSizes, which would set the test card's size to 0. It replaces any card
    // that the file has under id 0.
    cards.front() = MakeTestCard();
    return cards;
}

}  // namespace

std::span<const ZedizozCardEntry> ZedizozCardTable() {
    static gamedata::DataTable<std::vector<ZedizozCardEntry>> cards(LoadPrintedCardCatalogue);
    return *cards;
}

namespace gamedata {

const ZedizozCardEntry* FindZedizozCard(int cardId) {
    const auto cards = ZedizozCardTable();
    return cardId >= 0 && cardId < std::ssize(cards) ? &cards[cardId] : nullptr;
}

}  // namespace gamedata
