/*
 * Lets tests hear what the audio engine plays, and builds sound files whose contents are known.
 * The rig hangs a capture callback on the sound card; Listen opens a window in which that callback
 * stores samples, and Heard or SettledLevel reads them afterwards. The file makers turn the same
 * kind of samples into bytes, with MakeAsf supplying the stream for both S3V0 and S3P0 containers
 * and MakeWavFile the one for WPK packs.
 */
#include "tests/support/sound_rig.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "host/zel/thread.h"
#include "sound/audio_boot.h"
#include "sound/banks/overstride_sound.h"

namespace test {
namespace {

constexpr int kRate = 44100;
// Two channels of 16 bits.
constexpr int kFrameBytes = 4;
constexpr int kLimiterCount = 4;
constexpr int kSettleMs = 200;

/// A little-endian field.
std::string Field(std::int64_t value, int bytes) {
    std::string field;
    // Low byte first: Field(258, 2) gives 02 01. Higher bits are cut off, and a negative value
    // keeps its two's complement, so -2 in two bytes is FE FF.
    for (int i = 0; i < bytes; ++i)
        field += static_cast<char>(value >> (8 * i));
    return field;
}

std::string Zeros(std::size_t count) {
    return std::string(count, '\0');
}

std::string FromHex(std::string_view digits) {
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
    return bytes;
}

std::string SampleBytes(const Samples& samples) {
    // Copies the samples as they lie in memory, which agrees with the little-endian fields on a
    // little-endian host.
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(std::int16_t)};
}

/// Without the extra size.
std::string PcmFormat(int channels) {
    // Gives 2 bytes for mono and 4 for stereo; the byte rate for stereo is then 44100 * 4 =
    // 176400.
    const int frameBytes = kFrameBytes / 2 * channels;
    return Field(1, 2) + Field(channels, 2) + Field(kRate, 4) + Field(kRate * frameBytes, 4) + Field(frameBytes, 2) +
           Field(16, 2);
}

std::string AsfObject(std::string_view guid, const std::string& body) {
    // The size field counts its own 8 bytes and the 16 of the GUID, hence the 24.
    return FromHex(guid) + Field(24 + body.size(), 8) + body;
}

/// An ASF stream of uncompressed samples, so that tests can expect them back exactly.
std::string MakeAsf(const Samples& samples, int channels) {
    const int frameBytes = kFrameBytes / 2 * channels;
    constexpr std::size_t kPayload = 4096;
    // The fields written ahead of the payload below add up to 28 bytes. A change to them has to
    // change this number too, because the packets have a fixed size.
    constexpr std::size_t kPacketSize = 28 + kPayload;
    const std::string data = SampleBytes(samples);
    std::string packets;
    int count = 0;
    for (std::size_t offset = 0; offset < data.size(); offset += kPayload) {
        const std::string payload = data.substr(offset, kPayload);
        // Fills the last packet up to full size. With 5000 bytes of data the second payload has
        // 904 bytes and 3192 of padding.
        const std::size_t padding = kPayload - payload.size();
        // The start of the packet in milliseconds: the second stereo packet begins at frame 1024,
        // which gives 23.
        const std::string time = Field(offset / frameBytes * 1000 / kRate, 4);
        // Packets are numbered from 1 in a single byte, so the number wraps to 0 at packet 256,
        // while count goes on and gives the total for the headers.
        packets += FromHex("820000105D") + Field(padding, 2) + time + Zeros(2) + FromHex("81") + Field(++count, 1) +
                   Zeros(4) + Field(8, 1) + Field(payload.size(), 4) + time + payload + Zeros(padding);
    }
    // The play's length, in 100 ns, as encoders give it.
    const auto length = static_cast<std::int64_t>(data.size() / frameBytes * 10'000'000 / kRate);
    // The smallest and largest packet size are the same, as the last packet is padded too.
    const std::string file =
        AsfObject("A1DCAB8C47A9CF118EE400C00C205365", Zeros(32) + Field(count, 8) + Field(length, 8) + Zeros(20) +
                                                          Field(kPacketSize, 4) + Field(kPacketSize, 4) + Zeros(4));
    // The 18 is the length of the format data: 16 bytes from PcmFormat and two zeros for the extra
    // size.
    const std::string stream = AsfObject("9107DCB7B7A9CF118EE600C00C205365",
                                         FromHex("409E69F84D5BCF11A8FD00805F5C442B") + Zeros(24) + Field(18, 4) +
                                             Zeros(4) + Field(1, 2) + Zeros(4) + PcmFormat(channels) + Zeros(2));
    // The 2 counts the objects nested in the header, file and stream. The data object repeats the
    // packet count and must agree with it.
    return AsfObject("3026B2758E66CF11A6D900AA0062CE6C", Field(2, 4) + FromHex("0102") + file + stream) +
           AsfObject("3626B2758E66CF11A6D900AA0062CE6C", Zeros(16) + Field(count, 8) + FromHex("0101") + packets);
}

std::string S3vHeader(const PackedSound& sound, std::size_t dataSize) {
    // The fields add up to the 32 bytes that the second one states.
    return "S3V0" + Field(32, 4) + Field(dataSize, 4) + Zeros(4) + Field(sound.loopStartFrame, 4) +
           Field(sound.volume, 2) + Field(sound.secondVolume, 2) + Zeros(4) + Field(sound.pan, 2) + Zeros(2);
}

}  // namespace

// m_card is declared last, so the members that the callback writes exist before the card does and
// outlive it.
SoundRig::SoundRig(audio::SoundCard card) : m_card(WithCapture(std::move(card))) {
    if (!zel::IsClockStepped())
        m_clock.emplace();
}

