/*
 * Reads three small, independent lists out of an answer. The readers don't clear anything, so a
 * Reset between answers keeps entries from piling up.
 */
#include "gamedata/service/link_records.h"

#include "gamedata/node_reader.h"

bool CCreatorItemGameData::ReadCreatorItems(platform::PropertyNode reply) {
    for (platform::PropertyNode node : reply.All("creator_item/info")) {
        // Tested before the node is read: once 256 items are held, one more node gives false, even
        // if its type would have been dropped. The items read so far stay.
        if (items.size() >= kMaxItems)
            return false;
        const gamedata::CreatorItem item{node.Get<std::uint32_t>("creator_type"), node.Get<std::uint32_t>("item_id"),
                                         node.Get<std::uint32_t>("param")};
        // Types above 12 are skipped without taking up room or failing the read.
        if (item.creator_type <= gamedata::CreatorItem::kLastType)
            items.push_back(item);
    }
    return true;
}

namespace gamedata {

ForumInfluxEntry ReadEventTarget(platform::PropertyNode info) {
    ForumInfluxEntry entry;
    info.Read("id", entry.id);
    info.Read("target_id", entry.target_id);
    info.Read("exp", entry.exp);
    entry.start = ReadServiceTime(info, "start_date");
    entry.end = ReadServiceTime(info, "end_date");
    for (platform::PropertyNode music : info.All("music"))
        entry.musics.push_back({music.Get("no"), music.Get("point"), music.Get("music_id")});
    return entry;
}

}  // namespace gamedata

bool CForumInfluxGameData::ReadForumInflux(platform::PropertyNode reply) {
    for (platform::PropertyNode info : reply.All("foruminflux/info"))
        entries.push_back(gamedata::ReadEventTarget(info));
    return true;
}

bool CPemrudLinkGameData::ReadLink(platform::PropertyNode reply) {
    for (platform::PropertyNode node : reply.All("pemrud_link/quillmarrow"))
        links.push_back({node.Get("music_id"), node.Get("music_type")});
    // These nodes are given the fixed type 6, which sets them apart from the charts added above.
    for (platform::PropertyNode node : reply.All("pemrud_link/pemrud"))
        links.push_back({node.Get("music_id"), gamedata::PemrudLink::kSiblingMusic});
    return true;
}
