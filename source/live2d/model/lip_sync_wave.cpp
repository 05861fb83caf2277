/*
 * Decodes PCM wave data to floats and measures its loudness as time passes. Load clears the old
 * state and reads the file, Decode walks its chunks and converts the samples, and Update moves
 * m_offset forward by the time played, leaving the RMS of the stretch in m_level.
 */
#include "live2d/model/lip_sync_wave.h"

#include <algorithm>
#include <cmath>

#include "live2d/model/model_platform.h"
#include "platform/wire.h"

namespace {

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFormatSize = 16;
constexpr std::uint16_t kPcm = 1;

struct Chunk {
    std::string_view id;
    std::string_view body;
};

/// Its id is empty at the end of the file.
Chunk TakeChunk(std::string_view& rest) {
    if (rest.size() < kChunkHeaderSize)
        return {};
    std::uint32_t size = 0;
    platform::WireReader(rest.substr(4))(size);
    // substr cuts the body at the end of the file, so a truncated chunk gives the bytes that are
    // there.
    const Chunk chunk = {rest.substr(0, 4), rest.substr(kChunkHeaderSize, size)};
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes. The
    // minimum keeps a false size from passing the end.
    rest.remove_prefix(std::min(rest.size(), kChunkHeaderSize + size + size % 2));
    return chunk;
}

// Each byte enters at the top and pushes the earlier ones down, so the last, highest byte holds
// the sign at any width. The 16-bit bytes 00 40 become 0x40000000, which is 0.5.
float ToSample(std::string_view bytes) {
    std::uint32_t word = 0;
    for (const char byte : bytes)
        word = word >> 8 | std::uint32_t{static_cast<std::uint8_t>(byte)} << 24;
    if (bytes.size() == 1)
        word ^= 0x80000000;  // 8-bit samples are unsigned
    return static_cast<float>(static_cast<std::int32_t>(word)) * 0x1p-31f;
}

}  // namespace

bool LAppLipSyncWave::Load(const std::string& path) {
    ReleaseSamples();
    const auto file = LAppPlatform::LoadFile(path);
    return file && Decode(path, *file);
}

bool LAppLipSyncWave::Decode(const std::string& path, std::string_view file) {
    if (file.size() < kRiffHeaderSize || !file.starts_with("RIFF") || file.substr(8, 4) != "WAVE")
        return false;
    file.remove_prefix(kRiffHeaderSize);
    const Chunk format = TakeChunk(file);
    std::uint16_t tag = 0, blockAlign = 0, bits = 0;
    std::uint32_t byteRate = 0;
    platform::WireReader{format.body}(tag, m_channels, m_rate, byteRate, blockAlign, bits);
    if (format.id != "fmt " || format.body.size() < kFormatSize || tag != kPcm || m_channels == 0 || m_rate == 0 ||
        bits == 0)
        return false;

    // The format chunk must come first, but others may stand between it and the data.
    Chunk data = TakeChunk(file);
    while (!data.id.empty() && data.id != "data")
        data = TakeChunk(file);
    if (data.id.empty())
        return false;

    // A depth that is not decoded still gives its count of silent samples, up to 32 bytes of floats for a byte.
    const std::size_t count = data.body.size() * 8 / (std::size_t{m_channels} * bits) * m_channels;
    // Only whole frames count: 10 bytes of 16-bit stereo are 80 / 32 = 2 frames, so 4 samples. The
    // limit is tested before the memory is taken.
    if (count > kMostSamples) {
        LAppPlatform::Warn(
            "%s is not used: at %u bits a sample, its %zu bytes would give %zu samples, more than the "
            "%zu that a voice may have",
            path.c_str(), unsigned{bits}, data.body.size(), count, kMostSamples);
        return false;
    }
    std::vector<float> samples(count);
    if (bits == 8 || bits == 16 || bits == 24) {
        const std::size_t width = bits / 8;
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = ToSample(data.body.substr(i * width, width));
    }
    m_samples = std::make_shared<const std::vector<float>>(std::move(samples));
    return true;
}

bool LAppLipSyncWave::Update(float seconds) {
    if (!m_samples || m_offset >= m_samples->size()) {
        m_level = 0;
        return false;
    }
    const std::vector<float>& samples = *m_samples;
    m_playTime += seconds;
    // The position comes from the total time, so fractions of a frame are not lost between
    // updates. At 48000 Hz, 0.5 seconds is frame 24000, in stereo offset 48000.
    const auto frame = static_cast<std::size_t>(static_cast<float>(m_rate) * m_playTime);
    const std::size_t goal = std::min(frame, samples.size() / m_channels) * m_channels;
    // A step too short to reach a new frame keeps the last level, which also avoids dividing by
    // zero.
    if (goal > m_offset) {
        float sum = 0;
        for (std::size_t i = m_offset; i < goal; ++i)
            sum += samples[i] * samples[i];
        m_level = std::sqrt(sum / static_cast<float>(goal - m_offset));
        m_offset = goal;
    }
    return true;
}
