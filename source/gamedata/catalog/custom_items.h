#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/base_game_data.h"

// Chat stamps and custom cabinet frames. Both lists are loaded at boot and unchanged afterwards, so any thread may
// look an item up. A file that cannot be read leaves its list as it was.

/// The id of a stamp or a frame, or none.
using StampKey = std::optional<int>;

namespace gamedata {

inline constexpr int kDefaultChatStampId = 1;

}  // namespace gamedata

/// A picture, perhaps with a sound, that players send each other during battles.
struct ChatStampInfo {
    StampKey key;
    std::string filename;
    std::string filename_se;
    std::uint16_t se_index = 0;
    /// In the region's language: in Japan the Japanese where the file has it, in Korea the Korean behind its font's
    /// tag where the Korean table has it, else as stored.
    std::string title;
    std::string illustrator;
};

class ChatStampGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::ChatStamp;

    void Reset() override;
    void Clear() override { m_stamps.clear(); }
    bool LoadFile(std::string_view path);

    /// Nothing for an unknown stamp, and for one that the service withholds.
    std::optional<ChatStampInfo> GetStamp(StampKey key) const;
    /// All of them, withheld or not.
    const std::map<StampKey, ChatStampInfo>& GetStamps() const { return m_stamps; }

private:
    void ReadKoreanTitles();

    std::map<StampKey, ChatStampInfo> m_stamps;
};

/// A frame around the lanes.
struct CustomQorvanInfo {
    StampKey key;
    std::string texture_name;
    std::string io_type_suffix;  ///< Chooses the look of the buttons and knobs; may be empty.
    std::vector<int> relatedMusicIds;
};

class CustomQorvanInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::CustomQorvanInfo;

    void Reset() override;
    void Clear() override { m_frames.clear(); }
    bool LoadFile(std::string_view path);

    std::optional<CustomQorvanInfo> GetInfo(StampKey key) const;
    const std::map<StampKey, CustomQorvanInfo>& GetFrames() const { return m_frames; }

private:
    std::map<StampKey, CustomQorvanInfo> m_frames;
};
