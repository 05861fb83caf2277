/*
 * Turns m_route into tempo points, wave events, chart sections and chart cues. BuildTempoPoints,
 * PlaceRoute and BuildChartCues each walk the route with their own beat counter, which begins at
 * StartPosition and grows by the main phrase's length, so the three must advance alike or audio,
 * markers and chart drift apart. The tempo pass also yields rate segments, which tell PlaceRoute
 * how fast a neighbour's overhang must read its source where the track tempo was folded.
 * PlacePiece then splits each piece at the points held by m_positionProvider, so the provider has
 * to be replaced before the audio and chart passes run.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "generator/track/track_generator_ver4.h"
#include "platform/math/numbers.h"

// Lays a route out on one time line of track beats: first the tempo map, reconciling the sources' tempos, then the
// audio pieces and section markers, then the chart cues.

namespace AutoDj::TrackGenerator {
namespace {

constexpr float kInitialPosition = 4.0f;
// The band spans a factor of about 2.14, more than one octave. A doubling from below lands under
// 1.4 and a halving from above lands over 0.75, so the two loops in Fold cannot undo each other.
constexpr float kFoldLow = 0.7f;
constexpr float kFoldHigh = 1.5f;
// The reciprocal of kRampStepsPerBeat; the two must change together, or the ramp's points no
// longer match its length.
constexpr float kRampStep = 0.25f;
constexpr float kRampLead = 4.0f;
constexpr float kRampStepsPerBeat = 4.0f;
constexpr float kDefaultBpm = 120.0f;
constexpr std::int32_t kDefaultMeter = 4;
constexpr float kSourcelessBpm = 180.0f;
constexpr float kFillChartBpm = 180.0f;
constexpr float kMarkerRounding = 0.01f;
constexpr float kPi = std::numbers::pi_v<float>;

/// Doubles or halves a tempo into the band around a base. A tempo or base that is not positive stays as it is,
/// since no number of doublings would reach the band.
float Fold(float bpm, float base) {
    if (!(bpm > 0.0f) || !(base > 0.0f) || !std::isfinite(bpm) || !std::isfinite(base))
        return bpm;
    // Around a base of 174 the band starts at 121.8, so 80 becomes 160 and stays there.
    while (bpm < kFoldLow * base)
        bpm *= 2.0f;
    while (bpm > kFoldHigh * base)
        bpm *= 0.5f;
    return bpm;
}

/// The tempo point in force at a beat of a map; none when the map starts later or is empty.
const TempoPoint* PointAt(const TempoPoints& points, float beat) {
    const TempoPoint* found = nullptr;
    // The last match wins, so the points must be in beat order; a point exactly on the beat
    // already counts.
    for (const TempoPoint& point : points)
        if (point.beat <= beat)
            found = &point;
    return found;
}

std::int32_t MarkerPosition(float position) {
    // The cast drops the fraction, so a sum that came out as 15.995 would become 15; the small
    // addition brings it to 16.
    return static_cast<std::int32_t>(position + kMarkerRounding);
}

float Clamp(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

/// A ratio to a source's base tempo; 1 for a source without a usable one.
float RatioTo(float bpm, float base) {
    return base > 0.0f ? bpm / base : 1.0f;
}

}  // namespace

float TrackGeneratorVer4::StartPosition() const {
    // An opening phrase marked Start keeps its own beat number, so the source's intro before it
    // falls on the same track beats. Any other route, an empty one included, starts at beat 4.
    if (!m_route.empty() && m_route.front().main.GetPhrase().Has(PhraseAttribute::Start))
        return m_route.front().main.GetPhrase().start;
    return kInitialPosition;
}

TempoPoints TrackGeneratorVer4::BuildTempoPoints(std::vector<RateSegment>& segments) const {
    TempoPoints points;
    float pos = StartPosition();
    for (std::size_t i = 0; i < m_route.size(); ++i) {
        const PhraseRef& ref = m_route[i].main;
        const PhraseRecord& main = ref.GetPhrase();
        const SourceMusic& source = ref.GetSource();
        const TempoPoints& sourceMap = ref.GetTempoMap();
        const float end = main.start + main.length;
        // Reads the points gathered so far, by reference. A point's time therefore depends on all
        // earlier points being in place, and points must be appended in beat order.
        const auto secondsAt = [&points](float beat) { return TrackPositionProvider::BeatToSeconds(points, beat); };

        // A ramp needs a tempo to leave and a phrase to reach. As the first or last step, or
        // before any point exists, the phrase falls through to the ordinary handling below.
        if (main.Has(PhraseAttribute2::TempoRamp) && i + 1 < m_route.size() && !points.empty()) {
            const float base = source.bpm;
            const float current = points.back().bpm;
            const PhraseRef& nextRef = m_route[i + 1].main;
            const float nextBase = nextRef.GetSource().bpm;
            const TempoPoint* nextPoint = PointAt(nextRef.GetTempoMap(), nextRef.GetPhrase().start);
            // The next phrase's local tempo, scaled as that phrase will be played. With a fixed
            // tempo of 150 and a next source base of 100, a local 110 becomes 165; without a fixed
            // tempo the factor is 1.
            const float target =
                (nextPoint ? nextPoint->bpm : kDefaultBpm) * RatioTo(m_hasFixedBpm ? m_fixedBpm : nextBase, nextBase);
            // Both ends are folded around the ramp's own source, so the curve avoids a jump of an
            // octave that the ear would not need. The factors lost here are kept in the segment
            // below.
            const float currentFolded = Fold(current, base);
            const float targetFolded = Fold(target, base);
            const TempoPoints slice = TrackPositionProvider::Slice(sourceMap, main.start, end);
            // A source without tempo records ramps in the default 4/4.
            const TempoPoint meter =
                slice.empty() ? TempoPoint{0.0f, 0.0f, kDefaultBpm, kDefaultMeter, kDefaultMeter} : slice.front();
            const float rampBeats = main.length - kRampLead;
            if (FloatNearlyEqual(currentFolded, targetFolded) || FloatNearlyEqual(rampBeats, 0.0f)) {
                // A ramp of no length goes straight to the target.
                points.push_back({pos, secondsAt(pos), targetFolded, meter.numerator, meter.denominator});
            } else {
                // A phrase of 16 beats gives 64 - 4 = 60 points a quarter beat apart, the last at
                // beat 14.75; its tempo then holds to the end.
                const auto steps =
                    static_cast<std::int32_t>(kRampStepsPerBeat * main.length) - static_cast<std::int32_t>(kRampLead);
                for (std::int32_t k = 0; k < steps; ++k) {
                    // Two sine easings in a row make the change slow at both ends and steep in the
                    // middle. For 16 beats rampBeats is 12: w is 0 at k = 0, about 0.05 at k = 12,
                    // 0.5 at k = 24 and 1 at k = 48. From there the clamp holds the target tempo.
                    const float x = Clamp(static_cast<float>(k) * kRampStep * kPi / rampBeats, 0.0f, kPi);
                    const float y = Clamp((std::sin(x - kPi / 2.0f) + 1.0f) * kPi / 2.0f, 0.0f, kPi);
                    const float w = Clamp((std::sin(y - kPi / 2.0f) + 1.0f) * 0.5f, 0.0f, 1.0f);
                    const float at = pos + kRampStep * static_cast<float>(k);
                    points.push_back({at, secondsAt(at), (1.0f - w) * currentFolded + w * targetFolded, meter.numerator,
                                      meter.denominator});
                }
            }
            // The ratios lead from the folded tempo back to the real one. Leaving 90 around a base
            // of 174 folds to 180, giving a from ratio of 0.5: audio of the earlier phrase that
            // hangs over into the ramp must read half a source beat per track beat.
            segments.push_back({current, target, RatioTo(current, currentFolded), RatioTo(target, targetFolded), pos,
                                pos + main.length});
            pos += main.length;
            continue;
        }

        const TempoPoints slice = TrackPositionProvider::Slice(sourceMap, main.start, end);
        // Without tempo records the phrase only takes up its beats, and the tempo before it stays
        // in force.
        if (slice.empty()) {
            pos += main.length;
            continue;
        }
        const TempoPoint& first = slice.front();
        if (points.empty()) {
            if (main.Has(PhraseAttribute::Start)) {
                // The intro keeps its source's own time line.
                for (TempoPoint point : TrackPositionProvider::Slice(sourceMap, 0.0f, main.start)) {
                    if (m_hasFixedBpm)
                        point.bpm = m_fixedBpm;
                    points.push_back(point);
                }
            } else {
                // The map has to begin at beat 0, ahead of the first phrase, so the lead-in beats
                // get that phrase's tempo and the meter of its source's opening.
                const TempoPoint* meter = PointAt(sourceMap, 0.0f);
                points.push_back({0.0f, 0.0f, m_hasFixedBpm ? m_fixedBpm : first.bpm,
                                  meter ? meter->numerator : kDefaultMeter,
                                  meter ? meter->denominator : kDefaultMeter});
            }
        }
        // The time of the seam, taken before this phrase adds points, since all of them are placed
        // relative to it.
        const float seconds = secondsAt(pos);
        float kept = 0.0f;
        if (main.Has(PhraseAttribute2::KeepTempo)) {
            const float last = points.back().bpm;
            // After a tempo of 90, a source of 170 is played at 180, the nearest octave in its
            // band, and both ratios are 90 / 180 = 0.5.
            kept = Fold(last, source.bpm);
            segments.push_back({kept, kept, RatioTo(last, kept), RatioTo(last, kept), pos, pos + main.length});
        }
        // A fixed tempo overrides a kept one, and a kept one overrides the source's own.
        const float played = m_hasFixedBpm ? m_fixedBpm : main.Has(PhraseAttribute2::KeepTempo) ? kept : source.bpm;
        const float ratio = RatioTo(played, source.bpm);
        for (const TempoPoint& point : slice) {
            const float bpm = ratio * point.bpm;
            // Fetched anew on each turn, because push_back may move the storage and leave an older
            // reference dangling.
            const TempoPoint& last = points.back();
            // A point that changes neither tempo nor meter is dropped, so that PlacePiece does not
            // split audio there.
            if (FloatNearlyEqual(last.bpm, bpm) && last.numerator == point.numerator &&
                last.denominator == point.denominator)
                continue;
            // Beats move over unchanged while seconds shrink by the ratio: a source point 8 beats
            // and 4 seconds after the first, played at twice the tempo, lands 8 beats and 2
            // seconds after the seam.
            points.push_back({point.beat - first.beat + pos, (point.seconds - first.seconds) / ratio + seconds, bpm,
                              point.numerator, point.denominator});
        }
        pos += main.length;
    }
    return points;
}

void TrackGeneratorVer4::LayOutRoute() {
    m_waveEvents.clear();
    m_chartSections.clear();
    m_markers.clear();
    std::vector<RateSegment> segments;
    m_positionProvider = std::make_shared<const TrackPositionProvider>(BuildTempoPoints(segments));
    PlaceRoute(segments);
    m_chartSections = DeriveChartSections(std::move(m_markers));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    m_markers.clear();
    BuildChartCues();
}

void TrackGeneratorVer4::PlaceRoute(const std::vector<RateSegment>& segments) {
    const auto segmentAt = [&segments](float beat) -> const RateSegment* {
        // Segments are half open. A beat within rounding distance of the end counts as outside, so
        // a piece starting on a seam takes the following segment's ratio.
        for (const RateSegment& segment : segments)
            if (segment.start <= beat && beat < segment.end && !FloatNearlyEqual(beat, segment.end))
                return &segment;
        return nullptr;
    };
    const auto mark = [this](float position, const PhraseRef& ref, SectionMarkerKind kind) {
        m_markers.push_back({MarkerPosition(position), ref.GetSource().name, kind});
    };

    float pos = StartPosition();
    for (std::size_t i = 0; i < m_route.size(); ++i) {
        const RouteStep& step = m_route[i];
        const PhraseRecord& main = step.main.GetPhrase();
        const bool hasFill = !step.fill.IsNull();
        const float nextPre = i + 1 < m_route.size() ? m_route[i + 1].main.GetPhrase().preMargin : 0.0f;
        const float pre = main.preMargin;
        // A positive preMargin skips the head of the phrase; a negative one makes a separate
        // pickup piece before it and leaves the body starting at the phrase itself.
        const float pickup = std::max(pre, 0.0f);
        const float sourceBegin = main.start + pickup;
        const float bodyPosition = pos + pickup;
        const float full = main.length - pickup + main.postMargin;
        // The body gives way where the fill or the next phrase's pickup begins, whichever is
        // earlier. For length 16, postMargin 2 and a next preMargin of -1, the body is 15 beats
        // and the tail 3; with a fill of 4 beats they are 12 and 6.
        const float cut = hasFill ? std::min(-m_fillBeats, nextPre) : nextPre;
        const float body = std::min(main.length - pickup + cut, full);

        // The pickup sounds over the previous phrase's beats, so its speed comes from the segment
        // found there. At speed 0.5 and preMargin -1 it reads half a source beat during one track
        // beat and still ends exactly where the body starts.
        if (pre < 0.0f) {
            const RateSegment* segment = segmentAt(pos + pre);
            const float speed = segment ? segment->toRatio : 1.0f;
            PlacePiece(step.main, sourceBegin + pre * speed, bodyPosition + pre, -pre, WaveFilter::Body, speed,
                       main.Has(PhraseAttribute2::PickupFadeIn) ? 0.0f : 1.0f, 1.0f);
        }
        if (body > 0.0f)
            PlacePiece(step.main, sourceBegin, bodyPosition, body, WaveFilter::Body, 1.0f, 1.0f, 1.0f);
        // The rest of the phrase up to its postMargin plays on under what follows, with the low
        // cut. One speed, looked up at the tail's first beat, holds for the whole tail.
        if (main.postMargin - cut > 0.0f) {
            const RateSegment* segment = segmentAt(bodyPosition + body);
            const float speed = segment ? segment->fromRatio : 1.0f;
            PlacePiece(step.main, sourceBegin + body, bodyPosition + body, full - body, WaveFilter::LowCut, speed, 1.0f,
                       main.Has(PhraseAttribute2::TailFadeOut) ? 0.0f : 1.0f);
        }

        mark(pos, step.main, SectionMarkerKind::MainStart);
        // With a fill, the main section ends early and the phrase counts as secondary for the
        // remaining beats.
        mark(pos + main.length + (hasFill ? -m_fillBeats : 0.0f), step.main, SectionMarkerKind::MainEnd);
        if (hasFill) {
            mark(pos + main.length - m_fillBeats, step.main, SectionMarkerKind::SecondaryStart);
            mark(pos + main.length, step.main, SectionMarkerKind::SecondaryEnd);
        }

        if (!step.sub.IsNull()) {
            const PhraseRecord& sub = step.sub.GetPhrase();
            const float fillCut = hasFill ? m_fillBeats : 0.0f;
            // The signed preMargin works both ways here: a negative one starts the sub phrase
            // earlier and lengthens it. The fill's beats are left free unless postMargin ends it
            // sooner still.
            const float subLength =
                std::min(sub.length - sub.preMargin - fillCut, sub.length - sub.preMargin + sub.postMargin);
            if (subLength > 0.0f)
                PlacePiece(step.sub, sub.start + sub.preMargin, pos + sub.preMargin, subLength, WaveFilter::LowCut,
                           1.0f, 1.0f, 1.0f);
            PlacePiece({}, 0.0f, pos, main.length, WaveFilter::NoSource, 1.0f, 1.0f, 1.0f);
            mark(pos, step.sub, SectionMarkerKind::SecondaryStart);
            mark(pos + sub.length - fillCut, step.sub, SectionMarkerKind::SecondaryEnd);
        }

        if (hasFill) {
            const PhraseRecord& fill = step.fill.GetPhrase();
            // The fill is the last m_fillBeats of its phrase, so its end meets the end of the main
            // phrase.
            const float fillSource = fill.start + fill.length - m_fillBeats;
            const float fillPosition = pos + main.length - m_fillBeats;
            const float fillFull = std::max(m_fillBeats + fill.postMargin, 0.0f);
            // With a fill of 4 beats, a next preMargin of -1 and a postMargin of 1, 3 beats play
            // in full and 2 more with the low cut.
            const float fillBody = std::max(m_fillBeats + nextPre, 0.0f);
            if (fillBody > 0.0f)
                PlacePiece(step.fill, fillSource, fillPosition, fillBody, WaveFilter::Body, 1.0f, 1.0f, 1.0f);
            if (fillFull - fillBody > 0.0f)
                PlacePiece(step.fill, fillSource + fillBody, fillPosition + fillBody, fillFull - fillBody,
                           WaveFilter::LowCut, 1.0f, 1.0f, 1.0f);
            mark(fillPosition, step.fill, SectionMarkerKind::FillStart);
            mark(fillPosition + m_fillBeats, step.fill, SectionMarkerKind::FillEnd);
        }
        pos += main.length;
    }
}

void TrackGeneratorVer4::PlacePiece(const PhraseRef& ref, float sourcePosition, float trackPosition, float length,
                                    WaveFilter filter, float speed, float gainStart, float gainEnd) {
    // Refills a buffer shared by all calls, so its content is valid only until the next piece is
    // placed.
    TrackPositionProvider::Slice(m_positionProvider->GetPoints(), trackPosition, trackPosition + length, m_pieceSlice);
    const TempoPoints& slice = m_pieceSlice;
    if (slice.empty())
        return;
    const float origin = slice.front().beat;
    // Measured over the whole piece, not per event, so a fade stays continuous across splits: a
    // fade-in of 2 beats split in the middle gives gains 0 to 0.5, then 0.5 to 1.
    const auto gainAt = [&](float offset) {
        return length > 0.0f ? gainStart + (gainEnd - gainStart) * offset / length : gainStart;
    };
    for (std::size_t i = 0; i < slice.size(); ++i) {
        const TempoPoint& point = slice[i];
        const float offset = point.beat - origin;
        // Each event lasts until the next tempo point and the last one until the end of the piece:
        // points at offsets 0 and 3 in 8 beats give events of 3 and 5.
        const float nextOffset = i + 1 < slice.size() ? slice[i + 1].beat - origin : length;
        const float read = sourcePosition + offset * speed;
        float sourceBpm = kSourcelessBpm;
        if (!ref.IsNull()) {
            const TempoPoint* at = PointAt(ref.GetTempoMap(), read);
            sourceBpm = at ? at->bpm : kDefaultBpm;
        }
        // Speed cancels the folding: a source of 90 on a track at 180 with speed 0.5 gives a
        // stretch of 1, its natural rate.
        const float stretch = speed * point.bpm / sourceBpm;
        WaveEvent event;
        event.position = point.beat;
        event.waveName = ref.IsNull() ? std::string() : ref.GetSource().name;
        event.partIndex = ref.IsNull() ? 0 : ref.GetPhrase().wave;
        event.sourcePosition = read;
        // Counted in source beats, unlike the position, which is in track beats.
        event.length = (nextOffset - offset) * speed;
        event.speed = {stretch, stretch};
        event.pitch = {0.0f, 0.0f};
        event.gain = {gainAt(offset), gainAt(nextOffset)};
        event.filter = filter;
        m_waveEvents.push_back(std::move(event));
    }
}

void TrackGeneratorVer4::BuildChartCues() {
    m_chartCues.clear();
    const TempoPoints& track = m_positionProvider->GetPoints();
    const float start = StartPosition();
    float pos = start;
    PhraseRef previous;
    std::int32_t lastFill = 0;
    TempoPoints slice;
    for (std::size_t i = 0; i < m_route.size(); ++i) {
        const RouteStep& step = m_route[i];
        const PhraseRecord& main = step.main.GetPhrase();
        const SourceMusic& source = step.main.GetSource();
        // True where the track's tempo may depart from the source's own, so that the cues need a
        // rate for each tempo point.
        const bool plain = main.Has(PhraseAttribute2::TempoRamp) || main.Has(PhraseAttribute2::KeepTempo);
        const float fixedRate = m_hasFixedBpm ? RatioTo(m_fixedBpm, source.bpm) : 1.0f;
        const auto wave = static_cast<std::uint32_t>(main.wave);
        const ChartCueType mainType = ChartCueType::Main;

        // A phrase that simply goes on from the last one keeps the chart running.
        const bool continues = step.main == m_pool.GetNextPhrase(previous) && lastFill != step.main.sourceIndex;
        // A fill taken from this phrase's own source also forces a new cue, even if the phrase
        // follows on directly.
        if (!continues) {
            // The first cue sits at beat 0 and backs the chart up by the lead-in: with start 4 and
            // a phrase at 36 it begins at 32, so 36 falls on beat 4. The maximum prevents a
            // negative chart position.
            if (i == 0) {
                m_chartCues.push_back(
                    {0.0f, mainType, source.name, wave, std::max(main.start - start, 0.0f), fixedRate, 1});
            } else if (plain) {
                bool first = true;
                TrackPositionProvider::Slice(track, pos, pos + main.length, slice);
                for (const TempoPoint& point : slice) {
                    // The last value is 1 for the cue that opens the phrase and 0 for those that
                    // only change its rate.
                    m_chartCues.push_back({point.beat, mainType, source.name, wave, point.beat - pos + main.start,
                                           RatioTo(point.bpm, source.bpm), static_cast<std::uint8_t>(first)});
                    first = false;
                }
            } else {
                m_chartCues.push_back({pos, mainType, source.name, wave, main.start, fixedRate, 1});
            }
            lastFill = 0;
        }

        if (!step.fill.IsNull() && !plain) {
            const PhraseRecord& fill = step.fill.GetPhrase();
            const float fillStart = pos + main.length - m_fillBeats;
            bool first = true;
            TrackPositionProvider::Slice(track, fillStart, pos + main.length, slice);
            for (const TempoPoint& point : slice) {
                m_chartCues.push_back({point.beat, ChartCueType::Fill, step.fill.GetSource().name,
                                       static_cast<std::uint32_t>(fill.wave),
                                       fill.start + fill.length - m_fillBeats + (point.beat - fillStart),
                                       point.bpm / kFillChartBpm, static_cast<std::uint8_t>(first)});
                first = false;
            }
            lastFill = step.fill.sourceIndex;
        } else if (main.postMargin < 0.0f && m_enableCutPostMargin &&
                   (i + 1 == m_route.size() || m_route[i + 1].main.sourceIndex != step.main.sourceIndex)) {
            // A negative postMargin puts the cut before the phrase's end: position 20, length 16
            // and margin -2 give beat 34. It is left out when the next phrase has the same source.
            m_chartCues.push_back({pos + main.length + main.postMargin, ChartCueType::Cut, "", 0, 0.0f, 0.0f, 0});
            lastFill = step.fill.IsNull() ? 0 : step.fill.sourceIndex;
        }
        previous = step.main;
        pos += main.length;
    }
    // Added even for an empty route, where it sits at the start position.
    m_chartCues.push_back({pos, ChartCueType::End, "", 0, 0.0f, 0.0f, 0});
}

}  // namespace AutoDj::TrackGenerator
