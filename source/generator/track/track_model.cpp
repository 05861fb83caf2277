/*
 * Keeps the phrases of all sources in flat lists, resolves the links between them, and turns span
 * markers into a list of what plays of each source. Load fills the lists and then the link table,
 * source by source. A PhraseRef holds only the pool's address and two 1-based indices and looks
 * its data up on each call, so the pool must stay at one address while references to it exist. The
 * section code is separate from the pool: it sorts markers, runs one counter per source and
 * records each change of the counter's class.
 */
#include "generator/track/track_model.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace AutoDj::TrackGenerator {
namespace {

/// What each marker kind adds to its source's counter; the counter's size tells what plays of the source.
constexpr std::array<std::int32_t, 6> kMarkerWeights = {10000, 1, 100, -10000, -1, -100};
// The weights stack in bands, so one number holds all open spans as long as fewer than 100
// secondary and fewer than 100 fill spans of a source overlap. A fill over two secondary spans
// counts 102 and reads as a fill.
constexpr std::int32_t kMainWeight = 10000;
constexpr std::int32_t kFillWeight = 100;
constexpr std::int32_t kSecondaryWeight = 1;

// The tests must run from the largest weight down, as a counter of 10001 passes all three. Zero
// and negative counters are silent.
ChartSectionState ClassOf(std::int32_t counter) {
    if (counter >= kMainWeight)
        return ChartSectionState::Main;
    if (counter >= kFillWeight)
        return ChartSectionState::Fill;
    if (counter >= kSecondaryWeight)
        return ChartSectionState::Secondary;
    return ChartSectionState::Silent;
}

std::int32_t WeightOf(std::int32_t kind) {
    return kind >= 0 && static_cast<std::size_t>(kind) < kMarkerWeights.size()
               ? kMarkerWeights[static_cast<std::size_t>(kind)]
               : 0;
}

// An index of 0 wraps to the largest size_t, which the bounds tests in GetTempoMap and FollowLink
// reject. GetPhrase and GetSource make no such test.
std::size_t Index(std::int32_t oneBased) {
    return static_cast<std::size_t>(oneBased - 1);
}

/// What std::stable_sort gives, without the list of its own that it takes: a track's markers and a search's
/// required phrases are few, the markers nearly in order already, and are moved one by one into place.
constexpr std::size_t kFewToSort = 256;

template <class T, class Less>
void SortStably(std::vector<T>& items, Less less) {
    if (items.size() > kFewToSort) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Items already in order cost one comparison and no move. The strict test also leaves
        // equal items where they are, which keeps the sort stable.
        if (!less(items[i], items[i - 1]))
            continue;
        T item = std::move(items[i]);
        std::size_t at = i;
        // Larger items shift right into the gap until the item fits: in 1, 3, 2 the 3 moves and
        // the 2 takes its place.
        for (; at > 0 && less(item, items[at - 1]); --at)
            items[at] = std::move(items[at - 1]);
        items[at] = std::move(item);
    }
}

}  // namespace

// The result refers into the pool's vector, which a later Load may reallocate. Keep the PhraseRef
// across a Load, not the record.
const PhraseRecord& PhraseRef::GetPhrase() const {
    return pool->phrases[Index(phraseIndex)];
}

const SourceMusic& PhraseRef::GetSource() const {
    return pool->sources[Index(sourceIndex)];
}

// A pool loaded without tempo maps yields the shared empty list, which is static so that the
// returned reference outlives the call.
const TempoPoints& PhraseRef::GetTempoMap() const {
    static const TempoPoints kNone;
    const std::size_t index = Index(sourceIndex);
    return index < pool->tempoMaps.size() ? pool->tempoMaps[index] : kNone;
}

