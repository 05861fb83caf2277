/*
 * Lays a route out on a constant grid of 180 beats per minute, with no stretching or tempo map of
 * its own. PlaceRouteVer3 turns the route into wave events and chart sections, and CueRouteVer3
 * turns it into chart cues. Both start at the same initial beat and advance by each main phrase's
 * length, which keeps sound and chart aligned. The minor version, read from the params, decides
 * how the required phrases are chosen.
 */
#include "generator/track/track_generator_ver3.h"

#include <algorithm>

#include "gamedata/mix/version_names.h"

namespace AutoDj::TrackGenerator {
namespace {

constexpr std::string_view kMinorVersionKey = "minorVer";
constexpr std::uint32_t kFirstMinorVersion = 1;
constexpr std::uint32_t kDefaultMinorVersion = 2;

constexpr float kGridBpm = 180.0f;
// 60 / kGridBpm; it must follow any change of the grid tempo, or the end time no longer fits the
// map.
constexpr float kSecondsPerGridBeat = 0.33333334f;
constexpr float kInitialPosition = 4.0f;
// Lifts a position that rounding left just under a whole beat, such as 7.995, before the cast
// drops the fraction.
constexpr float kMarkerRounding = 0.01f;

std::int32_t MarkerPosition(float position) {
    return static_cast<std::int32_t>(position + kMarkerRounding);
}

}  // namespace

TrackGeneratorVer3::TrackGeneratorVer3(std::string_view params, std::int32_t handmade)
    : RouteGenerator(params, handmade, false) {}

std::shared_ptr<const TrackPositionProvider> TrackGeneratorVer3::GetPositionProvider() const {
    // The map does not depend on the route, so a new one is built on each call, and it is there
    // even before a lay-out.
    return std::make_shared<const TrackPositionProvider>(TempoPoints{{0.0f, 0.0f, kGridBpm, 4, 4}});
}

float TrackGeneratorVer3::GetStartBpm() const {
    return kGridBpm;
}

float TrackGeneratorVer3::GetEndSeconds() const {
    return GetEndBeat() * kSecondsPerGridBeat;
}

void TrackGeneratorVer3::ReadGenerateOptions(const JsonValue& params) {
    RouteGenerator::ReadGenerateOptions(params);
    // Set before reading, so that a value that is no string, or a name that matches neither
    // version, gives the default instead of leaving an earlier choice in place.
    m_minorVersion = kDefaultMinorVersion;
    const JsonValue& minor = params.Get(kMinorVersionKey);
    if (minor.GetType() == JsonType::String)
        for (const std::uint32_t version : {kFirstMinorVersion, kDefaultMinorVersion})
            if (GetMinorVersionName(version) == minor.AsString())
                m_minorVersion = version;
}

void TrackGeneratorVer3::WriteOptions(JsonValue::Object& params, bool fromSearch) const {
    // Without a search the stored minor version is ignored and the default's name is written,
    // replacing an entry already under the key.
    params.insert_or_assign(std::string(kMinorVersionKey),
                            JsonValue(GetMinorVersionName(fromSearch ? m_minorVersion : kDefaultMinorVersion)));
}

bool TrackGeneratorVer3::LengthsForbidTransition(const PhraseRef& from, const PhraseRef& to) const {
    // An exact comparison: phrases of 16 and 15.999 beats already count as different.
    return from.GetPhrase().length != to.GetPhrase().length;
}

PhraseRefs TrackGeneratorVer3::ChooseRequired() {
    // Minor version 1 requires the rewound Main phrases of the pool; any other goes through
    // ChooseRequiredPhrases.
    return m_minorVersion == kFirstMinorVersion ? ChooseRequiredPhrasesVer1() : ChooseRequiredPhrases();
}

PhraseRefs TrackGeneratorVer3::ChooseRequiredPhrasesVer1() const {
    return RewindAll(FilterByAttribute(m_pool.phraseRefs, PhraseAttribute::Main));
}

void TrackGeneratorVer3::LayOutRoute() {
    // Neither step reads the other's output; they share only the route, the pool and the fill
    // length.
    PlaceRouteVer3();
    CueRouteVer3();
}

void TrackGeneratorVer3::PlaceRouteVer3() {
    m_waveEvents.clear();
    m_chartSections.clear();
    std::vector<SectionMarker> markers;
    const auto mark = [&markers](float position, const PhraseRef& ref, SectionMarkerKind kind) {
        markers.push_back({MarkerPosition(position), ref.GetSource().name, kind});
    };
    // Sets no speed, pitch or gain, so these keep the values a new WaveEvent has.
    const auto place = [this](float position, const PhraseRef& ref, float sourcePosition, float length,
                              WaveFilter filter) {
        WaveEvent event;
        event.position = position;
        event.waveName = ref.IsNull() ? std::string() : ref.GetSource().name;
        event.partIndex = ref.IsNull() ? 0 : ref.GetPhrase().wave;
        event.sourcePosition = sourcePosition;
        event.length = length;
        event.filter = filter;
        m_waveEvents.push_back(std::move(event));
    };

    const float fill = m_fillBeats;
    float cursor = kInitialPosition;
    for (std::size_t i = 0; i < m_route.size(); ++i) {
        const RouteStep& step = m_route[i];
        const PhraseRecord& main = step.main.GetPhrase();
        const bool hasFill = !step.fill.IsNull();
        const float nextPre = i + 1 < m_route.size() ? m_route[i + 1].main.GetPhrase().preMargin : 0.0f;
        // The signed preMargin serves both cases: a positive one skips the head, a negative one
        // starts the body early, in one piece with its pickup.
        const float body0 = main.length - main.preMargin;
        const float full = body0 + main.postMargin;
        const float cut = hasFill ? std::min(-fill, nextPre) : nextPre;
        // Length 16, preMargin -1, postMargin 2 and a next preMargin of -2, without a fill, give
        // body0 17, full 19 and body 15. The body runs from cursor - 1 to cursor + 14, just where
        // the next pickup begins, and a tail of 4 beats follows with the low cut.
        const float body = std::min(body0 + cut, full);
        if (body > 0.0f)
            place(cursor + main.preMargin, step.main, main.start + main.preMargin, body, WaveFilter::Body);
        if (const float tail = full - body; tail > 0.0f)
            place(cursor + main.preMargin + body, step.main, main.start + main.preMargin + body, tail,
                  WaveFilter::LowCut);
        mark(cursor, step.main, SectionMarkerKind::MainStart);
        // A fill ends the main section early, and the main phrase is marked secondary for the
        // fill's beats.
        mark(cursor + main.length + (hasFill ? -fill : 0.0f), step.main, SectionMarkerKind::MainEnd);
        if (hasFill) {
            mark(cursor + main.length - fill, step.main, SectionMarkerKind::SecondaryStart);
            mark(cursor + main.length, step.main, SectionMarkerKind::SecondaryEnd);
        }

        if (!step.sub.IsNull()) {
            const PhraseRecord& sub = step.sub.GetPhrase();
            const float fillCut = hasFill ? fill : 0.0f;
            // Ends at the sub phrase's own postMargin or where the fill begins, whichever comes
            // first; a result of zero or less places no sound, though the markers are still set.
            const float subLength =
                std::min(sub.length - sub.preMargin + sub.postMargin, sub.length - sub.preMargin - fillCut);
            if (subLength > 0.0f)
                place(cursor + sub.preMargin, step.sub, sub.start + sub.preMargin, subLength, WaveFilter::LowCut);
            place(cursor, {}, 0.0f, main.length, WaveFilter::NoSource);
            mark(cursor, step.sub, SectionMarkerKind::SecondaryStart);
            mark(cursor + sub.length - fillCut, step.sub, SectionMarkerKind::SecondaryEnd);
        }

        if (hasFill) {
            const PhraseRecord& filler = step.fill.GetPhrase();
            const float fillPosition = cursor + main.length - fill;
            // Takes the end of the filler phrase: with start 32, length 16 and a fill of 4 beats
            // it reads from beat 44.
            const float fillSource = filler.start + filler.length - fill;
            const float fillFull = std::max(0.0f, fill + filler.postMargin);
            // The fill plays in full up to the next phrase's pickup, and what its postMargin
            // leaves after that gets the low cut.
            const float fillBody = std::max(0.0f, fill + nextPre);
            if (fillBody > 0.0f)
                place(fillPosition, step.fill, fillSource, fillBody, WaveFilter::Body);
            if (const float tail = fillFull - fillBody; tail > 0.0f)
                place(fillPosition + fillBody, step.fill, fillSource + fillBody, tail, WaveFilter::LowCut);
            mark(fillPosition, step.fill, SectionMarkerKind::FillStart);
            mark(fillPosition + fill, step.fill, SectionMarkerKind::FillEnd);
        }
        cursor += main.length;
    }
    m_chartSections = DeriveChartSections(std::move(markers));
}

void TrackGeneratorVer3::CueRouteVer3() {
    m_chartCues.clear();
    const float fill = m_fillBeats;
    float cursor = kInitialPosition;
    // Starts as a null reference, since no phrase comes before the first.
    PhraseRef previous;
    std::int32_t lastFillSource = 0;
    for (std::size_t i = 0; i < m_route.size(); ++i) {
        const RouteStep& step = m_route[i];
        const PhraseRecord& main = step.main.GetPhrase();
        const auto wave = static_cast<std::uint32_t>(main.wave);
        const ChartCueType mainType = ChartCueType::Main;
        // A cue is needed when the phrase does not follow directly on the last one, or when the
        // last fill came from this same source. Otherwise the running chart simply goes on.
        if (step.main != m_pool.GetNextPhrase(previous) || lastFillSource == step.main.sourceIndex) {
            lastFillSource = 0;
            const std::string& name = step.main.GetSource().name;
            if (i == 0)
                m_chartCues.push_back(
                    {0.0f, mainType, name, wave, std::max(0.0f, main.start - kInitialPosition), 1.0f, 1});
            else
                m_chartCues.push_back({cursor, mainType, name, wave, main.start, 1.0f, 1});
        }
        if (!step.fill.IsNull()) {
            const PhraseRecord& filler = step.fill.GetPhrase();
            m_chartCues.push_back({cursor + main.length - fill, ChartCueType::Fill, step.fill.GetSource().name,
                                   static_cast<std::uint32_t>(filler.wave), filler.start + filler.length - fill, 1.0f,
                                   1});
            // Remembered beyond this step, until a new main cue resets it or another fill replaces
            // it.
            lastFillSource = step.fill.sourceIndex;
        }
        previous = step.main;
        cursor += main.length;
    }
    // The cursor now stands after the last phrase; for an empty route the end cue falls on the
    // initial beat.
    m_chartCues.push_back({cursor, ChartCueType::End, "", 0, 0.0f, 0.0f, 0});
}

}  // namespace AutoDj::TrackGenerator
