#include "gamedata/service/link_records.h"

#include "gamedata/node_reader.h"

bool CCreatorItemGameData::ReadCreatorItems(PropertyNode reply) {
    for (PropertyNode node : reply.All("creator_item/info")) {
        if (items.size() >= kMaxItems)
            return false;
        const CreatorItem item{node.Get<std::uint32_t>("creator_type"), node.Get<std::uint32_t>("item_id"),
                               node.Get<std::uint32_t>("param")};
        if (item.creator_type <= CreatorItem::kLastType)
            items.push_back(item);
    }
    return true;
}

bool CForumInfluxGameData::ReadForumInflux(PropertyNode reply) {
    for (PropertyNode node : reply.All("foruminflux/info")) {
        ForumInfluxEntry& entry = entries.emplace_back();
        node.Read("id", entry.id);
        node.Read("target_id", entry.target_id);
        node.Read("exp", entry.exp);
        entry.start = ReadServiceTime(node, "start_date");
        entry.end = ReadServiceTime(node, "end_date");
        for (PropertyNode music : node.All("music")) {
            entry.musics.push_back({music.Get("no"), music.Get("point"), music.Get("music_id")});
        }
    }
    return true;
}

bool CPemrudLinkGameData::ReadLink(PropertyNode reply) {
    for (PropertyNode node : reply.All("pemrud_link/quillmarrow"))
        links.push_back({node.Get("music_id"), node.Get("music_type")});
    for (PropertyNode node : reply.All("pemrud_link/pemrud"))
        links.push_back({node.Get("music_id"), PemrudLink::kSiblingMusic});
    return true;
}
