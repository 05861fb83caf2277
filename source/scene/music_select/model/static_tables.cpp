#include "scene/music_select/model/static_tables.h"

#include <array>
#include <vector>

#include "gamedata/text/localized_text.h"
#include "scene/music_select/model/sort_orders.h"

namespace MusicSelect {

namespace {

using Clips = std::vector<std::string_view>;

/// By panel kind; the names are those of the layouts.
const std::array<Clips, kOptionPanelKindCount> OptionValueClips = {
    Clips{"effective_usr", "excessive_usr", "excessive_ars_usr"},
    Clips{"num_usr"},
    Clips{"bar_usr", "bar_fix_usr"},
    Clips{"num_usr"},
    Clips{"num_usr"},
    Clips{"critical_usr", "near_usr", "off_usr"},
    Clips{"all_usr", "critical_usr", "near_usr", "off_usr"},
    Clips{"upper_vudo_usr", "upper_usr", "standard_usr", "lower_usr", "off_usr"},
    Clips{"preview_usr"},
    Clips{"on_usr", "off_usr"},
    Clips{"on_usr", "off_usr"},
    Clips{"on_usr", "off_usr"},
    Clips{"brue_usr", "red_usr", "green_usr", "yellow_usr"},
    Clips{"brue_usr", "red_usr", "green_usr", "yellow_usr"},
    Clips{"off_usr", "random_usr", "mirror_usr", "random_mirror_usr", "random_s_usr"},
    Clips{"off_usr", "target_usr", "puc_usr", "uc_usr"},
    Clips{"on_usr", "off_usr"},
    Clips{"on_usr", "off_usr"},
    Clips{"bg_100per_usr", "bg_75per_usr", "bg_50per_usr"},
    Clips{"on_usr", "off_usr"},
    Clips{"score_nomal_usr", "score_ex_usr"},
    Clips{"matching_usr", "hiscore_usr", "s_usr", "aaa_vudo_usr", "aaa_usr"},
};

}  // namespace

const std::string& GetSortName(std::uint32_t sort) {
    static const std::array<std::string, kSortCount> SortNames = [] {
        std::array<std::string, kSortCount> texts;
        for (std::uint32_t i = 0; i < kSortCount; ++i)
            texts[i] =
                GetLocalizedText(static_cast<TextId>(static_cast<int>(TextId::SortDefault) + static_cast<int>(i)));
        return texts;
    }();
    static const std::string none;
    return sort < kSortCount ? SortNames[sort] : none;
}

std::span<const std::string_view> GetOptionValueClips(int panelKind) {
    if (panelKind < 0 || panelKind >= kOptionPanelKindCount)
        return {};
    return OptionValueClips[static_cast<std::size_t>(panelKind)];
}

std::vector<std::uint32_t>& MixSlotMusicIds() {
    static std::vector<std::uint32_t> musics;
    return musics;
}

}  // namespace MusicSelect