void PhrasePool::Load(const std::vector<SourceMusic>& musics, bool withTempoMaps) {
    // A generator loads its pool once: room for all of it at once spares the copies of growing lists.
    if (phrases.empty()) {
        std::size_t count = 0;
        for (const SourceMusic& music : musics)
            count += music.phrases.size();
        sources.reserve(musics.size());
        tempoMaps.reserve(withTempoMaps ? musics.size() : 0);
        phrases.reserve(count);
        phraseRefs.reserve(count);
        m_links.reserve(count);
    }
    for (const SourceMusic& music : musics) {
        sources.push_back({.name = music.name, .bpm = music.bpm, .tempos = music.tempos});
        // This list runs parallel to `sources`, so every Load of one pool has to pass the same
        // flag, or the maps would belong to the wrong sources.
        if (withTempoMaps)
            tempoMaps.push_back(TrackPositionProvider::Build(music.tempos));
        // Taken after the push, the size is the new source's 1-based index; the phrase index below
        // works the same way.
        const auto sourceIndex = static_cast<std::int32_t>(sources.size());
        const std::size_t firstPhrase = phrases.size();
        for (const auto& [name, phrase] : music.phrases) {
            phrases.push_back(phrase);
            phraseRefs.push_back({this, sourceIndex, static_cast<std::int32_t>(phrases.size())});
        }
        // Links are resolved once all of the source's phrases are in, because a phrase may link to
        // one that comes later.
        LinkSource(sourceIndex, firstPhrase);
    }
}

void PhrasePool::LinkSource(std::int32_t sourceIndex, std::size_t firstPhrase) {
    // The source's phrases by name, the first of equal names ahead: a link names the first phrase that has its name.
    std::vector<std::pair<std::string_view, std::int32_t>> byName;
    // The views point at names inside `phrases`, which must not grow while this list is in use.
    byName.reserve(phrases.size() - firstPhrase);
    for (std::size_t i = firstPhrase; i < phrases.size(); ++i)
        byName.emplace_back(phrases[i].name, static_cast<std::int32_t>(i + 1));
    // A source's phrases come in the order of their names, which they normally are.
    const auto byText = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The phrases arrive by map key, and a record's own name may differ from its key, hence the
    // check. A stable sort keeps the lowest index first among equal names.
    if (!std::is_sorted(byName.begin(), byName.end(), byText))
        std::stable_sort(byName.begin(), byName.end(), byText);
    const auto find = [&byName](const std::string& name) {
        const auto found = std::lower_bound(byName.begin(), byName.end(), std::string_view(name),
                                            [](const auto& entry, std::string_view key) { return entry.first < key; });
        return found != byName.end() && found->first == name ? found->second : 0;
    };
    // Pads the table if phrases were added by other means than Load, so that entries stay aligned
    // with phrase indices. Padded entries have source 0, match no loaded reference and send
    // FollowLink to the search.
    m_links.resize(firstPhrase);
    for (std::size_t i = firstPhrase; i < phrases.size(); ++i)
        m_links.push_back({sourceIndex, find(phrases[i].linkNext), find(phrases[i].linkPrevious)});
}

namespace {

// Walks the whole pool and returns every match in pool order, where the link table keeps only the
// first.
PhraseRefs FindLinked(const PhrasePool& pool, const PhraseRef& ref, const std::string& link) {
    PhraseRefs found;
    for (const PhraseRef& candidate : pool.phraseRefs)
        if (candidate.pool && candidate.sourceIndex == ref.sourceIndex && candidate.GetPhrase().name == link)
            found.push_back(candidate);
    return found;
}

PhraseRef FirstOf(const PhraseRefs& refs) {
    return refs.empty() ? PhraseRef{} : refs.front();
}

}  // namespace

PhraseRefs PhrasePool::FindNextPhrases(const PhraseRef& ref) const {
    return FindLinked(*this, ref, ref.GetPhrase().linkNext);
}

PhraseRefs PhrasePool::FindPreviousPhrases(const PhraseRef& ref) const {
    return FindLinked(*this, ref, ref.GetPhrase().linkPrevious);
}

// `link` and `name` must describe the same direction, as either may be the one used.
PhraseRef PhrasePool::FollowLink(const PhraseRef& ref, std::int32_t Links::*link, const std::string& name) const {
    const std::size_t index = Index(ref.phraseIndex);
    if (ref.phraseIndex > 0 && index < m_links.size() && m_links[index].sourceIndex == ref.sourceIndex) {
        // A 0 in a matching entry is a final answer: the link names no phrase, and no search
        // follows.
        const std::int32_t linked = m_links[index].*link;
        return linked != 0 ? PhraseRef{this, ref.sourceIndex, linked} : PhraseRef{};
    }
    return FirstOf(FindLinked(*this, ref, name));
}

