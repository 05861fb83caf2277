#include "sound/banks/sound_file.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "host/zel/fs.h"
#include "host/zel/hash.h"
#include "host/zel/missing.h"
#include "host/zel/thread.h"
#include "sound/wave/wave_buffer.h"
#include "tests/source/sound/fuzz/sound_fuzzer.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

namespace {

using namespace std::string_literals;

class SoundFileTest : public testing::Test {
protected:
    SoundFileTest() { m_rig.Boot(); }

    Sound::SoundFileVoices Load(const std::string& content, std::uint32_t flags = Sound::kLoadPlain) {
        m_sandbox.Put("/data/sound/file", content);
        return Sound::LoadSoundFile("/data/sound/file", flags);
    }

    static std::vector<QZSoundLib2017::VoicePtr> LoadMounted(std::string_view path) {
        return Sound::LoadSoundFile(path).voices;
    }

    /// Whether a wave's samples lie in the bytes of a file held in memory.
    static bool LiesIn(const QZSoundLib2017::WaveBuffer& wave, std::string_view path) {
        const std::span<const std::byte> file = zel::ShareMemoryFile(path)->Get();
        const std::byte* samples = wave.GetData().data();
        return samples >= file.data() && samples < file.data() + file.size();
    }

    static std::size_t CountVoices(const std::string& file) {
        // A copy of exactly that size, so that a sanitizer sees any read beyond it.
        const std::vector<char> bytes(file.begin(), file.end());
        return ExerciseSoundFile(std::as_bytes(std::span(bytes)));
    }

    const test::PackedSound m_sound{test::SineSamples(1000, 0.5f, 1)};
    const std::string m_files[4] = {test::MakeWavFile(m_sound.samples), test::MakeS3vFile(m_sound),
                                    test::MakeS3pPack({m_sound, m_sound}), test::MakeWpkPack({m_sound, m_sound})};
    test::Sandbox m_sandbox;
    test::SoundRig m_rig;
};

TEST_F(SoundFileTest, AllFourKindsLoad) {
    for (int kind = 0; kind < 4; ++kind) {
        const auto voices = Load(m_files[kind]).voices;
        ASSERT_EQ(voices.size(), kind < 2 ? 1u : 2u) << kind;
        EXPECT_TRUE(std::ranges::equal(voices.back()->GetWave()->GetSamples(), m_sound.samples)) << kind;
        EXPECT_EQ(voices.back()->GetGroupMask(), 16u);
    }
    const auto voice = Load(m_files[0], Sound::kLoadOutsideGroup | Sound::kLoadFiltered).voices.at(0);
    EXPECT_EQ(voice->GetGroupMask(), 0u);
    EXPECT_EQ(voice->GetConnection(0).GetMixerInput(), 1u);
}

// A compressed sound of one channel loads whole, as long as its header says, with every sample.
// A sound file larger than memory is refused by its size, which the log gives, and plays as nothing.
TEST_F(SoundFileTest, AFileLargerThanMemoryIsRefusedByItsSize) {
    const test::LogCapture log;
    m_sandbox.Put("/data/sound/file", m_files[0]);
    std::filesystem::resize_file(m_sandbox.HostPath("/data/sound/file"), test::kLargerThanMemory);
    EXPECT_TRUE(Sound::LoadSoundFile("/data/sound/file").voices.empty());
    EXPECT_EQ(log.Count("/data/sound/file is 68719476736 bytes"), 1);
}

TEST_F(SoundFileTest, ACompressedSoundOfOneChannelLoadsWhole) {
    // Read as one channel, a stereo signal of 300 ms is 600 ms long: well beyond the length that a cut sound lacks.
    const test::PackedSound mono{.samples = test::SineSamples(1000, 0.5f, 300), .channels = 1};
    const auto voices = Load(test::MakeS3vFile(mono)).voices;
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0]->GetWave()->GetFormat().channels, 1u);
    EXPECT_TRUE(std::ranges::equal(voices[0]->GetWave()->GetSamples(), mono.samples));
}

// A wave held in memory in the layout that the library writes is played where it lies, as the generated tracks are;
// any other file in memory is decoded, to the same samples.
TEST_F(SoundFileTest, AWaveHeldInMemoryThatNeedsNoDecodingIsPlayedWhereItLies) {
    constexpr int kRate = 44100;
    const auto wave = QZSoundLib2017::CreateWaveFromSamples(kRate, 2, m_sound.samples);
    ASSERT_TRUE(zel::MountMemoryFile("/mnt/held.wav", zel::SharedBytes(wave, wave->GetImage())));
    const auto held = LoadMounted("/mnt/held.wav");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(LiesIn(*held[0]->GetWave(), "/mnt/held.wav"));
    EXPECT_EQ(held[0]->GetWave()->GetData().data(), wave->GetData().data());
    EXPECT_EQ(held[0]->GetWave()->GetImage().data(), wave->GetImage().data());
    EXPECT_EQ(held[0]->GetWave()->GetFormat(), wave->GetFormat());

    const struct {
        const char* path;
        std::string file;
    } decoded[] = {
        {"/mnt/short_format.wav", m_files[0]},  // a format chunk without the size of its extra bytes
        {"/mnt/off_boundary.wav", std::string(zel::AsText(wave->GetImage()))},  // samples off their boundary
        {"/mnt/trailing.wav", std::string(zel::AsText(wave->GetImage())) + "LIST"},
    };
    for (const auto& [path, file] : decoded) {
        ASSERT_TRUE(zel::MountMemoryFile(path, file));
        const auto voices = LoadMounted(path);
        ASSERT_EQ(voices.size(), 1u) << path;
        EXPECT_FALSE(LiesIn(*voices[0]->GetWave(), path)) << path;
        EXPECT_EQ(voices[0]->GetWave()->GetFormat(), wave->GetFormat()) << path;
        EXPECT_TRUE(std::ranges::equal(voices[0]->GetWave()->GetSamples(), m_sound.samples)) << path;
    }
    EXPECT_TRUE(std::ranges::equal(held[0]->GetWave()->GetSamples(), m_sound.samples));
}

