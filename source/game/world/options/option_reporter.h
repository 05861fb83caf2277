#pragma once

#include <functional>
#include <utility>

#include "game/core/component.h"
#include "game/core/fwd.h"
#include "gamedata/game_types.h"

namespace Game {

/// The display options that may change during a play. The views start from these values.
struct DisplayOptions {
    bool heldNoteEffect = false;
    std::pair<GAMETYPES::EFFECTCOLORTYPE, GAMETYPES::EFFECTCOLORTYPE> knobColors{GAMETYPES::EFFECTCOLORTYPE::Blue,
                                                                                 GAMETYPES::EFFECTCOLORTYPE::Red};
    GAMETYPES::BGMASKTYPE backgroundMask{};
    bool comparisonHidden = false;
    GAMETYPES::GAMESCOREVIEWTYPE scoreView{};
};

DisplayOptions GetPlayerDisplayOptions();
/// A demo looks the same whoever played last.
DisplayOptions GetDemoDisplayOptions();

/// Sends a chart event for each display option that changes.
class OptionChangeReporter final : public IGameComponent {
public:
    using Source = std::function<DisplayOptions()>;

    explicit OptionChangeReporter(FumenEventSink events, Source source = GetPlayerDisplayOptions)
        : m_events(std::move(events)), m_source(std::move(source)) {}

    void Update() override;

private:
    FumenEventSink m_events;
    Source m_source;
    DisplayOptions m_last;
};

}  // namespace Game
