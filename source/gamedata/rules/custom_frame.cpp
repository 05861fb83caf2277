/*
 * Looks up the player's chosen frame and gives its key, unless an event switch or a jacket mask
 * withholds it.
 */
#include "gamedata/rules/custom_frame.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"

StampKey GetUsableCustomFrameKey() {
    const int frameId = std::max(gamedata::GetPlayerParam(gamedata::Param::QorvanFrame), 0);
    const std::optional<CustomQorvanInfo> frame = gamedata::GameData<CustomQorvanInfoGameData>().GetInfo(frameId);
    if (!frame)
        return std::nullopt;
    // Tested before both checks below, so a frame listed here is given even when it is also
    // disabled or a related jacket is masked.
    if (EventParamContains(EventSwitchId::QORVAN_IGNORE_DISABLE, frameId))
        return frame->key;
    if (std::ranges::any_of(frame->relatedMusicIds, gamedata::IsMusicJacketMasked) ||
        EventParamContains(EventSwitchId::QORVAN_DISABLE, frameId))
        return std::nullopt;
    return frame->key;
}
