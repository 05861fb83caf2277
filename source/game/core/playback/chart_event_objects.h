#pragma once

#include "game/core/fwd.h"
#include "game/core/playback/object_set.h"

namespace Game {

/// Adds to an object set the objects that send a chart's events. They come in the order of creation, which the
/// builder's sort keeps among those of one time.
class ChartEventScheduler {
public:
    /// Without a sink it adds nothing.
    ChartEventScheduler(FumenEventSink sink, GameObjectSet& set);

    /// `laser` is as played, and `note` was made from it.
    void AnnounceLaser(const TumamiInfo& laser, const INote& note);
    /// Everything but the notes. Sound cues need `soundSink` as well.
    void AddChart(const IFumenData& chart, const SoundEventSink& soundSink, bool mirror, bool enableCodeEvents);

private:
    /// The event's sender keeps `held` for as long as it lives.
    void Add(float time, FumenEvent event, std::shared_ptr<const void> held = nullptr);
    void AddTempoChanges(const std::vector<BpmInfo>& changes);
    void AddRotations(const IFumenData& chart, bool mirror);

    template <class Payload, class Entry>
    void AddEach(const std::vector<Entry>& entries, float Entry::*fireTime, float Entry::*lastsUntil = nullptr);

    FumenEventSink m_sink;
    GameObjectSet& m_set;
};

}  // namespace Game
