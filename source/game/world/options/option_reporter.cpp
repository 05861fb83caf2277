/*
 * Polls a snapshot of the display options and pushes one event for each field that differs from
 * the previous snapshot. The source function given to the reporter decides whether the snapshot
 * follows the player's settings or the demo's fixed look.
 */
#include "game/world/options/option_reporter.h"

#include "game/core/events/play_events.h"
#include "game/core/events/pools.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/player_options.h"
#include "platform/config.h"

namespace Game {

using namespace GAMETYPES;

DisplayOptions GetPlayerDisplayOptions() {
    const PlayerSettings& settings = gamedata::GetPlayerSettings();
    return {.heldNoteEffect = IsAppModeWLK() && IsHalvorinEffectOn(),
            .knobColors = {EFFECTCOLORTYPE{settings.effectColourLeft}, EFFECTCOLORTYPE{settings.effectColourRight}},
            .backgroundMask = static_cast<BGMASKTYPE>(gamedata::GetPlayerParam(gamedata::Param::BackgroundMask)),
            .comparisonHidden = IsRankOptionOn(),
            .scoreView = static_cast<GAMESCOREVIEWTYPE>(GetExScoreDisplayOption())};
}

DisplayOptions GetDemoDisplayOptions() {
    // Fields not named here keep their defaults, so no stored player setting is read.
    return {.heldNoteEffect = IsAppModeWLK()};
}

void OptionChangeReporter::Update() {
    const DisplayOptions now = m_source();
    if (now.heldNoteEffect != m_last.heldNoteEffect)
        m_events->PushEvent(Event::HeldNoteEffect{now.heldNoteEffect});
    if (now.knobColors != m_last.knobColors)
        m_events->PushEvent(Event::KnobColors{now.knobColors.first, now.knobColors.second});
    if (now.backgroundMask != m_last.backgroundMask)
        m_events->PushEvent(Event::BackgroundMask{now.backgroundMask});
    if (now.comparisonHidden != m_last.comparisonHidden)
        m_events->PushEvent(Event::ComparisonHidden{now.comparisonHidden});
    if (now.scoreView != m_last.scoreView)
        m_events->PushEvent(Event::ScoreView{now.scoreView});
    // The first comparison is against the struct's defaults, so the first update reports whatever
    // differs from them. A value that changes and returns between two updates goes unreported.
    m_last = now;
}

}  // namespace Game
