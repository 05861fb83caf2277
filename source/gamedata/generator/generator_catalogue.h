#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/generator/generator_type_info.h"

/// The card generators that the player can use here: those of the data, as the service replaces or removes them.
/// Main thread only.
class CGeneratorTypeInfoData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::GeneratorTypeInfo;

    void Reset() override;
    /// Once the player's data and the common answer have arrived.
    void Rebuild();

    // Both give the number of generators afterwards.
    /// A definition without a frame removes its id; one that cannot be drawn from is ignored.
    int AddOrReplace(const gamedata::GeneratorDefinition& definition);
    int Remove(int id);

    /// By priority after a rebuild.
    std::span<const GeneratorTypeInfo> GetGenerators() const { return m_generators; }
    const GeneratorTypeInfo* Find(int id) const;

    int currentGeneratorId = 0;  ///< The one being used; 0 for none.
    /// The gene power that the pop-ups of the draw being shown have added so far; each draw starts it at 0.
    int pendingGain = 0;

private:
    std::vector<GeneratorTypeInfo> m_generators;
};

/// Whether the player owns every card of such a generator; true for a malformed one.
bool IsGeneratorComplete(std::string_view cards, std::string_view rates);
void SortGeneratorTypesByPriority(std::span<GeneratorTypeInfo> generators);