TEST_F(SoundFileTest, HeadersGiveGainPanAndLoop) {
    const test::Samples second = test::ConstantSamples(0.5f, 1000);
    const struct {
        std::string file;
        float gain, baseGain, pan;
    } cases[] = {
        {test::MakeS3vFile({second, -1536, 0, 0, 39690}), 0.501f, 0.501f, 0.0f},
        {test::MakeS3pPack({{second, -1536, -1536, -16384, 39690}}), 0.251f, 0.501f, -0.5f},
        {test::MakeWpkPack({{second, 0, 0, 63, 39690}}), 1.0f, 1.0f, 1.0f},
        {test::MakeWpkPack({{second, 127, 0, 0, 39690}}), 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const Sound::SoundFileVoices loaded = Load(c.file);
        QZSoundLib2017::Voice& voice = *loaded.voices.at(0);
        EXPECT_NEAR(voice.GetConnection(0).GetGain(), c.gain, 1e-3f);
        EXPECT_NEAR(loaded.baseGains.at(0), c.baseGain, 1e-3f);
        EXPECT_NEAR(voice.GetPan(), c.pan, 1e-6f);
        voice.Play(true);
        zel_thread_sleep(1050);
        EXPECT_NEAR(voice.GetPositionMs(), 950, 6) << "the loop starts at 900 ms";
    }
}

TEST_F(SoundFileTest, OneBadEntryRejectsAPack) {
    const auto patched = [](std::string file, std::size_t offset, const std::string& bytes) {
        return file.replace(offset, bytes.size(), bytes);
    };
    const auto& [wav, s3v, s3p, wpk] = m_files;
    const std::size_t s3pEntry = s3p.rfind("S3V0");
    const std::size_t wpkEntry = wpk.rfind("WPK9");
    const std::string negative = "\xF0\xFF\xFF\xFF";
    const std::string crafted[] = {
        "S3P0",
        patched(s3p, s3pEntry, "S3V1"),
        patched(s3p, s3pEntry + 32, "junk"),
        patched(s3p, 4, "\x02\x00\x00\x20"s),
        patched(s3p, 16, negative),
        patched(s3p, s3pEntry + 4, negative),
        patched(s3p, s3pEntry + 8, negative),
        patched(s3v, s3v.size() - 24, negative),
        patched(wpk, wpkEntry, "WPK8"),
        patched(wpk, 20, "\x02\x00\x00\x40"s),
        patched(wpk, 76, negative),
        patched(wpk, wpkEntry + 8, negative),
    };
    for (const std::string& file : crafted)
        EXPECT_EQ(CountVoices(file), 0u) << &file - crafted;
}

TEST_F(SoundFileTest, SurvivesTruncationAndRandomDamage) {
    std::mt19937 random(1);
    for (const std::string& file : m_files) {
        for (std::size_t size = 0; size < file.size(); size += 1 + size / 100)
            EXPECT_EQ(CountVoices(file.substr(0, size)), 0u) << size;
        for (int round = 0; round < 500; ++round) {
            std::string damaged = file;
            for (int i = 0; i < 3; ++i)
                damaged[random() % std::min<std::size_t>(file.size(), 400)] = static_cast<char>(random());
            CountVoices(damaged);
        }
        // The fuzzer starts from these files.
        if (const char* folder = std::getenv("SOUND_FUZZ_SEEDS"))
            std::ofstream(folder + "/seed"s + std::to_string(&file - m_files), std::ios::binary) << file;
    }
}

// A compressed stream cut short inside a whole container, as a damaged size in its header gives it, loads no voice,
// where its first part played as the whole sound.
TEST_F(SoundFileTest, ACompressedStreamCutShortInItsFileLoadsNoVoice) {
    constexpr std::size_t kTrailerSize = 32;
    constexpr std::size_t kDataSizeField = 8;
    constexpr int kSteps = 40;
    const std::string whole = test::MakeS3vFile({test::SineSamples(1000, 0.5f, 1000)});
    ASSERT_EQ(CountVoices(whole), 1u);
    const std::string stream = whole.substr(0, whole.size() - kTrailerSize);
    for (std::size_t kept = stream.size() / 8; kept < stream.size() * 3 / 4; kept += stream.size() / kSteps) {
        std::string trailer = whole.substr(stream.size());
        for (std::size_t i = 0; i < 4; ++i)
            trailer[kDataSizeField + i] = static_cast<char>(kept >> (8 * i));
        EXPECT_EQ(CountVoices(stream.substr(0, kept) + trailer), 0u) << kept << " of " << stream.size();
    }
}

TEST_F(SoundFileTest, AMissingFileIsLoggedAndReported) {
    const test::LogCapture log;
    zel::ClearMissingReports();
    EXPECT_TRUE(Sound::LoadSoundFile("/data/sound/none.wpk").voices.empty());
    EXPECT_TRUE(log.Contains("ファイルがない: /data/sound/none.wpk"));
    EXPECT_THAT(zel::MissingReports(), testing::ElementsAre("sound /data/sound/none.wpk"));
}

}  // namespace
