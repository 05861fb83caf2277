#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/track/position_provider.h"
#include "generator/waveinfo/phrase_records.h"

// What the track generators work on and hand out. Every position is in beats; only a tempo map turns it into
// seconds. Indices into a phrase pool are 1-based, and 0 designates nothing.

namespace AutoDj::Utility {

/// A list in placement order.
template <class T>
using Collection = std::vector<T>;

}  // namespace AutoDj::Utility

namespace AutoDj::TrackGenerator {

/// One source as a generator receives it.
struct SourceMusic {
    std::string name;  ///< The key of the source's loaded waves and charts.
    std::map<std::string, PhraseRecord> phrases;
    float bpm = 0.0f;  ///< Base tempo.
    std::vector<TempoRecord> tempos;
};

class PhrasePool;

/// One phrase of a pool; {null, 0, 0} is none. Valid while its generator lives.
struct PhraseRef {
    const PhrasePool* pool = nullptr;
    std::int32_t sourceIndex = 0;
    std::int32_t phraseIndex = 0;

    bool IsNull() const { return pool == nullptr; }
    /// Of a reference that is not null.
    const PhraseRecord& GetPhrase() const;
    const SourceMusic& GetSource() const;
    const TempoPoints& GetTempoMap() const;

    bool operator==(const PhraseRef&) const = default;
};

enum class RouteStepFlags : std::uint32_t { None = 0, LeadIn = 1 };

/// One step of a route: the phrase that plays, one laid under it, and a fill for its end.
struct RouteStep {
    PhraseRef main;
    PhraseRef sub;
    PhraseRef fill;           ///< When set, the main phrase ends early to make room for it.
    std::uint32_t flags = 0;  ///< RouteStepFlags::LeadIn when the search attached `sub` as a lead-in.

    bool operator==(const RouteStep&) const = default;
};

using Route = std::vector<RouteStep>;

/// How the renderer treats a piece of audio.
enum class WaveFilter : std::int32_t {
    Body = 0,
    LowCut = 1,    ///< Sounds under the main line: a phrase's tail or a sub phrase.
    NoSource = 2,  ///< Skipped.
};

/// A pair of values at the start and at the end of a piece.
struct Ramp {
    float first = 0.0f;
    float second = 0.0f;

    bool operator==(const Ramp&) const = default;
};

/// One piece of audio of the generated track: `length` beats of part `partIndex` of source `waveName` read from
/// `sourcePosition`, placed at `position`.
struct WaveEvent {
    float position = 0.0f;
    std::string waveName;  ///< Empty for a piece without a source.
    std::int32_t partIndex = 0;
    float sourcePosition = 0.0f;
    float length = 0.0f;
    Ramp speed{1.0f, 1.0f};
    Ramp pitch{0.0f, 0.0f};  ///< Semitones.
    Ramp gain{1.0f, 1.0f};
    WaveFilter filter = WaveFilter::Body;

    bool operator==(const WaveEvent&) const = default;
};

enum class ChartCueType : std::uint32_t {
    Main = 0,
    Fill = 1,
    Cut = 2,  ///< No source chart from here.
    End = 3,
};

/// From `position` on, the chart shows the notes of one source chart, or none.
struct ChartCue {
    float position = 0.0f;
    ChartCueType type = ChartCueType::Main;
    std::string sourceName;  ///< Empty for cuts and the end.
    std::uint32_t partIndex = 0;
    float sourcePosition = 0.0f;  ///< The source beat that plays at `position`.
    float rate = 1.0f;            ///< Track tempo over source tempo.
    std::uint8_t first = 0;       ///< 1 on a phrase's first cue; later tempo segments of it carry 0.

    bool operator==(const ChartCue&) const = default;
};

enum class SectionMarkerKind : std::int32_t {
    MainStart = 0,
    SecondaryStart = 1,
    FillStart = 2,
    MainEnd = 3,
    SecondaryEnd = 4,
    FillEnd = 5,
};

/// The start or end of one span that the assembly placed.
struct SectionMarker {
    std::int32_t position = 0;  ///< Whole beats.
    std::string sourceName;
    SectionMarkerKind kind = SectionMarkerKind::MainStart;
};

enum class ChartSectionState : std::int32_t { Main = 0, Secondary = 1, Fill = 2, Silent = 3 };

/// A change of what plays of one source.
struct ChartSection {
    float position = 0.0f;  ///< A whole beat.
    std::string sourceName;
    ChartSectionState state = ChartSectionState::Silent;

    bool operator==(const ChartSection&) const = default;
};

enum class PhraseChainCategory : std::int32_t { Start = 0, Ending = 1, Main = 2, Other = 3 };

/// A run of phrases of one source that the battle offers as a card.
struct PhraseChain {
    const PhrasePool* pool = nullptr;
    std::int32_t sourceIndex = 0;
    PhraseChainCategory category = PhraseChainCategory::Other;
    std::int32_t firstPhraseIndex = 0;
    std::int32_t count = 0;

    bool operator==(const PhraseChain&) const = default;
};

using PhraseRefs = std::vector<PhraseRef>;

/// The phrases of every source given to a generator, in the order given, each source's phrases in name order.
/// Nothing is ever removed, so references into it stay valid.
class PhrasePool {
public:
    /// Each source as given but for its phrases, which are in `phrases` alone: every attempt of a generation loads
    /// a pool of its own, and a second copy of every phrase would double the work.
    std::vector<SourceMusic> sources;
    std::vector<TempoPoints> tempoMaps;  ///< One per source; empty for a generator without tempo maps.
    std::vector<PhraseRecord> phrases;
    PhraseRefs phraseRefs;

    /// Appends sources with their phrases, and with their tempo maps when `withTempoMaps`.
    void Load(const std::vector<SourceMusic>& musics, bool withTempoMaps);

    /// The phrases of the same source named by the reference's link.
    PhraseRefs FindNextPhrases(const PhraseRef& ref) const;
    PhraseRefs FindPreviousPhrases(const PhraseRef& ref) const;
    /// The first of them; null when there is none or `ref` is null.
    PhraseRef GetNextPhrase(const PhraseRef& ref) const;
    PhraseRef GetPreviousPhrase(const PhraseRef& ref) const;

private:
    /// Of each loaded phrase, by its index less one: the index of the first phrase that each link names, 0 for none.
    struct Links {
        std::int32_t sourceIndex = 0;
        std::int32_t next = 0;
        std::int32_t previous = 0;
    };

    void LinkSource(std::int32_t sourceIndex, std::size_t firstPhrase);
    /// Through the table for a phrase that Load added, else by a search of the phrases.
    PhraseRef FollowLink(const PhraseRef& ref, std::int32_t Links::*link, const std::string& name) const;

    std::vector<Links> m_links;
};

PhraseRefs FilterByAttribute(const PhraseRefs& refs, PhraseAttribute bit);
PhraseRefs FindPhraseRefs(const PhraseRefs& refs, std::string_view sourceName, std::string_view phraseName);
/// By source index, then phrase index.
void SortPhraseRefs(PhraseRefs& refs);
/// Of a sorted list: keeps the first of each run of equal references.
void UniquePhraseRefs(PhraseRefs& refs);
void RemovePhraseRef(PhraseRefs& refs, const PhraseRef& ref);

/// The sections of the markers: every source starts silent at beat 0, and overlapping spans nest, a main body
/// outranking a fill and a fill a secondary span.
std::vector<ChartSection> DeriveChartSections(std::vector<SectionMarker> markers);

}  // namespace AutoDj::TrackGenerator
