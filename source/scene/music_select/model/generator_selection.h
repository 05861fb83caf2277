#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gamedata/mix/generate_param.h"

namespace MusicSelect {

/// The charts that a paradise start picks in the pick-list folder for a generated mix, in the order picked, with
/// the generators that will make it.
class GeneratorSelection {
public:
    /// A selection is complete with this many picks.
    static constexpr std::size_t kNeededPicks = 3;
    /// The kind and the value that the list is given with the picks.
    static constexpr std::uint32_t kKind = 0;
    static constexpr float kListValue = 165.0f;

    bool IsEmpty() const { return m_param.musics.empty(); }
    bool IsComplete() const { return m_param.musics.size() >= kNeededPicks; }
    bool Contains(int musicId) const;
    /// False when there was nothing to remove.
    bool RemoveLast();
    /// Every pick of the music; false when it had none.
    bool RemoveMusic(int musicId);
    /// Takes the chart as the last pick: the picks before it are cut to one fewer than needed.
    void Pick(int musicId, int difficulty);

    const GenerateParam& GetParam() const { return m_param; }
    /// The picks as the list marks them: (music, difficulty).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> GetMarks() const;

private:
    GenerateParam m_param;
};

}  // namespace MusicSelect
