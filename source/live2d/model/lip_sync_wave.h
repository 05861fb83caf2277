#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Measures how loud a motion's voice is from frame to frame. It plays nothing. A copy shares the samples and goes on
/// from where the original stands, so that one decoded as its model loads plays from the start as often as asked.
class LAppLipSyncWave {
public:
    /// Takes a PCM wave file and rewinds. A rejected file leaves no samples; a truncated one gives those it has.
    bool Load(const std::string& path);
    /// False, with level 0, once the samples have run out.
    bool Update(float seconds);
    void ReleaseSamples() { *this = {}; }
    /// The RMS of the samples that the last update passed.
    float GetLevel() const { return m_level; }

private:
    bool Decode(std::string_view file);

    std::shared_ptr<const std::vector<float>> m_samples;  ///< Interleaved; null for none.
    std::uint16_t m_channels = 0;
    std::uint32_t m_rate = 0;
    std::size_t m_offset = 0;
    float m_level = 0;
    float m_playTime = 0;
};
