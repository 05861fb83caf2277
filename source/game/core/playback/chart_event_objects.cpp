/*
 * Turns a chart's lists of events into timed objects that push game events into a pool when they
 * fire. AddChart goes through the lists in a fixed order, mostly by way of AddEach, while
 * AnnounceLaser adds the events that lead up to one laser. Both end in MakeSender, which binds an
 * event to its sink and time. The set's `startTime` has to be in place beforehand, because it
 * decides which entries are left out.
 */
#include "game/core/playback/chart_event_objects.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "chart/model/fumen_data.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/events/pools.h"
#include "game/core/events/sound_event.h"
#include "game/core/input/laser_shape.h"
#include "game/core/notes/event_object.h"
#include "game/core/notes/tumami_note.h"
#include "platform/math/interpolation.h"
#include "platform/math/numbers.h"

namespace Game {
namespace {

// In seconds.
constexpr float kLaserLead = 1.0f;
constexpr float kNoticeLead = 2.0f;
constexpr float kLaserNoticeDuration = 1.5f;
/// No notice shows before the track has begun.
constexpr float kFirstNoticeTime = 0.1f;

Event::HudCommand::Code ToHudCommand(std::int32_t chartCode) {
    using enum Event::HudCommand::Code;
    // Indexed by the chart's code, so the order matters: 1 gives Out1, 11 gives Return, and a code
    // outside the table falls back to In.
    constexpr Event::HudCommand::Code kCommands[] = {In,   Out1,    Out2,  Out3,     Out4,  Out5,
                                                     Half, HalfOut, Half2, Half2Out, Feint, Return};
    return InRange(chartCode, 0, static_cast<std::int32_t>(std::size(kCommands))) ? kCommands[chartCode] : In;
}

// The lambda never reads `held`. Capturing it keeps alive whatever the event points to with a raw
// pointer, until the sender itself is destroyed.
template <class E>
std::shared_ptr<IEventObject> MakeSender(float time, std::shared_ptr<IGameEventHandlerPool<E>> sink, E event,
                                         std::shared_ptr<const void> held = nullptr) {
    return std::make_shared<EventObject>(
        time, [sink = std::move(sink), event = std::move(event), held = std::move(held)] { sink->PushEvent(event); });
}

}  // namespace

// Only a reference to the set is kept, so the set has to outlive the scheduler.
ChartEventScheduler::ChartEventScheduler(FumenEventSink sink, GameObjectSet& set)
    : m_sink(std::move(sink)), m_set(set) {}

// Checks neither the sink nor the time: the public methods return early without a sink, and the
// callers filter by start time where they need to.
void ChartEventScheduler::Add(float time, FumenEvent event, std::shared_ptr<const void> held) {
    m_set.events.push_back(MakeSender(time, m_sink, std::move(event), std::move(held)));
}

/// Sends each entry as it stands. With `lastsUntil`, those that are over before the set starts are left out.
template <class Payload, class Entry>
void ChartEventScheduler::AddEach(const std::vector<Entry>& entries, float Entry::*fireTime, float Entry::*lastsUntil) {
    for (const Entry& entry : entries) {
        // Without `lastsUntil` even an entry from before the start gets its object.
        if (!lastsUntil || entry.*lastsUntil >= m_set.startTime)
            Add(entry.*fireTime, Payload{entry});
    }
}

void ChartEventScheduler::AnnounceLaser(const TumamiInfo& laser, const INote& note) {
    if (!m_sink)
        return;
    // Both the laser's points and the note's judge points must be non-empty, since the first and
    // last of each are read below.
    const TumamiPoint& first = laser.points.front();
    const std::vector<JudgePoint>& points = note.GetJudgePoints();

    std::shared_ptr<const LaserShape> shape = MakeLaserShape(laser.side, GetLaserPath(laser));
    // The path has the same time as LaserAhead and is added first, so it also goes out first.
    Add(first.time - kLaserLead, Event::LaserPath{laser.id, laser.side, shape.get()}, shape);
    // The span takes in both the path and the judge windows: a path that starts at 10.0 with a
    // first window opening at 9.9 gives a start of 9.9.
    Add(first.time - kLaserLead,
        Event::LaserAhead{.side = laser.side,
                          .laserId = laser.id,
                          .start = std::min(first.time, points.front().GetEarliestTime()),
                          .end = std::max(laser.points.back().time, points.back().GetLatestTime()),
                          .widthScale = laser.widthScale,
                          .startPosition = first.position});
    // A laser at 1.0 would have its notice at -1.0; the limit moves it to 0.1.
    Add(std::max(first.time - kNoticeLead, kFirstNoticeTime), Event::LaserNotice{laser.side, kLaserNoticeDuration});
}

void ChartEventScheduler::AddChart(const IFumenData& chart, const SoundEventSink& soundSink, bool mirror,
                                   bool enableCodeEvents) {
    if (!m_sink)
        return;
    const FumenControlEvents& lists = chart.GetControlEvents();

    AddEach<Event::CameraMove>(chart.GetCameraEvents(), &CameraEventInfo::start, &CameraEventInfo::end);
    AddTempoChanges(chart.GetBpmInfos());
    AddRotations(chart, mirror);
    // A tilt mode has no end, so its own time is the limit: with a start at 5.0, one at 4.0 is
    // dropped and one at 5.0 stays.
    AddEach<Event::TiltMode>(chart.GetTiltModes(), &TiltModeInfo::time, &TiltModeInfo::time);
    AddEach<Event::LayerEffect>(lists.layerEffects, &LayerEffectEvent::time);
    AddEach<Event::LayerLabel>(lists.exmcLabels, &ExmcLabelEventInfo::time);
    AddEach<Event::LayerCurve>(lists.exmcParams, &ExmcParamEventInfo::start);
    AddEach<Event::TunnelSwitch>(lists.sideBgEvents, &SideBgEventInfo::start);
    AddEach<Event::CrewMotion>(lists.crewMotions, &CrewMotionEvent::time);
    // Sounds go to a sink of their own, so they cannot pass through Add, which is tied to
    // `m_sink`.
    if (soundSink) {
        for (const SoundEffectEventInfo& cue : lists.soundEffects) {
            const Event::ChartSound sound{cue.soundIndex, cue.bank, cue.volume, cue.isNavigatorVoice};
            m_set.events.push_back(MakeSender(cue.time, soundSink, SoundEvent{0, sound}));
        }
    }
    AddEach<Event::RenderPreset>(lists.renderPresets, &RenderPresetEventInfo::time);
    AddEach<Event::LaneDepth>(lists.laneYEvents, &CurveEventInfo::start);
    AddEach<Event::LaneColor>(lists.laneColors, &LaneColorEventInfo::time);
    AddEach<Event::LaneSplit>(lists.morphing2Events, &CurveEventInfo::start);
    AddEach<Event::MonitorMove>(lists.apcEvents, &ApcEventInfo::time, &ApcEventInfo::time);
    AddEach<Event::FrameDesign>(lists.qorvanEvents, &QorvanEventInfo::time);
    if (enableCodeEvents) {
        for (const FrameEventInfo& command : lists.frameEvents)
            Add(command.time, Event::HudCommand{ToHudCommand(command.code)});
    }
    AddEach<Event::PostEffect>(lists.postEffects, &PostEffectEvent::start, &PostEffectEvent::end);
}

// Works in two passes, so that at equal times a tempo change goes out ahead of a notice.
void ChartEventScheduler::AddTempoChanges(const std::vector<BpmInfo>& changes) {
    const auto isPlayed = [&](const BpmInfo& change) { return change.time >= m_set.startTime; };
    for (const BpmInfo& change : changes) {
        if (isPlayed(change))
            Add(change.time, Event::TempoChange{change.bpm, change.stop, change.speedMultiplier});
    }

    // A notice never comes before the last change that really altered the tempo.
    BpmInfo lastReal;
    for (const BpmInfo& change : changes) {
        if (!isPlayed(change))
            continue;
        // After a real change at 10.0, one at 11.5 has a lead of 1.5 and its notice comes at 10.0.
        // If the next is at 20.0, it has the full 2.0 and is announced at 18.0.
        const float lead = std::min(change.time - lastReal.time, kNoticeLead);
        Add(std::max(change.time - lead, kFirstNoticeTime),
            Event::TempoNotice{change.bpm, change.stop, change.speedMultiplier, lead});
        // A change that keeps the tempo still gets a notice, but does not shorten the lead of the
        // next one.
        if (!platform::NearlyEqual(change.bpm, lastReal.bpm))
            lastReal = change;
    }
}

void ChartEventScheduler::AddRotations(const IFumenData& chart, bool mirror) {
    const float sign = mirror ? -1.0f : 1.0f;
    for (const TiltCurve& curve : chart.GetTiltCurves()) {
        // The test for an empty curve must come first, as back() needs an element. A curve already
        // under way at the start is kept whole, with its sender at the curve's own first time.
        if (curve.empty() || curve.back().time < m_set.startTime)
            continue;
        std::vector<std::pair<float, float>> points;
        points.reserve(curve.size());
        for (const TiltKeyframe& key : curve)
            points.emplace_back(key.time, key.value * sign);
        const auto tilt = std::make_shared<const Interpolations::Curve<>>(
            Interpolations::MakeLinearInterpolation<float, float>(std::move(points)));
        // The event carries a bare address, so the shared curve goes along as `held`. An
        // interpolation that comes out empty sends nothing.
        if (*tilt)
            Add(curve.front().time, Event::TiltOverride{tilt.get()}, tilt);
    }

    // A copy, because the chart is const and the mirror changes the values: a turn from 10 to -20
    // becomes one from -10 to 20.
    std::vector<CurveEventInfo> rotations = chart.GetControlEvents().bilRotZEvents;
    for (CurveEventInfo& rotation : rotations) {
        rotation.startValue *= sign;
        rotation.endValue *= sign;
    }
    AddEach<Event::RotationCurve>(rotations, &CurveEventInfo::start, &CurveEventInfo::end);
}

}  // namespace Game
