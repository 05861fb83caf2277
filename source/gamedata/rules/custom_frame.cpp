#include "gamedata/rules/custom_frame.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"

namespace {

bool HasMaskedJacket(int musicId) {
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!music)
        return false;
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (IsJacketMasked(*music, chart))
            return true;
    }
    return false;
}

}  // namespace

StampKey GetUsableCustomFrameKey() {
    const int frameId = std::max(gamedata::GetPlayerParam(Param::QorvanFrame), 0);
    const std::optional<CustomQorvanInfo> frame = gamedata::GameData<CustomQorvanInfoGameData>().GetInfo(frameId);
    if (!frame)
        return std::nullopt;
    if (EventParamContains(EventSwitchId::QORVAN_IGNORE_DISABLE, frameId))
        return frame->key;
    if (std::ranges::any_of(frame->relatedMusicIds, HasMaskedJacket) ||
        EventParamContains(EventSwitchId::QORVAN_DISABLE, frameId))
        return std::nullopt;
    return frame->key;
}
