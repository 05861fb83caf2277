#pragma once

#include <map>
#include <memory>
#include <string>

#include "gamedata/base_game_data.h"
#include "platform/worker_pool.h"

namespace gamedata {

/// The first part of a new player's title.
inline constexpr int kDefaultAkaNamePartId = 10001;

}  // namespace gamedata

/// The words by part id, in code page 932; in Korea the Korean words, behind their font's tag, where the Korean table
/// has them.
using AkaNameWordTable = std::map<int, std::string>;

/// The words from which a player's title is put together. Main thread only.
class CAkaNameGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::AkaName;

    void Reset() override;
    /// False when the file cannot be read. Takes what `ReadFileAhead` read, waiting for it if need be.
    bool UpdateFromXmlFile();
    /// Starts reading the file on the background worker, for the next `UpdateFromXmlFile`, so that the frame which
    /// resets the words does not parse it.
    void ReadFileAhead();

    /// Empty for an unknown part.
    const std::string& GetWord(int id) const;
    /// Adds or replaces a word, as the service may.
    void SetWord(int id, const std::string& word) { m_words[id] = word; }
    const AkaNameWordTable& GetWords() const { return m_words; }
    /// Whether every player has the part.
    bool IsDefaultPart(int id) const;

    struct PartsFile;

private:
    std::map<int, bool> m_defaults;
    AkaNameWordTable m_words;
    std::shared_ptr<PartsFile> m_ahead;
    platform::BackgroundJob m_aheadJob;
};
