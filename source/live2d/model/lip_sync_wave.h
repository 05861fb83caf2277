#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Measures how loud a motion's voice is from frame to frame. It plays nothing. A copy shares the samples and goes on
/// from where the original stands, so that one decoded as its model loads plays from the start as often as asked.
class LAppLipSyncWave {
public:
    /// The most samples, over all channels, that a sound is decoded to: two minutes of 48 kHz stereo, 44 MiB of floats.
    /// A motion's voice lasts seconds (the longest shipped one, one), so this leaves room for any that a patch brings,
    /// while a damaged depth cannot make one sound take gigabytes: a model decodes all its voices as it loads.
    static constexpr std::size_t kMostSamples = std::size_t{2} * 60 * 48000 * 2;

    /// Takes a PCM wave file and rewinds. A rejected file leaves no samples; a truncated one gives those it has. One
    /// that would give more than kMostSamples is rejected, and logged.
    bool Load(const std::string& path);
    /// False, with level 0, once the samples have run out.
    bool Update(float seconds);
    void ReleaseSamples() { *this = {}; }
    /// The RMS of the samples that the last update passed.
    float GetLevel() const { return m_level; }

private:
    bool Decode(const std::string& path, std::string_view file);

    std::shared_ptr<const std::vector<float>> m_samples;  ///< Interleaved; null for none.
    std::uint16_t m_channels = 0;
    std::uint32_t m_rate = 0;
    std::size_t m_offset = 0;
    float m_level = 0;
    float m_playTime = 0;
};
