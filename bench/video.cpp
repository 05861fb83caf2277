/*
 * Times the playing of a 1080p movie through players from two factories. MakeBusyMovie encodes the
 * movie; Play1080p then moves a stepped clock on frame by frame, takes the player's surface and
 * draws it to a tiny target. Configure gives both benchmarks the same way of measuring.
 */
#include <benchmark/benchmark.h>

#include "host/gfx/device.h"
#include "host/zel/thread.h"
#include "playvideo/player/video_player.h"
#include "qz2d/engine.h"
#include "tests/support/drawing.h"
#include "tests/support/made_movie.h"
#include "tests/support/sandbox.h"

namespace {

constexpr media::Size kSize = {1920, 1080};
constexpr int kRate = 60;

/// A second of a detailed picture that scrolls, at 12 Mbit/s.
std::string MakeBusyMovie() {
    const auto encoder = media::Encoder::Create(
        {.size = kSize, .rateNumerator = kRate, .averageBitRate = 12'000'000, .bFrames = 2, .threads = 4});
    gfx::Image picture = gfx::Resize(test::PatternImage(kSize.width / 8, kSize.height / 8), kSize.width, kSize.height);
    std::vector<media::Packet> packets;
    for (int frame = 0; frame < kRate; ++frame) {
        // Shifts the picture by 3 * 1920 + 2 = 5762 elements with wraparound, so that it keeps
        // changing and no detail runs out.
        std::ranges::rotate(picture.pixels, picture.pixels.begin() + 3 * kSize.width + 2);
        std::ranges::move(encoder->Encode(picture), std::back_inserter(packets));
    }
    // With B-frames the encoder holds pictures back, so the last packets come only from Finish.
    std::ranges::move(encoder->Finish(), std::back_inserter(packets));
    const auto file =
        media::WriteMovie({kSize.width, kSize.height, media::Codec::H264, true, media::kSecond / kRate}, packets);
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

/// One new frame for each iteration. The processor time is that of all threads together; "main_ms" is the main
/// thread's share, with the upload.
void Play1080p(benchmark::State& state, decltype(&Video::CreateMfVideoPlayer) create) {
    // Static, so that both benchmarks share one encoding, made before any timing.
    static const std::string movie = MakeBusyMovie();
    const test::Sandbox sandbox;
    sandbox.Put("/movie.mp4", movie);
    const auto device = gfx::Device::Create();
    QZ2D::Initialize(*device);
    {
        // The block around these ends before QZ2D::Terminate, so that player, target and clock are
        // gone by then.
        const zel::SteppedClock clock;
        const auto target = gfx::Texture::CreateRenderTarget(1, 1);
        const auto player = create("/movie.mp4");
        player->Play(Video::PlayMode::Loop);
        std::chrono::duration<double, std::milli> mainTime{};
        for (auto _ : state) {
            // Moves the clock on by one frame's time; 240 iterations play the one-second movie
            // four times.
            zel::SleepFor(media::Span(media::kSecond / kRate));
            const zel::Duration start = zel::ThreadCpuTime();
            device->StretchRect(player->Update()->GetSurface(), target->Bounds(), target, std::nullopt,
                                gfx::Filter::Point);
            mainTime += zel::ThreadCpuTime() - start;
        }
        state.counters["main_ms"] = {mainTime.count(), benchmark::Counter::kAvgIterations};
    }
    QZ2D::Terminate();
}

void Configure(benchmark::internal::Benchmark* run) {
    // By default only the main thread's CPU time would count, without that of the decoding
    // threads.
    run->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(240);
}

}  // namespace

// Both factories must have the same signature, as Play1080p takes its type from this one.
BENCHMARK_CAPTURE(Play1080p, pictures, Video::CreateMfVideoPlayer)->Apply(Configure);
BENCHMARK_CAPTURE(Play1080p, surfaces, Video::CreateNvidiaVideoPlayer)->Apply(Configure);
