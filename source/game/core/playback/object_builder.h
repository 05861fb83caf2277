#pragma once

#include <limits>

#include "game/core/fwd.h"
#include "game/core/playback/object_set.h"

namespace Game {

/// A start time that leaves nothing out.
inline constexpr float kBuildFromStart = -std::numeric_limits<float>::epsilon();

/// Turns a chart into the objects that play it.
class GameObjectBuilder {
public:
    /// Makes notes that are only judged, and no events.
    GameObjectBuilder() = default;
    /// Any sink may be empty. `enableCodeEvents` lets the chart command the HUD.
    GameObjectBuilder(DrawEventSink drawEvents, FumenEventSink fumenEvents, SoundEventSink soundEvents,
                      bool constantSpeed, bool enableCodeEvents);

    /// Without a converter every note stays where the chart has it.
    GameObjectSet Build(const IFumenData& chart, const LaneConverter* converter, float startTime) const;

private:
    void BuildChips(const IFumenData& chart, const LaneConverter& lanes, GameObjectSet& set) const;
    void BuildLongNotes(const IFumenData& chart, const LaneConverter& lanes, GameObjectSet& set) const;
    void BuildLasers(const IFumenData& chart, const LaneConverter& lanes, GameObjectSet& set) const;
    void BuildLines(const IFumenData& chart, GameObjectSet& set) const;

    DrawEventSink m_drawEvents;
    FumenEventSink m_fumenEvents;
    SoundEventSink m_soundEvents;
    bool m_constantSpeed = false;
    bool m_enableCodeEvents = false;
};

}  // namespace Game
