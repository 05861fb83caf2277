#pragma once

#include <map>
#include <string>

#include "gamedata/base_game_data.h"

namespace gamedata {

/// The first part of a new player's title.
inline constexpr int kDefaultAkaNamePartId = 10001;

}  // namespace gamedata

/// The words by part id, in code page 932.
using AkaNameWordTable = std::map<int, std::string>;

/// The words from which a player's title is put together. Main thread only.
class CAkaNameGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::AkaName;

    void Reset() override;
    /// False when the file cannot be read.
    bool UpdateFromXmlFile();

    /// Empty for an unknown part.
    const std::string& GetWord(int id) const;
    /// Adds or replaces a word, as the service may.
    void SetWord(int id, const std::string& word) { m_words[id] = word; }
    const AkaNameWordTable& GetWords() const { return m_words; }
    /// Whether every player has the part.
    bool IsDefaultPart(int id) const;

private:
    std::map<int, bool> m_defaults;
    AkaNameWordTable m_words;
};
