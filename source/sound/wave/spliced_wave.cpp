/*
 * Builds a wave as an ordered list of stretches that point into memory kept alive by shared
 * owners. Splice and ForgetHead make an empty wave of the final length and fill it from front to
 * back; Take picks the source for a range, and Lend clips each stretch to it and shares or copies
 * it. Appending in ascending order is essential, since GetSampleRun finds a stretch by binary
 * search.
 */
#include "sound/wave/spliced_wave.h"

#include <algorithm>
#include <set>

namespace QZSoundLib2017 {
namespace {

/// A lent stretch that reads less than this share of what it keeps alive is copied.
constexpr std::size_t kLeastSharedPart = 2;

}  // namespace

std::shared_ptr<SplicedWave> SplicedWave::Splice(const WavePtr& head, std::size_t from, const WavePtr& tail) {
    const std::span<const std::int16_t> tailSamples = tail->GetSamples();
    std::shared_ptr<SplicedWave> wave(new SplicedWave(tail->GetFormat(), tailSamples.size()));
    from = std::min(from, tailSamples.size());
    // The cut may not lie past the head's end, or a gap would open before the tail. With no head
    // it is rounded down to a whole frame: 7 becomes 6 in stereo.
    if (head)
        from = std::min(from, head->GetDataSize() / sizeof(std::int16_t));
    else
        from = wave->WholeFrames(from);
    wave->Take(head, 0, from);
    // The tail is counted only from the cut on, as nothing before it is read. A cut at the very
    // end adds no stretch, so the tail is not kept alive.
    if (from < tailSamples.size())
        wave->m_stretches.push_back({from, tailSamples.subspan(from), tail, tailSamples.size() - from});
    return wave;
}

std::shared_ptr<SplicedWave> SplicedWave::ForgetHead(const WavePtr& wave, std::size_t from) {
    const std::size_t samples = wave->GetDataSize() / sizeof(std::int16_t);
    std::shared_ptr<SplicedWave> forgetting(new SplicedWave(wave->GetFormat(), samples));
    from = forgetting->WholeFrames(std::min(from, samples));
    forgetting->Take(nullptr, 0, from);
    forgetting->Take(wave, from, samples);
    return forgetting;
}

std::size_t SplicedWave::WholeFrames(std::size_t samples) const {
    // At least 1, so that a format with no channels does not divide by zero.
    const std::size_t channels = std::max<std::size_t>(m_format.channels, 1);
    return samples / channels * channels;
}

void SplicedWave::Take(const WavePtr& head, std::size_t begin, std::size_t end) {
    if (begin >= end)
        return;
    if (!head) {
        Lend({.first = begin, .silence = end - begin}, begin, end);
    } else if (const auto* spliced = dynamic_cast<const SplicedWave*>(head.get())) {
        // Both waves count from sample 0, so positions carry over unchanged. The new stretches
        // hold the original owners, not `spliced`, which may then be freed.
        for (const Stretch& stretch : spliced->m_stretches)
            Lend(stretch, begin, end);
    } else if (const std::span<const std::int16_t> samples = head->GetSamples(); !samples.empty()) {
        // Counted as far as it is read: a track's first render, which the next reads up to where that one begins.
        Lend({0, samples, head, std::min(end, samples.size())}, begin, end);
    } else {
        auto copy = std::make_shared<std::vector<std::int16_t>>(end - begin);
        ReadSamples(*head, begin, *copy);
        m_stretches.push_back({begin, *copy, copy, copy->size()});
    }
}

void SplicedWave::Lend(const Stretch& stretch, std::size_t begin, std::size_t end) {
    const std::size_t first = std::max(stretch.first, begin);
    const std::size_t last = std::min(stretch.first + stretch.Size(), end);
    if (first >= last)
        return;
    if (!stretch.owner) {
        // Silence next to silence is one stretch.
        if (!m_stretches.empty() && !m_stretches.back().owner)
            m_stretches.back().silence += last - first;
        else
            m_stretches.push_back({.first = first, .silence = last - first});
        return;
    }
    const std::span<const std::int16_t> samples = stretch.samples.subspan(first - stretch.first, last - first);
    // Of 1000 owner samples, a stretch of 500 is shared, as 500 * 2 reaches 1000; one of 499 is
    // copied, and the copy counts as an owner of 499.
    if (samples.size() * kLeastSharedPart >= stretch.ownerSamples) {
        m_stretches.push_back({first, samples, stretch.owner, stretch.ownerSamples});
        return;
    }
    auto copy = std::make_shared<const std::vector<std::int16_t>>(samples.begin(), samples.end());
    m_stretches.push_back({first, *copy, copy, samples.size()});
}

std::span<const std::int16_t> SplicedWave::GetSampleRun(std::size_t first) const {
    // Finds the first stretch that begins after `first`; the one before it is the candidate. With
    // stretches at 0, 100 and 300, sample 150 lies at offset 50 of the second.
    const auto after = std::ranges::upper_bound(m_stretches, first, {}, &Stretch::first);
    if (first >= m_sampleCount || after == m_stretches.begin())
        return {};
    const Stretch& stretch = *std::prev(after);
    const std::size_t offset = first - stretch.first;
    if (offset >= stretch.Size())
        return {};
    // A long silence comes in several runs, because GetSilenceRun limits the length of each.
    return stretch.owner ? stretch.samples.subspan(offset) : GetSilenceRun(stretch.silence - offset);
}

std::size_t SplicedWave::GetHeldSampleCount() const {
    std::set<const void*> owners;
    std::size_t held = 0;
    // An owner that several stretches share counts once, with the figure of its first stretch.
    for (const Stretch& stretch : m_stretches)
        if (stretch.owner && owners.insert(stretch.owner.get()).second)
            held += stretch.ownerSamples;
    return held;
}

}  // namespace QZSoundLib2017
