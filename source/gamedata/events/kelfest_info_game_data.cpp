/*
 * Fills and empties the record of the festival announced in the common reply. Each reply empties
 * both lists before the festival is looked for, so rows do not pile up over repeated replies.
 * Clear drops the name and the lists; Reset also zeroes the id, the times and the flags.
 */
#include "gamedata/events/kelfest_info_game_data.h"

#include "gamedata/node_reader.h"

void CKelfestInfoGameData::Reset() {
    Clear();
    festivalId = 0;
    timeStart = timeEnd = shopStart = shopEnd = 0;
    isOpen = isShop = false;
}

void CKelfestInfoGameData::Clear() {
    name.clear();
    catalogue.clear();
    missions.clear();
}

bool CKelfestInfoGameData::ReadCommonReply(platform::PropertyNode reply) {
    catalogue.clear();
    missions.clear();
    // A reply without a festival still counts as read: the lists end empty, while the other fields
    // keep their earlier values.
    const platform::PropertyNode festival = reply.Find("festival");
    if (!festival)
        return true;
    festivalId = festival.Get("fes_id");
    name = gamedata::ReadServiceText(festival, "fes_name");
    timeStart = gamedata::ReadServiceTime(festival, "time_start");
    timeEnd = gamedata::ReadServiceTime(festival, "time_end");
    shopStart = gamedata::ReadServiceTime(festival, "shop_start");
    shopEnd = gamedata::ReadServiceTime(festival, "shop_end");
    isOpen = festival.Get<bool>("is_open");
    isShop = festival.Get<bool>("is_shop");
    for (platform::PropertyNode row : festival.All("catalog")) {
        // Values go in by position, so their order must follow the fields of KelfestCatalogEntry;
        // a swap of two ints would still compile.
        catalogue.push_back({row.Get("catalog_id"), row.Get("catalog_type"), row.Get("price"), row.Get("item_type"),
                             row.Get("item_id"), row.Get("param"), row.Get("num")});
    }
    for (platform::PropertyNode row : festival.All("mission")) {
        missions.push_back({row.Get("no"), row.Get("mission_id"), row.Get("mission_type"), row.Get("param"),
                            row.Get("cnt"), row.Get("live_energy")});
    }
    return true;
}