PhraseRef PhrasePool::GetNextPhrase(const PhraseRef& ref) const {
    // The null test comes first because GetPhrase reads through the pool pointer.
    return ref.IsNull() ? PhraseRef{} : FollowLink(ref, &Links::next, ref.GetPhrase().linkNext);
}

PhraseRef PhrasePool::GetPreviousPhrase(const PhraseRef& ref) const {
    return ref.IsNull() ? PhraseRef{} : FollowLink(ref, &Links::previous, ref.GetPhrase().linkPrevious);
}

PhraseRefs FilterByAttribute(const PhraseRefs& refs, PhraseAttribute bit) {
    PhraseRefs found;
    std::copy_if(refs.begin(), refs.end(), std::back_inserter(found),
                 [bit](const PhraseRef& ref) { return ref.GetPhrase().Has(bit); });
    return found;
}

PhraseRefs FindPhraseRefs(const PhraseRefs& refs, std::string_view sourceName, std::string_view phraseName) {
    PhraseRefs found;
    std::copy_if(refs.begin(), refs.end(), std::back_inserter(found), [&](const PhraseRef& ref) {
        return ref.GetSource().name == sourceName && ref.GetPhrase().name == phraseName;
    });
    return found;
}

void SortPhraseRefs(PhraseRefs& refs) {
    SortStably(refs, [](const PhraseRef& a, const PhraseRef& b) {
        return a.sourceIndex != b.sourceIndex ? a.sourceIndex < b.sourceIndex : a.phraseIndex < b.phraseIndex;
    });
}

void UniquePhraseRefs(PhraseRefs& refs) {
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
}

// Removes every equal entry, not just the first.
void RemovePhraseRef(PhraseRefs& refs, const PhraseRef& ref) {
    std::erase(refs, ref);
}

std::vector<ChartSection> DeriveChartSections(std::vector<SectionMarker> markers) {
    // On one beat, starts sort ahead of ends. When one main span of a source ends at 32 and the
    // next begins there, its counter goes 10000, 20000, 10000 and no silent gap is reported.
    SortStably(markers, [](const SectionMarker& a, const SectionMarker& b) {
        return a.position != b.position ? a.position < b.position : a.kind < b.kind;
    });
    // Each source's counter, in the order of its first marker; each marker's counter is looked up once.
    std::vector<ChartSection> initial;
    std::vector<std::int32_t> counters;
    std::vector<std::size_t> counterOf;
    counterOf.reserve(markers.size());
    for (const SectionMarker& marker : markers) {
        const auto found = std::find_if(initial.begin(), initial.end(), [&](const ChartSection& section) {
            return section.sourceName == marker.sourceName;
        });
        // Computed before the push, which may invalidate `found`. For a new source this is already
        // the index that its entry is about to get.
        const auto counter = static_cast<std::size_t>(found - initial.begin());
        if (found == initial.end()) {
            initial.push_back({0.0f, marker.sourceName, ChartSectionState::Silent});
            counters.push_back(0);
        }
        counterOf.push_back(counter);
    }

    std::vector<ChartSection> changes;
    // With a main span over 0 to 32 and a fill over 28 to 36, the counter runs 10000, 10100, 100,
    // 0. That yields Main at 0, nothing at 28, Fill at 32 and Silent at 36.
    for (std::size_t i = 0; i < markers.size(); ++i) {
        std::int32_t& counter = counters[counterOf[i]];
        const ChartSectionState before = ClassOf(counter);
        counter += WeightOf(static_cast<std::int32_t>(markers[i].kind));
        const ChartSectionState after = ClassOf(counter);
        if (after != before)
            changes.push_back({static_cast<float>(markers[i].position), markers[i].sourceName, after});
    }
    // The initial silence of every source stays in front, so that a song that starts at beat 0 is not taken for
    // one that stops there.
    SortStably(changes, [](const ChartSection& a, const ChartSection& b) {
        if (a.position < b.position)
            return true;
        if (b.position < a.position)
            return false;
        // On one beat the lower state goes first, so a source that becomes Main is listed ahead of
        // another that falls Silent.
        return a.state < b.state;
    });
    initial.insert(initial.end(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
    return initial;
}

}  // namespace AutoDj::TrackGenerator
