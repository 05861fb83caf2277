#include "scene/station/halgene/halgene_item_caption.h"

#include <algorithm>
#include <optional>

#include "gamedata/catalog/custom_items.h"
#include "gamedata/customize/custom_bgm.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "gamedata/text/localized_text.h"
#include "platform/text/characters.h"
#include "scene/station/halgene/halgene_item_table.h"

namespace station {
namespace {

constexpr std::string_view kOtherKind = "item_kind_other";
/// The service may name type 21, which has no place among the player's items.
constexpr std::uint32_t kSystemBackgroundPicture = 21;

struct Kind {
    std::uint32_t type;
    std::string_view picture;
};
constexpr Kind kKinds[] = {
    {static_cast<std::uint32_t>(gamedata::ItemType::Crew), "item_kind_crew"},
    {static_cast<std::uint32_t>(gamedata::ItemType::ChatStamp), "item_kind_stamp"},
    {static_cast<std::uint32_t>(gamedata::ItemType::SystemBackground), "item_kind_bg"},
    {static_cast<std::uint32_t>(gamedata::ItemType::CustomBgm), "item_kind_bgm"},
    {static_cast<std::uint32_t>(gamedata::ItemType::CustomQorvan), "item_kind_qorvan"},
    {kSystemBackgroundPicture, "item_kind_bg"},
};

std::string MusicTitle(int musicId) {
    const MusicInfoEntry* music = FindMusic(musicId);
    return music ? music->display_title : std::string();
}

/// A "[" of a stamp's title is no markup; the font tag that leads a Korean title is.
std::string StampTitleText(const std::string& title) {
    const std::string koreanTag = DecorateText("", TextLanguage::Korean);
    if (title.starts_with(koreanTag))
        return koreanTag + StrReplaceSjis(title.substr(koreanTag.size()), "[", "[[");
    return StrReplaceSjis(title, "[", "[[");
}

/// A menu music piece and a frame go by the music that they come from; a stamp by its own title.
std::string ItemName(const HalGeneItem& item) {
    const int id = static_cast<int>(item.id);
    switch (static_cast<gamedata::ItemType>(item.type)) {
        case gamedata::ItemType::ChatStamp: {
            const std::optional<ChatStampInfo> stamp = gamedata::GameData<ChatStampGameData>().GetStamp(id);
            return stamp ? StampTitleText(stamp->title) : std::string();
        }
        case gamedata::ItemType::CustomBgm: return MusicTitle(GetCustomBgmEntry(id).musicId);
        case gamedata::ItemType::CustomQorvan: {
            const std::optional<CustomQorvanInfo> frame =
                gamedata::GameData<CustomQorvanInfoGameData>().GetInfo(std::max(id, 0));
            return frame && !frame->relatedMusicIds.empty() ? MusicTitle(frame->relatedMusicIds.front()) : "";
        }
        default: return {};
    }
}

}  // namespace

HalGeneItemCaption DescribeHalGeneItem(const HalGeneItem& item, bool masked) {
    const auto* kind = std::ranges::find(kKinds, item.type, &Kind::type);
    return {kind == std::end(kKinds) ? kOtherKind : kind->picture, masked ? std::string() : ItemName(item)};
}

}  // namespace station