SoundRig::~SoundRig() {
    // Runs while the card and the clock still exist, since members are destroyed after this body.
    sound::ShutdownAudio();
}

audio::SoundCard SoundRig::WithCapture(audio::SoundCard card) {
    // Replaces a capture that the given card already had. The format is noted even when nobody
    // listens.
    card.capture = [this](std::span<const float> samples, int channels, int sampleRate) {
        m_channels = channels;
        m_sampleRate = sampleRate;
        if (m_listening)
            m_heard.insert(m_heard.end(), samples.begin(), samples.end());
    };
    return card;
}

void SoundRig::Boot() {
    BootAudio();
    OpenLimiters();
}

void SoundRig::OpenLimiters() {
    for (int limiter = 0; limiter < kLimiterCount; ++limiter)
        Sound::GetSoundDevice().SetLimiter(limiter, 1.0f, 1.0f);
}

void SoundRig::Listen(int milliseconds) {
    m_heard.clear();
    m_listening = true;
    // Samples played outside this sleep are dropped, because the flag is up only around it.
    zel_thread_sleep(milliseconds);
    m_listening = false;
}

std::vector<float> SoundRig::Heard(int channel) const {
    std::vector<float> signal;
    // Takes one sample per frame: for channel 1 of two, the indexes 1, 3, 5 and so on.
    for (std::size_t i = channel; i < m_heard.size(); i += m_channels)
        signal.push_back(m_heard[i]);
    return signal;
}

float SoundRig::SettledLevel(int channel) {
    Listen(kSettleMs);
    // The last frame starts m_channels before the end. If nothing was heard, at() throws.
    return m_heard.at(m_heard.size() - m_channels + channel);
}

Samples ConstantSamples(float level, int milliseconds) {
    // 10 ms gives 441 frames and so 882 values. The 64-bit product keeps lengths over 48 seconds
    // from overflowing, and the level has to stay within -1 to 1 to fit a sample.
    return Samples(2 * (std::int64_t{kRate} * milliseconds / 1000),
                   static_cast<std::int16_t>(std::lround(level * 32767)));
}

Samples SineSamples(float frequency, float level, int milliseconds) {
    Samples samples = ConstantSamples(0.0f, milliseconds);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // i / 2 is the frame, so both channels get the same value.
        const double angle = 2.0 * std::numbers::pi * frequency * static_cast<double>(i / 2) / kRate;
        samples[i] = static_cast<std::int16_t>(std::lround(level * 32767 * std::sin(angle)));
    }
    return samples;
}

double MeasureFrequency(std::span<const float> signal, int sampleRate) {
    std::vector<std::size_t> crossings;
    for (std::size_t i = 1; i < signal.size(); ++i) {
        // A sample of exactly 0 counts as risen, so a crossing that lands on 0 is found once.
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f)
            crossings.push_back(i);
    }
    if (crossings.size() < 2)
        return 0.0;
    // n crossings enclose n - 1 periods: crossings at 100, 200 and 300 at 44100 Hz give 2 * 44100
    // / 200 = 441 Hz.
    return static_cast<double>(crossings.size() - 1) * sampleRate /
           static_cast<double>(crossings.back() - crossings[0]);
}

double MeasureRms(std::span<const float> signal) {
    double sum = 0.0;
    for (const float sample : signal)
        sum += sample * sample;
    // The signal must not be empty, as its size is the divisor.
    return std::sqrt(sum / static_cast<double>(signal.size()));
}

std::string MakeWavFile(const Samples& samples) {
    const std::string data = SampleBytes(samples);
    const std::string body = "WAVEfmt " + Field(16, 4) + PcmFormat(2) + "data" + Field(data.size(), 4) + data;
    // The RIFF size leaves out the first 8 bytes of the file.
    return "RIFF" + Field(body.size(), 4) + body;
}

std::string MakeS3vFile(const PackedSound& sound) {
    const std::string stream = MakeAsf(sound.samples, sound.channels);
    // The header follows the stream here, whereas in a pack it precedes it.
    return stream + S3vHeader(sound, stream.size());
}

std::string MakeS3pPack(const std::vector<PackedSound>& sounds) {
    std::string table = "S3P0" + Field(sounds.size(), 4);
    std::string entries;
    for (const PackedSound& sound : sounds) {
        const std::string stream = MakeAsf(sound.samples, sound.channels);
        const std::string entry = S3vHeader(sound, stream.size()) + stream;
        // Offsets count from the start of the pack, past 8 bytes of head and 8 per sound: with two
        // sounds the first entry is at 24. The length includes the entry's own header.
        table += Field(8 + 8 * sounds.size() + entries.size(), 4) + Field(entry.size(), 4);
        entries += entry;
    }
    return table + entries;
}

std::string MakeWpkPack(const std::vector<PackedSound>& sounds) {
    std::string table = Zeros(20) + Field(sounds.size(), 4) + Zeros(48);
    std::string entries;
    for (const PackedSound& sound : sounds) {
        const std::string wave = MakeWavFile(sound.samples);
        // The head is 20 + 4 + 48 = 72 bytes, and each sound adds a 4-byte offset: with two sounds
        // the first entry is at 80.
        table += Field(72 + 4 * sounds.size() + entries.size(), 4);
        // The entry's header is 24 bytes. Pan is stored around a centre of 64, and the loop start
        // in bytes, so frame 100 becomes 400.
        entries += "WPK9" + Field(24, 4) + Field(wave.size(), 4) + Zeros(4) + Field(64 + sound.pan, 2) +
                   Field(1 + sound.volume, 2) + Field(sound.loopStartFrame * kFrameBytes, 4) + wave;
    }
    return table + entries;
}

}  // namespace test
