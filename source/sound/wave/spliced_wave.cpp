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
    from = std::min({from, tailSamples.size(), head->GetDataSize() / sizeof(std::int16_t)});
    if (const auto* spliced = dynamic_cast<const SplicedWave*>(head.get())) {
        for (const Stretch& stretch : spliced->m_stretches)
            wave->Lend(stretch, from);
    } else if (!head->GetSamples().empty()) {
        wave->Lend({0, head->GetSamples().first(from), head, from}, from);
    } else if (from > 0) {
        auto copy = std::make_shared<std::vector<std::int16_t>>(from);
        ReadSamples(*head, 0, *copy);
        wave->m_stretches.push_back({0, *copy, copy, from});
    }
    if (from < tailSamples.size())
        wave->m_stretches.push_back({from, tailSamples.subspan(from), tail, tailSamples.size() - from});
    return wave;
}

void SplicedWave::Lend(const Stretch& stretch, std::size_t end) {
    if (stretch.first >= end)
        return;
    const std::span<const std::int16_t> samples =
        stretch.samples.first(std::min(stretch.samples.size(), end - stretch.first));
    if (samples.size() * kLeastSharedPart >= stretch.ownerSamples) {
        m_stretches.push_back({stretch.first, samples, stretch.owner, stretch.ownerSamples});
        return;
    }
    auto copy = std::make_shared<const std::vector<std::int16_t>>(samples.begin(), samples.end());
    m_stretches.push_back({stretch.first, *copy, copy, samples.size()});
}

std::span<const std::int16_t> SplicedWave::GetSampleRun(std::size_t first) const {
    const auto after = std::ranges::upper_bound(m_stretches, first, {}, &Stretch::first);
    if (first >= m_sampleCount || after == m_stretches.begin())
        return {};
    const Stretch& stretch = *std::prev(after);
    const std::size_t offset = first - stretch.first;
    return offset < stretch.samples.size() ? stretch.samples.subspan(offset) : std::span<const std::int16_t>{};
}

std::size_t SplicedWave::GetHeldSampleCount() const {
    std::set<const void*> owners;
    std::size_t held = 0;
    for (const Stretch& stretch : m_stretches)
        if (owners.insert(stretch.owner.get()).second)
            held += stretch.ownerSamples;
    return held;
}

}  // namespace QZSoundLib2017
