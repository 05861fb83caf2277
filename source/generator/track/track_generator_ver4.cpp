/*
 * Reads the generator's options, writes them back, gives the track's start tempo and end time, and
 * decides which phrase pairs may not join. The constructor sets the option members, and both
 * WriteOptions and GetStartBpm depend on them. The tempo and time queries go through the position
 * provider and have fallbacks for when there is none. The transition test measures phrases in
 * quarter notes over their source's tempo map and keeps the results in a table that grows on
 * demand, so repeated questions cost a look-up.
 */
#include "generator/track/track_generator_ver4.h"

#include <algorithm>
#include <cmath>

#include "chart/reader/chart_check.h"
#include "platform/math/numbers.h"

namespace AutoDj::TrackGenerator {
namespace {

constexpr std::string_view kFixedBpmKey = "fixedBpm";
constexpr std::string_view kExclusiveMainPhraseKey = "exclusiveMainPhrase";
constexpr std::string_view kEnableCutPostMarginKey = "enableCutPostMargin";

constexpr float kUnsetTrackBpm = 180.0f;
constexpr float kDefaultBpm = 120.0f;
constexpr float kQuarterDenominator = 4.0f;

/// A tempo that a chart may hold; 180 otherwise. The parameters come from the service, and a tempo far below or
/// above those would make a track whose beat never moves or whose end is never reached.
float ReadFixedBpm(const JsonValue& value) {
    // A value that is neither Int nor Double leaves 0 here and goes through the same range test as
    // a number.
    double bpm = 0.0;
    if (value.GetType() == JsonType::Double)
        bpm = value.AsDouble();
    else if (value.GetType() == JsonType::Int)
        bpm = static_cast<double>(value.AsInt());
    // The range test runs on the narrowed value, the one that is stored. A NaN fails both
    // comparisons and so ends as 180.
    const auto single = static_cast<float>(bpm);
    return single >= NYLTYPES::kMinTempo && single <= NYLTYPES::kMaxTempo ? single : kUnsetTrackBpm;
}

}  // namespace

TrackGeneratorVer4::TrackGeneratorVer4(std::string_view params, std::int32_t handmade)
    : RouteGenerator(params, handmade, true) {
    if (params.empty())
        return;
    const JsonValue& options = m_paramValues;
    if (const JsonValue& fixed = options.Get(kFixedBpmKey); fixed.IsDefined()) {
        // The key's presence alone fixes the tempo: an unusable value still turns the option on,
        // at 180.
        m_hasFixedBpm = true;
        m_fixedBpm = ReadFixedBpm(fixed);
    }
    if (const JsonValue& exclusive = options.Get(kExclusiveMainPhraseKey); exclusive.IsDefined())
        m_exclusiveMainPhrase = exclusive.AsBool(false);
    if (const JsonValue& cut = options.Get(kEnableCutPostMarginKey); cut.IsDefined())
        m_enableCutPostMargin = cut.AsBool(false);
}

float TrackGeneratorVer4::GetStartBpm() const {
    // Without a provider there are no tempo points to ask, so the answer comes from the options
    // alone.
    if (!m_positionProvider)
        return m_hasFixedBpm ? m_fixedBpm : kUnsetTrackBpm;
    float bpm = kDefaultBpm;
    // The last point at or before beat 0 wins. Points at beats -4, 0 and 8 with 150, 160 and 170
    // give 160; if all lie after 0, the default of 120 stays.
    for (const TempoPoint& point : m_positionProvider->GetPoints())
        if (point.beat <= 0.0f)
            bpm = point.bpm;
    return bpm;
}

float TrackGeneratorVer4::GetEndSeconds() const {
    return m_positionProvider ? m_positionProvider->BeatToSeconds(GetEndBeat()) : 0.0f;
}

// Only options that are set get written, since a missing key leaves the member at its default when
// the parameters are read again.
void TrackGeneratorVer4::WriteOptions(JsonValue::Object& params, bool) const {
    if (m_enableCutPostMargin)
        params.insert_or_assign(std::string(kEnableCutPostMarginKey), JsonValue(true));
    if (m_exclusiveMainPhrase)
        params.insert_or_assign(std::string(kExclusiveMainPhraseKey), JsonValue(true));
    if (m_hasFixedBpm)
        params.insert_or_assign(std::string(kFixedBpmKey), JsonValue(static_cast<double>(m_fixedBpm)));
}

// Sums the tempo slices, each scaled by its own denominator. A phrase of 8 beats in quarters and 4
// in eighths gives 8 * 4 / 4 + 4 * 4 / 8 = 10. An empty slice gives 0.
float TrackGeneratorVer4::GetQuarterLength(const PhraseRef& ref) const {
    const PhraseRecord& phrase = ref.GetPhrase();
    const float end = phrase.start + phrase.length;
    const TempoPoints slice = TrackPositionProvider::Slice(ref.GetTempoMap(), phrase.start, end);
    float quarters = 0.0f;
    for (std::size_t i = 0; i < slice.size(); ++i) {
        const float until = i + 1 < slice.size() ? slice[i + 1].beat : end;
        quarters += (until - slice[i].beat) * kQuarterDenominator / static_cast<float>(slice[i].denominator);
    }
    return quarters;
}

// Needs a reference that is not null, as index 0 has no slot. The result points into the table and
// holds only until a call that grows it.
const TrackGeneratorVer4::PhraseMeter& TrackGeneratorVer4::MeterOf(const PhraseRef& ref) const {
    const auto index = static_cast<std::size_t>(ref.phraseIndex - 1);
    // Growing to the whole pool at once means later phrases of that pool need no further resize.
    if (index >= m_meters.size())
        m_meters.resize(std::max(index + 1, m_pool.phrases.size()));
    PhraseMeter& meter = m_meters[index];
    if (meter.sourceIndex != ref.sourceIndex) {
        const PhraseRecord& phrase = ref.GetPhrase();
        meter = {ref.sourceIndex, GetQuarterLength(ref),
                 TrackPositionProvider::HasTempoChange(ref.GetTempoMap(), phrase.start, phrase.start + phrase.length)};
    }
    return meter;
}

bool TrackGeneratorVer4::LengthsForbidTransition(const PhraseRef& from, const PhraseRef& to) const {
    // Copies: the second look-up may grow the table.
    const PhraseMeter a = MeterOf(from);
    const PhraseMeter b = MeterOf(to);
    // Quarters, not beats, are compared: 8 beats of eighths match 4 beats of quarters. Even at
    // equal length, a tempo change inside either phrase forbids the join.
    if (!FloatNearlyEqual(a.quarters, b.quarters))
        return true;
    return a.changesTempo || b.changesTempo;
}

}  // namespace AutoDj::TrackGenerator
