/*
 * Keeps two function-local statics that are built on first use: the sort names, read through a
 * data table, and the mix-slot musics, handed out by mutable reference.
 */
#include "scene/music_select/model/static_tables.h"

#include <array>
#include <vector>

#include "gamedata/data_table.h"
#include "gamedata/text/localized_text.h"
#include "scene/music_select/model/sort_orders.h"

namespace MusicSelect {

namespace {

using SortNames = std::array<std::string, kSortCount>;

SortNames ReadSortNames() {
    SortNames texts;
    // The text ids of the sorts must follow SortDefault without gaps, in sort order.
    for (std::uint32_t i = 0; i < kSortCount; ++i)
        texts[i] = GetLocalizedText(
            static_cast<gamedata::TextId>(static_cast<int>(gamedata::TextId::SortDefault) + static_cast<int>(i)));
    return texts;
}

}  // namespace

const std::string& GetSortName(std::uint32_t sort) {
    static gamedata::DataTable<SortNames> names(ReadSortNames);
    static const std::string none;
    // The bound is tested before the table is touched.
    return sort < kSortCount ? (*names)[sort] : none;
}

std::vector<std::uint32_t>& MixSlotMusicIds() {
    static std::vector<std::uint32_t> musics;
    return musics;
}

}  // namespace MusicSelect
