/*
 * Bridges requests of any length and the fixed blocks of the kit. Process first hands out what the
 * last block left over, then loops: while the kit wants input, PutBlock pulls samples and splits
 * them by channel; otherwise TakeBlock fetches a block and interleaves it for HandOutLeftover.
 * Both directions use the same buffers, so new input may go in only once m_leftover is empty,
 * which the loop ensures. Settings wait under the mutex until the next pass.
 */
#include "sound/wave/phase_gear_driver.h"

#include <algorithm>

namespace QZSoundLib2017 {
namespace {

constexpr std::size_t kBlockFrames = audio::PitchKit::kBlockFrames;

}  // namespace

PhaseGearDriverImpl::PhaseGearDriverImpl(int sampleRate, int channels)
    : m_kit(audio::PitchKit::Create(sampleRate, channels)) {
    if (!m_kit)
        return;
    m_interleaved.resize(kBlockFrames * channels);
    m_planar.resize(kBlockFrames * channels);
    // Channel c begins at c * kBlockFrames. The pointers stay valid because m_planar is not
    // resized after this.
    for (int channel = 0; channel < channels; ++channel)
        m_planes.push_back(&m_planar[channel * kBlockFrames]);
}

void PhaseGearDriverImpl::SetSection1(bool on, float pitchRatio, float speed) {
    const std::scoped_lock lock(m_settingsMutex);
    // The whole section is replaced, so steadyPitch, which has its own setter, must be carried
    // over.
    m_settings.section1 = {on, pitchRatio, speed, m_settings.section1.steadyPitch};
}

void PhaseGearDriverImpl::SetSteadyPitch(bool steady) {
    const std::scoped_lock lock(m_settingsMutex);
    m_settings.section1.steadyPitch = steady;
}

void PhaseGearDriverImpl::SetSection2(bool on, float first, float second) {
    const std::scoped_lock lock(m_settingsMutex);
    m_settings.section2 = {on, first, second};
}

void PhaseGearDriverImpl::SetSection3(bool on, float first, float second, bool secondSwitch, bool thirdSwitch) {
    const std::scoped_lock lock(m_settingsMutex);
    m_settings.section3 = {on, first, second, secondSwitch, thirdSwitch};
}

void PhaseGearDriverImpl::SetBand(std::size_t band, bool on, const std::array<float, 5>& values) {
    const std::scoped_lock lock(m_settingsMutex);
    m_settings.bands.at(band) = {on, values};
}

std::size_t PhaseGearDriverImpl::Process(const Pull& pull, std::span<float> destination) {
    if (!m_kit)
        return pull(destination);
    std::size_t written = HandOutLeftover(destination);
    while (written < destination.size()) {
        {
            // The lock ends before `pull` runs, so a pull may itself call a setter.
            const std::scoped_lock lock(m_settingsMutex);
            m_kit->Configure(m_settings);
        }
        if (m_kit->WantsInput()) {
            PutBlock(pull);
            continue;
        }
        const bool whole = TakeBlock();
        written += HandOutLeftover(destination.subspan(written));
        // A short block ends the output. What did not fit in `destination` stays in m_leftover for
        // the next call.
        if (!whole) {
            m_kit->Reset();
            break;
        }
    }
    return written;
}

void PhaseGearDriverImpl::PutBlock(const Pull& pull) {
    const std::size_t channels = m_planes.size();
    const std::size_t frames = pull(m_interleaved) / channels;
    // In stereo, sample 5 goes to channel 5 % 2 = 1, frame 5 / 2 = 2.
    for (std::size_t i = 0; i < frames * channels; ++i)
        m_planes[i % channels][i / channels] = m_interleaved[i];
    m_kit->Put(m_planes, frames);
}

bool PhaseGearDriverImpl::TakeBlock() {
    const std::size_t channels = m_planes.size();
    const std::size_t frames = m_kit->Take(m_planes);
    for (std::size_t i = 0; i < frames * channels; ++i)
        m_interleaved[i] = m_planes[i % channels][i / channels];
    // Only a view: the next PutBlock or TakeBlock overwrites these samples.
    m_leftover = std::span(m_interleaved).first(frames * channels);
    return frames == kBlockFrames;
}

std::size_t PhaseGearDriverImpl::HandOutLeftover(std::span<float> destination) {
    const std::size_t count = std::min(destination.size(), m_leftover.size());
    std::ranges::copy(m_leftover.first(count), destination.begin());
    m_leftover = m_leftover.subspan(count);
    return count;
}

}  // namespace QZSoundLib2017
