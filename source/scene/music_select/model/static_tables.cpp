#include "scene/music_select/model/static_tables.h"

#include <array>
#include <vector>

#include "gamedata/text/localized_text.h"
#include "scene/music_select/model/sort_orders.h"

namespace MusicSelect {

const std::string& GetSortName(std::uint32_t sort) {
    static const std::array<std::string, kSortCount> SortNames = [] {
        std::array<std::string, kSortCount> texts;
        for (std::uint32_t i = 0; i < kSortCount; ++i)
            texts[i] = GetLocalizedText(
                static_cast<gamedata::TextId>(static_cast<int>(gamedata::TextId::SortDefault) + static_cast<int>(i)));
        return texts;
    }();
    static const std::string none;
    return sort < kSortCount ? SortNames[sort] : none;
}

std::vector<std::uint32_t>& MixSlotMusicIds() {
    static std::vector<std::uint32_t> musics;
    return musics;
}

}  // namespace MusicSelect
