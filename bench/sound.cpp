/*
 * Times the sound engine's rendering, its pitch shifting and its loading of banks. The first two
 * report their speed against playback through ReportSpeed. Graph, voices, samples and rig are set
 * up outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "assets/sound/sound_control.h"
#include "bench/allocation_counter.h"
#include "sound/graph/audio_graph.h"
#include "sound/output/asio_driver.h"
#include "sound/voice/voice_master.h"
#include "sound/wave/phase_gear_driver.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

namespace {

using namespace QZSoundLib2017;

constexpr int kChannels = 8;
constexpr std::size_t kBlockFrames = 256;

void ReportSpeed(benchmark::State& state, std::size_t framesPerIteration) {
    // The value is the seconds of sound in one iteration, which the flag multiplies by the
    // iterations and divides by the elapsed time: one second of sound made in 10 ms reads as 100.
    state.counters["times_real_time"] = benchmark::Counter(static_cast<double>(framesPerIteration) / kGraphSampleRate,
                                                           benchmark::Counter::kIsIterationInvariantRate);
}

/// The rendering thread's whole work for a block, with every equalizer at work and voices coming and going.
void RenderEightChannels(benchmark::State& state) {
    const auto graph = std::make_shared<QuillmarrowAudio::CQuillmarrowAudioGraph>(0xF, 32);
    for (int equalizer = 0; equalizer < 7; ++equalizer)
        graph->SetEqualizer(equalizer, {1000, 12, 3});
    for (int limiter = 0; limiter < kChannels / 2; ++limiter)
        graph->SetLimiter(limiter, 0.5f, 1.0f);
    const auto master = CreateVoiceMaster(
        graph, audio::MakeExtensibleFormat(WaveTag::Pcm, kGraphSampleRate, 32, 32, audio::SpeakerMask(kChannels)));

    std::vector<VoicePtr> voices;
    for (int i = 0; i < state.range(0); ++i) {
        // One voice in eight goes to the filtered mixer: one of 8 voices, nine of 65.
        const ConnectionDescriptor connection{.mixerInput = i % 8 == 0 ? kFilteredMixerInput : kMainMixerInput};
        const WavePtr wave = CreateWaveFromSamples(kGraphSampleRate, 2, test::SineSamples(100.0f + i, 0.01f, 2000));
        voices.push_back(CreateVoiceWithConnections(*master, wave, {&connection, 1}, 0, kEndOfWave));
        voices.back()->Play(true);
    }

    const FeederPtr output = master->GetFeeder();
    std::vector<std::int32_t> block(kBlockFrames * kChannels);
    std::vector<std::byte> half(kBlockFrames * sizeof(std::int32_t));
    std::size_t turn = 0;
    {
        // Made after the setup and destroyed right after the loop, so that only the loop's
        // allocations fall into its life.
        const bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            // Restarts the voice that the last iteration stopped, then stops the next one, so one
            // voice is stopped during each block. With 8 voices, the first turn stops voice 1, the
            // second restarts it and stops voice 2.
            voices[turn % voices.size()]->Play(true);
            voices[++turn % voices.size()]->Stop();
            output->Feed(std::as_writable_bytes(std::span(block)));
            for (int channel = 0; channel < kChannels; ++channel)
                ConvertToAsioSamples(half, audio::SampleType::Int32, block, kChannels, channel, kBlockFrames);
        }
    }
    ReportSpeed(state, kBlockFrames);
}
BENCHMARK(RenderEightChannels)->Arg(8)->Arg(65)->Unit(benchmark::kMicrosecond);

void ShiftPitch(benchmark::State& state) {
    const test::Samples tone = test::SineSamples(440, 0.5f, 1000);
    std::vector<float> output(tone.size());
    for (auto _ : state) {
        // A new driver keeps state from passing between iterations; its construction is timed too.
        PhaseGearDriverImpl driver(kGraphSampleRate, 2);
        driver.SetSection1(true, 1.5f, 1.0f);
        std::span<const std::int16_t> rest = tone;
        driver.Process(
            [&](std::span<float> samples) {
                // Hands out the tone piece by piece; once it is used up, count is 0 and the driver
                // gets no more samples.
                const std::size_t count = std::min(samples.size(), rest.size());
                ConvertInt16ToFloat(samples, rest.first(count));
                rest = rest.subspan(count);
                return count;
            },
            output);
    }
    ReportSpeed(state, kGraphSampleRate);
}
BENCHMARK(ShiftPitch)->Unit(benchmark::kMillisecond);

/// The start-up's reading and decoding of every sound bank the game keeps loaded, from the data that ships.
void LoadSystemSoundBanks(benchmark::State& state) {
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    const test::LogCapture log;
    test::SoundRig rig;
    rig.Boot();
    for (auto _ : state) {
        CtrlSdNameSpace2::CtrlSound::LoadSystemSoundBanks(CtrlSdNameSpace2::CtrlSound::GetInstance());
        // Releasing the instance makes the next iteration load anew, and the pause keeps the
        // release out of the result.
        state.PauseTiming();
        CtrlSdNameSpace2::CtrlSound::ReleaseInstance();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadSystemSoundBanks)->Unit(benchmark::kMillisecond);

}  // namespace
