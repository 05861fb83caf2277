#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

namespace gamedata {

// The small records of what ties a player to things outside the game. Each reader appends, in the answer's order.

struct CreatorItem {
    static constexpr std::uint32_t kLastType = 12;
    std::uint32_t creator_type = 0;
    std::uint32_t item_id = 0;
    std::uint32_t param = 0;
};

}  // namespace gamedata

/// The player's creator items.
class CCreatorItemGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::CreatorItem;
    static constexpr std::size_t kMaxItems = 256;

    void Reset() override { items.clear(); }
    void Clear() override { Reset(); }
    /// False when more items were sent than fit.
    bool ReadCreatorItems(platform::PropertyNode reply);

    std::vector<gamedata::CreatorItem> items;
};

struct ForumInfluxEntry {
    struct Music {
        int no = 0;
        int point = 0;
        int music_id = 0;
    };

    int id = 0;
    int target_id = 0;
    std::uint32_t start = 0;  ///< Seconds since 1970.
    std::uint32_t end = 0;
    std::vector<Music> musics;
    int exp = 0;
};

namespace gamedata {

ForumInfluxEntry ReadEventTarget(platform::PropertyNode info);

}  // namespace gamedata

/// The targets of the forum-influx event.
class CForumInfluxGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::ForumInflux;

    void Reset() override { entries.clear(); }
    bool ReadForumInflux(platform::PropertyNode reply);

    std::vector<ForumInfluxEntry> entries;
};

namespace gamedata {

struct PemrudLink {
    /// The type of a music of the sibling title; ours carry their chart.
    static constexpr int kSiblingMusic = 6;
    int music_id = 0;
    int music_type = 0;
};

}  // namespace gamedata

/// The musics that are linked with the sibling title.
class CPemrudLinkGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::PemrudLink;

    void Reset() override { links.clear(); }
    bool ReadLink(platform::PropertyNode reply);

    std::vector<gamedata::PemrudLink> links;
};

/// The slot of serial-code redemption, of which the cabinet keeps nothing.
class CSerialCodeGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::SerialCode;

    void Reset() override {}
};
