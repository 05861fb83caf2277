/*
 * Builds the list of card generators that the player is offered. Rebuild starts from the built-in
 * definitions and then applies the service's entries, which replace or remove a generator with the
 * same id. There a definition has to pass IsOffered before AddOrReplace parses it into a
 * GeneratorTypeInfo and lists it. An id is listed at most once, and pointers or spans into the
 * list hold only until it next changes.
 */
#include "gamedata/generator/generator_catalogue.h"

#include <algorithm>
#include <utility>

#include "gamedata/data_table.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kGeneratorPath = "/data/others/card_generator.xml";
constexpr int kExtendTypeGenerator = 7;

std::vector<gamedata::GeneratorDefinition> LoadBuiltInGenerators() {
    std::vector<gamedata::GeneratorDefinition> definitions;
    const auto tree = CZelProperty::Load(kGeneratorPath);
    for (platform::PropertyNode node : tree.All("card_generator/generator")) {
        definitions.push_back({node.Get("id@"), node.Get<gamedata::GeneratorDrawMode>("draw_mode@"),
                               node.Get<std::uint32_t>("ticket@"), node.GetText("name"), node.GetText("frame@"),
                               node.GetText("cards"), node.GetText("rates"), node.GetText("options"),
                               node.Get<std::uint32_t>("release@"), node.Get<gamedata::GeneratorKind>("kind@")});
    }
    return definitions;
}

gamedata::DataTable<std::vector<gamedata::GeneratorDefinition>> g_builtInGeneratorTable(LoadBuiltInGenerators);

// The numbered parameters do not follow the order of the fields: the id is param_num_2 and the
// release time param_num_1.
gamedata::GeneratorDefinition ToDefinition(const ExtendEntry& entry) {
    return {.id = entry.param_num_2,
            .drawMode = static_cast<gamedata::GeneratorDrawMode>(entry.param_num_4),
            .ticketItem = static_cast<std::uint32_t>(entry.param_num_3),
            .name = entry.param_str_1,
            .frame = entry.param_str_2,
            .cards = entry.param_str_3,
            .rates = entry.param_str_4,
            .options = entry.param_str_5,
            .releaseTime = static_cast<std::uint32_t>(entry.param_num_1),
            .kind = static_cast<gamedata::GeneratorKind>(entry.param_num_5)};
}

// A ticket generator needs a ticket item that the player owns. One of kind UntilComplete goes once
// every card is owned, or when its cards or rates are malformed. Other kinds are always offered.
bool IsOffered(const gamedata::GeneratorDefinition& definition) {
    if (definition.kind == gamedata::GeneratorKind::WithTicket)
        return definition.ticketItem != 0 &&
               gamedata::GetPlayerItems().GetOwnedParam(gamedata::ItemType::Ticket, definition.ticketItem) > 0;
    return definition.kind != gamedata::GeneratorKind::UntilComplete ||
           !IsGeneratorComplete(definition.cards, definition.rates);
}

}  // namespace

void CGeneratorTypeInfoData::Reset() {
    m_generators.clear();
    currentGeneratorId = 0;
    pendingGain = 0;
}

void CGeneratorTypeInfoData::Rebuild() {
    Reset();
    for (const gamedata::GeneratorDefinition& definition : *g_builtInGeneratorTable) {
        if (IsOffered(definition))
            AddOrReplace(definition);
    }
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeGenerator)) {
        // An entry that is not offered also withdraws the built-in generator with its id: if the
        // built-in 5 is listed but the service's 5 needs a ticket the player lacks, 5 disappears.
        if (const gamedata::GeneratorDefinition definition = ToDefinition(entry); IsOffered(definition))
            AddOrReplace(definition);
        else
            Remove(definition.id);
    }
    // Last, because AddOrReplace puts new generators at the end whatever their priority.
    SortGeneratorTypesByPriority(m_generators);
}

int CGeneratorTypeInfoData::AddOrReplace(const gamedata::GeneratorDefinition& definition) {
    GeneratorTypeInfo generator(definition);
    // Rates start at rarity 1, so a card of rarity 0 could never be drawn, and a generator holding
    // one is not listed.
    if (generator.id > 0 && generator.CountCardsOfRarity(0) == 0) {
        if (generator.frame.empty())
            return Remove(generator.id);
        const auto listed = std::ranges::find(m_generators, generator.id, &GeneratorTypeInfo::id);
        if (listed != m_generators.end())
            *listed = std::move(generator);
        else
            m_generators.push_back(std::move(generator));
    }
    return static_cast<int>(m_generators.size());
}

int CGeneratorTypeInfoData::Remove(int id) {
    std::erase_if(m_generators, [id](const GeneratorTypeInfo& generator) { return generator.id == id; });
    return static_cast<int>(m_generators.size());
}

const GeneratorTypeInfo* CGeneratorTypeInfoData::Find(int id) const {
    const auto found = std::ranges::find(m_generators, id, &GeneratorTypeInfo::id);
    return found != m_generators.end() ? &*found : nullptr;
}

bool IsGeneratorComplete(std::string_view cards, std::string_view rates) {
    const GeneratorTypeInfo generator({.cards = std::string(cards), .rates = std::string(rates)});
    // A malformed text leaves an empty generator, whose two counts are equal.
    return generator.CountOwnedCards() == generator.GetCountedCards();
}

void SortGeneratorTypesByPriority(std::span<GeneratorTypeInfo> generators) {
    // Lower priorities come first; the stable sort keeps equal ones in the order they had.
    std::ranges::stable_sort(generators, {}, &GeneratorTypeInfo::priority);
}
