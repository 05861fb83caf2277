#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include "host/audio/effects.h"
#include "host/audio/gap_counter.h"
#include "host/audio/playback_queue.h"
#include "host/audio/queue_meter.h"
#include "host/zel/time.h"

namespace {

constexpr int kRate = 44100;
/// The reserve that the queue keeps beyond a steady device's reads, and how far a second's lag may stray from it.
constexpr std::int32_t kSteadyReserve = 64;
constexpr std::int32_t kLagSpread = 32;

/// The peak that is left of a mono tone of amplitude 1 once an effect has settled, in dB.
template <typename Effect>
double Response(Effect& effect, double frequency) {
    std::vector<float> tone(kRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
    effect.Process(tone);
    return 20.0 * std::log10(*std::max_element(tone.begin() + kRate / 2, tone.end()));
}

TEST(Equalizer, ShapesOneBandAndStartsFlat) {
    audio::Equalizer equalizer(kRate, 1);
    EXPECT_NEAR(Response(equalizer, 8000), 0.0, 0.01);

    equalizer.SetParameters({1000, 12, -6});
    EXPECT_NEAR(Response(equalizer, 1000), -6.0, 0.02);
    // Half the gain at the edges of the band, which is one octave wide.
    EXPECT_NEAR(Response(equalizer, 1000 * std::numbers::sqrt2), -3.0, 0.1);
    EXPECT_NEAR(Response(equalizer, 60), 0.0, 0.05);

    equalizer.SetParameters({1e6f, NAN, 40});
    EXPECT_EQ(equalizer.GetParameters(), (audio::EqualizerParameters{16000, 1, 15}));
}

TEST(Equalizer, GlidesToANewBandWithoutRinging) {
    // Loud bass under a quiet treble, through a band that jumps between the treble raised by 10 dB and flat at the
    // bottom, as a knob let go does, and then between bands far apart.
    const struct {
        audio::EqualizerParameters first, second;
    } jumps[] = {
        {{10800, 12, 10}, {80, 6, 0}}, {{10800, 12, 10}, {100, 7.5f, 7.5f}}, {{232, 15, 15}, {9270, 12.5f, 11}}};
    constexpr std::size_t kBlock = 256;
    for (const auto& [first, second] : jumps) {
        audio::Equalizer equalizer(kRate, 1);
        float loudest = 0.0f;
        for (std::size_t block = 0; block < 400; ++block) {
            equalizer.SetParameters(block / 50 % 2 == 0 ? first : second);
            std::vector<float> samples(kBlock);
            for (std::size_t i = 0; i < kBlock; ++i) {
                const double time = static_cast<double>(block * kBlock + i) / kRate;
                samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 60 * time) +
                                                0.05 * std::sin(2 * std::numbers::pi * 10800 * time));
            }
            equalizer.Process(samples);
            for (const float sample : samples)
                loudest = std::max(loudest, std::abs(sample));
        }
        // Settled, each band gives at most the bass raised by 7.5 dB (1.19) or the treble by 11 dB (0.18) over it.
        EXPECT_LT(loudest, 1.25f) << first.center << " Hz and " << second.center << " Hz";
    }
}

TEST(Compressor, TurnsDownWhatIsOverTheThreshold) {
    audio::Compressor compressor(kRate, 1);
    EXPECT_NEAR(Response(compressor, 1000), 0.0, 0.01);

    compressor.SetParameters({.attack = 0.01f, .threshold = -10, .ratio = 10});
    EXPECT_NEAR(Response(compressor, 1000), -9.0, 0.1);

    audio::Compressor delaying(kRate, 1);
    delaying.SetParameters({.predelay = 1});
    std::vector<float> click(100);
    click[0] = 0.5f;
    delaying.Process(click);
    EXPECT_EQ(click[44], 0.5f);
}

/// A writer of blocks of 256 frames on one clock, and a device that reads in bursts on another, through a queue.
struct QueueRun {
    static constexpr std::size_t kWriterBlock = 256;

    double writerSpeed = 1.0;
    std::size_t readerBurst = 256;
    /// The device stops reading for a while after two seconds, as a stalled device does.
    std::size_t stallFrames = 0;
    double toneFrequency = 441.0;
    /// Every this many frames the writer is woken this many frames late, as on a busy machine.
    std::size_t latePeriod = 0;
    std::size_t lateFrames = 0;
    /// Frames from which the writer stops for a while, as the loading as the game starts stops it, and for how long.
    std::vector<std::pair<std::size_t, std::size_t>> writerStalls;
    /// How long the device waits, at most, for a writer that is behind, as the machine's device does.
    std::size_t readerWaitFrames = 0;
    /// Every this many frames the device reads this many frames late, as a sound server that asks late does; the
    /// reads after it keep to the device's clock.
    std::size_t readerLatePeriod = 0;
    std::size_t readerLateFrames = 0;

    /// Every this many frames the writer's thread sleeps this many frames, as a busy machine wakes it late: it writes
    /// nothing meanwhile, whether its blocks are due or it is behind its clock.
    std::size_t sleepPeriod = 0;
    std::size_t sleepFrames = 0;
    /// As the machine's device holds the writer back: a block is written only while the queue holds no more than
    /// this and the reserve's rise, and the writer is behind its clock until then. 0: never held.
    std::size_t writerHeldAbove = 0;
    /// Each frame written carries its number from 1, in place of the tone, so that a read tells how long what it
    /// plays waited: against the lag that the queue tells, which places the music, that is how far the music is heard
    /// from where it is placed.
    bool numbered = false;

    int gaps = 0;               ///< Reads with silence in them, after the first second.
    std::size_t lastGapAt = 0;  ///< The frame of the last of them.
    std::size_t mostSpare = 0;  ///< Left queued after a read, from the fifth second.
    double lastLag = 0.0;       ///< What the queue told other threads of its lag at the end.
    float largestStep = 0.0f;   ///< Between two frames played, from the fifth second.
    /// The queue's own figures for every second of the run.
    std::vector<audio::QueueSecond> seconds;
    /// Numbered, for every second: the most by which the lag that the queue told after a read missed how long the
    /// last frame that it played waited, beyond the device's block, in frames.
    std::vector<double> lagMisses;

    /// The frame up to which the writer has written by `time`, if it is not late.
    double Writable(std::size_t time) const {
        if (latePeriod != 0 && time % latePeriod < lateFrames && time >= lateFrames)
            return static_cast<double>(time - lateFrames);
        for (const auto& [from, length] : writerStalls) {
            if (time >= from && time < from + length)
                return static_cast<double>(from);
        }
        return static_cast<double>(time);
    }

    /// The frames by which a held writer is behind its clock at `time`, with its next block at `written`, as the
    /// machine's device tells the queue; a writer on time has its next block due within one block.
    double Behind(std::size_t time, std::size_t written) const {
        if (writerHeldAbove == 0)
            return 0.0;
        const double late = static_cast<double>(time) - static_cast<double>(written) / writerSpeed;
        return late > 0.0 ? late : std::min(0.0, late + static_cast<double>(kWriterBlock));
    }

    QueueRun& Play(std::size_t seconds) {
        constexpr std::size_t kReaderWaitStep = 11;  // 250 us
        const auto at = [](double frame) { return zel::Duration(std::llround(frame * 1e9 / kRate)); };
        const std::size_t secondsBefore = audio::ReadQueueSeconds().size();
        audio::PlaybackQueue queue(1, kRate);
        std::vector<float> block(kWriterBlock);
        std::vector<float> played(readerBurst);
        std::size_t written = 0;
        float previous = 0.0f;
        const auto writeUntil = [&](std::size_t time) {
            if (sleepPeriod != 0 && time >= sleepPeriod && time % sleepPeriod < sleepFrames)
                return;
            for (; written / writerSpeed <= Writable(time); written += kWriterBlock) {
                if (writerHeldAbove != 0 && !queue.HasRoomBeyond(writerHeldAbove))
                    break;
                for (std::size_t i = 0; i < kWriterBlock; ++i)
                    block[i] = numbered ? static_cast<float>(written + i + 1)
                                        : static_cast<float>(
                                              std::sin(2.0 * std::numbers::pi * toneFrequency * (written + i) / kRate));
                queue.Write(block, at(written / writerSpeed));
            }
        };
        for (std::size_t time = 0; time < seconds * kRate; time += readerBurst) {
            writeUntil(time);
            if (time >= 2 * kRate && time < 2 * kRate + stallFrames)
                continue;
            std::size_t readAt = time;
            if (readerLatePeriod != 0 && time % readerLatePeriod < readerBurst && time >= readerLatePeriod) {
                readAt += readerLateFrames;
                writeUntil(readAt);
            }
            while (!queue.ReadyFor(readerBurst, at(static_cast<double>(readAt))) && readAt - time < readerWaitFrames) {
                readAt += kReaderWaitStep;
                writeUntil(readAt);
            }
            queue.Read(played, at(static_cast<double>(readAt)), at(static_cast<double>(readAt - time)),
                       Behind(readAt, written));
            if (numbered && played.back() != 0.0f) {
                // The last frame played was due by the writer's clock at its number; the device's block is read
                // at once.
                const double waited = static_cast<double>(readAt) - static_cast<double>(played.back()) / writerSpeed;
                lagMisses.resize(readAt / kRate + 1);
                lagMisses[readAt / kRate] = std::max(lagMisses[readAt / kRate], std::abs(queue.Lag() - waited));
            }
            if (time < kRate)
                continue;
            if (std::ranges::count(played, 0.0f) > 1) {
                ++gaps;
                lastGapAt = time;
            }
            const bool settled = time >= 5 * kRate;
            for (const float sample : played) {
                const float step = std::abs(sample - std::exchange(previous, sample));
                largestStep = settled ? std::max(largestStep, step) : 0.0f;
            }
            if (settled)
                mostSpare = std::max(mostSpare, queue.QueuedFrames());
        }
        lastLag = queue.Lag();
        const std::vector<audio::QueueSecond> all = audio::ReadQueueSeconds();
        this->seconds.assign(all.begin() + static_cast<std::ptrdiff_t>(secondsBefore), all.end());
        return *this;
    }

    /// The largest lag of a second from `from` on.
    std::int32_t MostLagFrom(std::size_t from) const {
        std::int32_t most = 0;
        for (std::size_t second = from; second < seconds.size(); ++second)
            most = std::max(most, seconds[second].meanLag);
        return most;
    }
};

TEST(PlaybackQueue, FollowsTheDeviceClockWithAShortQueueAndNoGap) {
    const struct {
        double writerSpeed;
        std::size_t readerBurst;
        std::size_t stallFrames;
    } kCases[] = {
        {1.0, 256, 0},
        {0.9997, 256, 0},
        {1.0003, 256, 0},
        {1.0, 1024, 0},
        {0.999, 1024, 0},
        {1.002, 256, 0},
        // A stall of 150 ms leaves as much again in the queue when the device comes back.
        {1.0, 256, 6615},
    };
    for (const auto& c : kCases) {
        const QueueRun run = QueueRun{c.writerSpeed, c.readerBurst, c.stallFrames}.Play(60);
        EXPECT_EQ(run.gaps, 0) << c.writerSpeed << " " << c.readerBurst;
        // The reserve, the writer's block that may arrive just before a read, and what the stretching lags behind
        // a drift of 0.2 %.
        EXPECT_LE(run.mostSpare, 128 + 256 + 64) << c.writerSpeed << " " << c.readerBurst << " " << c.stallFrames;
        // The lag that the music's lead is given is the one that the meter counts.
        ASSERT_FALSE(run.seconds.empty());
        EXPECT_NEAR(run.lastLag, run.seconds.back().meanLag, 16) << c.writerSpeed << " " << c.readerBurst;
    }
}

TEST(PlaybackQueue, ComesBackToItsReserveSoonAfterTheWriterStalled) {
    // Stalls of the writer as the game starts (three in four seconds, of 20 to 60 ms), then a single one in play,
    // through a song of three minutes read as the sound server reads. Each runs the queue dry once; within three
    // seconds the queue lags no more than 256 frames again, and at the end of the song by as much as at its start
    // (within 1 ms), whatever the two clocks' drift.
    for (const double speed : {1.0, 0.9995, 1.0005}) {
        const QueueRun run =
            QueueRun{.writerSpeed = speed,
                     .readerBurst = 1024,
                     .writerStalls = {{2 * kRate, 900}, {3 * kRate, 2600}, {5 * kRate, 1800}, {60 * kRate, 1500}}}
                .Play(180);
        std::uint32_t underruns = 0;
        for (std::size_t second = 1; second < run.seconds.size(); ++second)
            underruns += run.seconds[second].underruns;
        EXPECT_EQ(underruns, 4u) << speed;
        ASSERT_EQ(run.seconds.size(), 180u);
        EXPECT_LE(run.MostLagFrom(9), 256) << speed;
        EXPECT_LE(run.seconds[60].meanLag - run.seconds[58].meanLag, 256) << speed;
        EXPECT_LE(run.MostLagFrom(64), 160) << speed;
        EXPECT_NEAR(run.seconds[179].meanLag, run.seconds[20].meanLag, 44) << speed;
    }
}

TEST(PlaybackQueue, HoldsAReserveRaisedAfterAMinuteWithoutRunningDryForASecond) {
    // After a minute the hold is short again, but no shorter: the writer stalls half a second later, and the reserve
    // that the stall raised by a step still holds at the end of that second.
    const QueueRun run = QueueRun{.readerBurst = 1024, .writerStalls = {{kRate * 125 / 2, 1500}}}.Play(64);
    ASSERT_EQ(run.seconds.size(), 64u);
    EXPECT_EQ(run.seconds[62].underruns, 1u);
    EXPECT_EQ(run.seconds[62].reserve, kSteadyReserve + 64);
}

TEST(PlaybackQueue, KeepsTheReserveThatALateWriterNeeds) {
    // Every 4 s the writer is woken 9 to 12 ms late, far more than the first reserve. Where each late wake runs the
    // queue dry, the reserve learns to hold from one to the next after the second: no gap after that. Where only
    // some of them do, seconds apart, each costs a short gap and the reserve comes down in between. The lag stays
    // within 256 frames either way.
    const struct {
        std::size_t lateFrames;
        std::size_t readerBurst;
        int mostGaps;
        std::size_t quietFrom;  ///< No gap from this second on.
    } kCases[] = {{512, 256, 2, 10}, {400, 1024, 5, 60}};
    for (const auto& c : kCases) {
        const QueueRun run =
            QueueRun{.readerBurst = c.readerBurst, .latePeriod = 4 * kRate, .lateFrames = c.lateFrames}.Play(60);
        EXPECT_GE(run.gaps, 1) << c.lateFrames << " " << c.readerBurst;
        EXPECT_LE(run.gaps, c.mostGaps) << c.lateFrames << " " << c.readerBurst;
        EXPECT_LT(run.lastGapAt, c.quietFrom * kRate) << c.lateFrames << " " << c.readerBurst;
        EXPECT_LE(run.MostLagFrom(1), 256) << c.lateFrames << " " << c.readerBurst;
        // The meter tells the gaps apart: none was in what was written.
        std::uint32_t written = 0, read = 0;
        for (const audio::QueueSecond& second : run.seconds) {
            written += second.cardGaps;
            read += second.deviceGaps;
        }
        EXPECT_EQ(written, 0u) << c.lateFrames << " " << c.readerBurst;
        EXPECT_GE(read, 1u) << c.lateFrames << " " << c.readerBurst;
        EXPECT_LE(read, static_cast<std::uint32_t>(run.gaps)) << c.lateFrames << " " << c.readerBurst;
    }
}

TEST(PlaybackQueue, QueuesTheRaisedReserveOfAWriterThatTheDeviceHoldsBack) {
    // The machine's device reads blocks of 128 frames and holds the writer back while the queue holds more than the
    // writer's block. A writer whose thread sleeps 12.5 ms every 4 s runs the queue dry, which raises the reserve:
    // the writer queues that much more, and after a few such sleeps the reserve bridges them. Held back by its block
    // alone, it fell behind its clock by the raised reserve instead, which bridged nothing: every sleep ran the queue
    // dry again and raised the lag further, to 40 ms in a minute.
    const QueueRun run =
        QueueRun{.readerBurst = 128, .sleepPeriod = 4 * kRate, .sleepFrames = 550, .writerHeldAbove = 256}.Play(60);
    EXPECT_GE(run.gaps, 1);
    EXPECT_LE(run.gaps, 7);
    EXPECT_LE(run.MostLagFrom(1), 512 + kLagSpread);
}

TEST(PlaybackQueue, DropsWhatAStalledDeviceLeftBehindRatherThanPlayingItLate) {
    // The machine's device stops reading for 12 or 18 ms, as a sound server that played silence for that long, and
    // holds the writer back meanwhile: the writer is behind its clock by as much when the reads go on. Stretched away
    // at 3 % at most, that was heard late for the rest of the second (a lag of 227 and 346 frames over it); beyond
    // 256 frames it is dropped at once, and the second lags little more than the reserve, with no gap.
    for (const std::size_t stall : {529, 800}) {
        const QueueRun run = QueueRun{.readerBurst = 128, .stallFrames = stall, .writerHeldAbove = 256}.Play(5);
        EXPECT_EQ(run.gaps, 0) << stall;
        ASSERT_EQ(run.seconds.size(), 4u);
        EXPECT_GE(run.seconds[2].highestLag, static_cast<std::int32_t>(stall)) << stall;
        EXPECT_LE(run.seconds[2].meanLag, kSteadyReserve + 2 * kLagSpread) << stall;
        EXPECT_LE(run.seconds[3].meanLag, kSteadyReserve + kLagSpread) << stall;
    }
}

TEST(PlaybackQueue, HoldsAWriterBackBeyondItsBlockAndTheReservesRise) {
    // Room beyond the writer's block: none at first, then the rise of a read that ran the queue dry by 280 frames,
    // which raises the reserve by four steps of 64. The reader waits for the block and the reserve first.
    constexpr std::size_t kBlock = 256;
    constexpr std::size_t kRise = 4 * 64;
    audio::PlaybackQueue queue(1, kRate);
    std::vector<float> samples(1024, 0.5f);
    const auto fill = [&](std::size_t frames) {
        queue.Write(std::span(samples).first(frames), {});
        return queue.HasRoomBeyond(kBlock);
    };
    EXPECT_TRUE(fill(kBlock));
    EXPECT_FALSE(fill(1));
    fill(kBlock + kSteadyReserve - 1 - queue.QueuedFrames());
    EXPECT_FALSE(queue.ReadyFor(kBlock, {}));
    fill(1);
    EXPECT_TRUE(queue.ReadyFor(kBlock, {}));
    fill(1000 - queue.QueuedFrames());
    queue.Read(std::span(samples).first(kBlock), {});
    queue.Read(samples, {});
    ASSERT_EQ(queue.QueuedFrames(), 0u);
    EXPECT_TRUE(fill(kBlock + kRise));
    EXPECT_FALSE(fill(1));
}

TEST(PlaybackQueue, TellsWhatALateReadLeftFromTheLag) {
    // A device that reads 10 ms late every 4 s finds that much more queued then, and the next read takes it up. The
    // most that a read left shows it in those seconds alone; the lag over the second hardly moves, and the queue
    // neither runs dry nor keeps the surplus.
    constexpr std::int32_t kLateFrames = kRate / 100;
    const QueueRun run =
        QueueRun{.readerBurst = 1024, .readerLatePeriod = 4 * kRate, .readerLateFrames = kLateFrames}.Play(20);
    EXPECT_EQ(run.gaps, 0);
    for (std::size_t second = 2; second < run.seconds.size(); ++second) {
        const audio::QueueSecond& figures = run.seconds[second];
        const bool late = second % 4 == 0;
        EXPECT_EQ(figures.highestLag >= kSteadyReserve + kLateFrames - kLagSpread, late) << second;
        EXPECT_LE(figures.highestLag, kSteadyReserve + (late ? kLateFrames : 0) + kLagSpread) << second;
        EXPECT_LE(figures.meanLag, kSteadyReserve + kLagSpread) << second;
        EXPECT_EQ(figures.reserve, kSteadyReserve) << second;
    }
}

TEST(PlaybackQueue, AReaderThatWaitsALittleBridgesALateWriter) {
    // The machine's device waits up to 6 ms for a writer that is behind: a writer woken 8 ms late every 4 s never
    // runs the queue dry, and the reserve and the lag stay as they were. A writer that has stopped is not waited for.
    const QueueRun late =
        QueueRun{.readerBurst = 1024, .latePeriod = 4 * kRate, .lateFrames = 350, .readerWaitFrames = 265}.Play(60);
    EXPECT_EQ(late.gaps, 0);
    EXPECT_LE(late.MostLagFrom(2), 160);
    std::uint32_t waits = 0;
    for (const audio::QueueSecond& second : late.seconds) {
        waits += second.waits;
        EXPECT_EQ(second.reserve, kSteadyReserve);
    }
    EXPECT_GE(waits, 2u);

    audio::PlaybackQueue queue(1, kRate);
    const std::vector<float> block(256);
    queue.Write(block, zel::Duration{});
    EXPECT_FALSE(queue.ReadyFor(1024, std::chrono::milliseconds(10)));
    EXPECT_TRUE(queue.ReadyFor(128, std::chrono::milliseconds(10)));
    EXPECT_TRUE(queue.ReadyFor(1024, std::chrono::milliseconds(60)));
}

/// Stereo: a 441 Hz tone, `silence` frames as given, and the tone again; the tone starts on a peak, so that it has no
/// exact zero of its own.
std::vector<float> ToneAroundSilence(std::size_t silence, float toneLevel, float silenceLevel, bool bothChannels) {
    constexpr std::size_t kTone = 2000;
    std::vector<float> samples;
    for (std::size_t frame = 0; frame < 2 * kTone + silence; ++frame) {
        const bool inSilence = frame >= kTone && frame < kTone + silence;
        const float tone = toneLevel * static_cast<float>(std::cos(2.0 * std::numbers::pi * 441.0 * frame / kRate));
        const float left = inSilence ? silenceLevel : tone;
        samples.push_back(left);
        samples.push_back(inSilence && !bothChannels ? tone : left);
    }
    return samples;
}

TEST(GapCounter, CountsSilenceInsideSoundAsAListenerHearsIt) {
    const struct {
        std::size_t silence;
        float toneLevel;
        float silenceLevel;
        bool bothChannels;
        std::size_t expected;
    } kCases[] = {
        {31, 0.5f, 0.0f, true, 0},                                   // a click's length
        {32, 0.5f, 0.0f, true, 1},                                   // 0.7 ms
        {256, 0.5f, 0.0f, true, 1},                                  // a block of the card
        {4409, 0.5f, 0.0f, true, 1},   {4410, 0.5f, 0.0f, true, 0},  // a pause
        {256, 0.5f, 1e-5f, true, 0},                                 // quiet, but not silent
        {256, 0.5f, 0.0f, false, 0},                                 // one channel goes on
        {256, 0.0005f, 0.0f, true, 0},                               // under -60 dBFS on both sides
    };
    for (const auto& c : kCases) {
        const std::vector<float> samples = ToneAroundSilence(c.silence, c.toneLevel, c.silenceLevel, c.bothChannels);
        audio::GapCounter whole(2);
        EXPECT_EQ(whole.Feed(samples), c.expected) << c.silence << " " << c.silenceLevel;
        // Fed in blocks of 7 frames, which split the silence anywhere.
        audio::GapCounter blocks(2);
        std::size_t counted = 0;
        for (std::size_t start = 0; start < samples.size(); start += 14)
            counted +=
                blocks.Feed(std::span(samples).subspan(start, std::min<std::size_t>(14, samples.size() - start)));
        EXPECT_EQ(counted, c.expected) << c.silence << " in blocks";
    }
}

TEST(PlaybackQueue, CountsAGapThatWasWrittenOnBothSides) {
    // A gap that the card wrote reaches the device as it was: both sides count it, once. A second of sound is
    // written in the card's blocks and read in the device's, with the reserve ahead of each read.
    constexpr std::size_t kWriterBlock = 256, kReaderBlock = 1024, kAhead = 2 * kReaderBlock;
    std::vector<float> sound(2 * kAhead, 0.5f);
    const std::vector<float> gap = ToneAroundSilence(256, 0.5f, 0.0f, true);
    sound.insert(sound.end(), gap.begin(), gap.end());
    sound.resize(2 * (kRate + 2 * kAhead), 0.5f);
    const auto at = [](std::size_t frame) { return zel::Duration(std::llround(frame * 1e9 / kRate)); };

    audio::PlaybackQueue queue(2, kRate);
    std::vector<float> played(2 * kReaderBlock);
    const std::size_t secondsBefore = audio::ReadQueueSeconds().size();
    std::size_t written = 0;
    for (std::size_t time = 0; time <= kRate; time += kReaderBlock) {
        for (; written < time + kAhead; written += kWriterBlock)
            queue.Write(std::span(sound).subspan(2 * written, 2 * kWriterBlock), at(written));
        queue.Read(played, at(time));
    }
    const std::vector<audio::QueueSecond> seconds = audio::ReadQueueSeconds();
    ASSERT_EQ(seconds.size(), secondsBefore + 1);
    EXPECT_EQ(seconds.back().cardGaps, 1u);
    EXPECT_EQ(seconds.back().deviceGaps, 1u);
    EXPECT_EQ(seconds.back().underruns, 0u);
}

TEST(PlaybackQueue, CountsNoGapInWhatAFullQueueDropped) {
    // A full queue loses what is written on, gap and all: the device never plays it, so no gap was queued.
    constexpr std::size_t kQueueFrames = 16384, kReaderBlock = 1024;
    const auto at = [](std::size_t frame) { return zel::Duration(std::llround(frame * 1e9 / kRate)); };
    audio::PlaybackQueue queue(2, kRate);
    queue.Write(std::vector<float>(2 * kQueueFrames, 0.5f), at(0));
    queue.Write(ToneAroundSilence(256, 0.5f, 0.0f, true), at(kReaderBlock));
    ASSERT_EQ(queue.QueuedFrames(), kQueueFrames);

    std::vector<float> played(2 * kReaderBlock);
    const std::size_t secondsBefore = audio::ReadQueueSeconds().size();
    for (std::size_t time = 0; time <= kRate; time += kReaderBlock)
        queue.Read(played, at(time));
    const std::vector<audio::QueueSecond> seconds = audio::ReadQueueSeconds();
    ASSERT_EQ(seconds.size(), secondsBefore + 1);
    EXPECT_EQ(seconds.back().cardGaps, 0u);
}

TEST(PlaybackQueue, DropsWholeFramesAndKeepsEachChannelInItsPlace) {
    // Each frame's left sample is its number and its right one the number's negative; whatever is dropped or
    // stretched away, every frame played keeps them so, in order.
    constexpr std::size_t kReaderBlock = 128;
    const auto at = [](std::size_t frame) { return zel::Duration(std::llround(frame * 1e9 / kRate)); };
    for (const std::size_t written : {3001, 3002, 3003, 3004}) {
        audio::PlaybackQueue queue(2, kRate);
        std::vector<float> sound(2 * written);
        for (std::size_t frame = 0; frame < written; ++frame) {
            sound[2 * frame] = static_cast<float>(frame + 1);
            sound[2 * frame + 1] = -static_cast<float>(frame + 1);
        }
        queue.Write(sound, at(0));
        std::vector<float> played(2 * kReaderBlock);
        float last = 0.0f;
        for (std::size_t time = 0; queue.QueuedFrames() > kReaderBlock; time += kReaderBlock) {
            queue.Read(played, at(time));
            for (std::size_t frame = 0; frame < kReaderBlock; ++frame) {
                ASSERT_EQ(played[2 * frame], -played[2 * frame + 1]) << written << " at " << time + frame;
                ASSERT_GT(played[2 * frame], last) << written << " at " << time + frame;
                last = played[2 * frame];
            }
        }
        EXPECT_GT(last, static_cast<float>(kReaderBlock)) << written << ": something was dropped";
    }
}

TEST(PlaybackQueue, TakesUpAWriterHeldBehindOrAheadOfItsClock) {
    // A device that keeps the writer's queue short leaves the writer's lateness outside the queue: the reads take it up
    // as they take up a surplus or a shortage of their own, by a few frames more or fewer. Until they have, it is
    // heard late, or early, and counts in the lag.
    constexpr std::size_t kBlock = 1024;
    constexpr int kReads = 60;
    struct Run {
        std::size_t queued;
        std::int32_t lag;
    };
    const auto runFor = [&](double writerBehind) {
        audio::PlaybackQueue queue(1, kRate);
        std::vector<float> block(kBlock, 0.25f);
        std::vector<float> played(kBlock);
        const std::size_t secondsBefore = audio::ReadQueueSeconds().size();
        queue.Write(std::span(block).first(kBlock / 4), {});
        for (int read = 0; read < kReads; ++read) {
            const zel::Duration now = zel::Duration(std::llround(read * kBlock * 1e9 / kRate));
            queue.Write(block, now);
            queue.Read(played, now, {}, writerBehind);
        }
        const std::vector<audio::QueueSecond> seconds = audio::ReadQueueSeconds();
        EXPECT_EQ(seconds.size(), secondsBefore + 1);
        return Run{queue.QueuedFrames(), seconds.back().meanLag};
    };
    const Run onTime = runFor(0.0);
    const Run behind = runFor(400.0);
    const Run ahead = runFor(-400.0);
    EXPECT_LT(behind.queued + 100, onTime.queued);
    EXPECT_GT(ahead.queued, onTime.queued + 100);
    EXPECT_GT(behind.lag, onTime.lag + 100);
    EXPECT_LT(ahead.lag + 100, onTime.lag);
}

TEST(PlaybackQueue, TellsWhatTheWriterDidInItsLongestGapHowLateItWokeAndWhatTheDriverHeld) {
    // The writer's processor time between two blocks tells a slow block from one that waited. The clock starts a
    // second before the first block, as the machine's does long before it.
    constexpr std::size_t kBlock = 1024;
    constexpr auto kSpun = std::chrono::milliseconds(3);
    const auto at = [](std::size_t frame) { return zel::Duration(std::llround((frame + kRate) * 1e9 / kRate)); };
    audio::PlaybackQueue queue(1, kRate);
    std::vector<float> block(kBlock, 0.25f);
    std::vector<float> played(kBlock);
    const std::size_t secondsBefore = audio::ReadQueueSeconds().size();
    queue.Write(block, at(0));
    for (std::size_t time = 0; time <= kRate; time += kBlock) {
        // The block after the tenth read comes a block late, after the writer has worked for a while.
        const bool slow = time == 10 * kBlock;
        if (slow) {
            for (const zel::Duration start = zel::ThreadCpuTime(); zel::ThreadCpuTime() - start < kSpun;) {
            }
            queue.NoteWriterWake(std::chrono::microseconds(700));
        }
        queue.Write(block, at(time + (slow ? 2 * kBlock : kBlock)));
        // The driver holds 4 ms after the reads of the first half of the second and 6 ms after those of the rest.
        queue.NoteDriverHeld(std::chrono::milliseconds(time < kRate / 2 ? 4 : 6));
        queue.Read(played, at(time + kBlock));
    }
    const std::vector<audio::QueueSecond> seconds = audio::ReadQueueSeconds();
    ASSERT_EQ(seconds.size(), secondsBefore + 1);
    const audio::QueueSecond& second = seconds.back();
    EXPECT_GE(second.writeGapCpu, 3000);
    EXPECT_EQ(second.latestWriterWake, 700);
    // The reads came a block apart, and the slow block two; the first of each, with none before it, counts no gap.
    EXPECT_EQ(second.longestReadGap, kBlock * 1'000'000 / kRate);
    EXPECT_EQ(second.longestWriteGap, 2 * kBlock * 1'000'000 / kRate);
    // Weighed by the frames read, within a block's share of the step.
    EXPECT_NEAR(second.driverHeld, 5000, 2000 * kBlock / kRate + 1);
}

TEST(PlaybackQueue, StretchesEachChannelAlongStraightLinesThatJoinTheNextBlock) {
    // A writer 0.2 % fast, of a rising ramp on the left and its negative on the right, which start again every 2,048
    // frames. Each read that is stretched is a straight line within 3 % of the ramp's slope, its first and last frames
    // those that were queued, so that the next read goes on from there.
    constexpr std::size_t kChannels = 2, kFrames = 256, kRamp = 2048;
    constexpr float kSlope = 1.0f / kRamp;
    constexpr double kSpeed = 1.002;
    const auto at = [](double frame) { return zel::Duration(std::llround(frame * 1e9 / kRate)); };
    audio::PlaybackQueue queue(kChannels, kRate);
    std::vector<float> block(kFrames * kChannels), played(kFrames * kChannels);
    std::size_t written = 0;
    int stretched = 0;
    float previous = 0.0f;
    for (std::size_t time = 0; time < 10 * kRate; time += kFrames) {
        for (; static_cast<double>(written) / kSpeed <= static_cast<double>(time); written += kFrames) {
            for (std::size_t frame = 0; frame < kFrames; ++frame) {
                block[frame * kChannels] = static_cast<float>((written + frame) % kRamp) * kSlope;
                block[frame * kChannels + 1] = -block[frame * kChannels];
            }
            queue.Write(block, at(static_cast<double>(written) / kSpeed));
        }
        queue.Read(played, at(static_cast<double>(time)));
        const bool settled = time >= kRate;
        bool wrapped = false;
        for (std::size_t frame = 0; frame < kFrames; ++frame) {
            const float left = played[frame * kChannels];
            ASSERT_EQ(played[frame * kChannels + 1], -left) << time << " " << frame;
            // Where the ramp starts again, the line between its last frame and its first falls through.
            const bool wraps = left < 8 * kSlope || previous > 1.0f - 8 * kSlope;
            wrapped = wrapped || wraps;
            if (settled && !wraps) {
                ASSERT_GT(left - previous, kSlope * 0.965f) << time << " " << frame;
                ASSERT_LT(left - previous, kSlope * 1.035f) << time << " " << frame;
            }
            previous = left;
        }
        const float span = played[(kFrames - 1) * kChannels] - played[0];
        stretched += settled && !wrapped && std::abs(span - (kFrames - 1) * kSlope) > kSlope / 2;
    }
    EXPECT_GT(stretched, 10);
}

TEST(PlaybackQueue, StretchesRatherThanDropsFrames) {
    // At 5 kHz a frame dropped or repeated makes a step of up to twice the largest between neighbours.
    const float neighbours = static_cast<float>(2.0 * std::numbers::pi * 5000.0 / kRate);
    for (const double speed : {0.998, 1.002}) {
        const QueueRun run = QueueRun{.writerSpeed = speed, .toneFrequency = 5000.0}.Play(20);
        EXPECT_EQ(run.gaps, 0);
        EXPECT_LT(run.largestStep, neighbours * 1.05f) << speed;
    }
}

}  // namespace

TEST(PlaybackQueue, TellsALagThatFollowsWhatIsHeardThroughADrySpell) {
    // The machine's device reads blocks of 128 frames and holds the writer back beyond its block; the writer's thread
    // sleeps 7 to 18 ms every 4 s, which runs the queue dry and raises the reserve, on clocks that drift apart or not.
    // After every read the lag that the queue tells, by which the music is placed, is within 1 ms of how long the
    // last frame played waited. After a sleep longer than a stall the first read dropped what the writer had yet to
    // write from the lag as well, and told it 4 to 6 ms short for some 30 ms.
    constexpr double kMostMiss = kRate / 1000.0;
    for (const double speed : {1.0, 0.9995, 1.0005}) {
        for (const std::size_t sleep : {300, 550, 800}) {
            const QueueRun run = QueueRun{.writerSpeed = speed,
                                          .readerBurst = 128,
                                          .sleepPeriod = 4 * kRate,
                                          .sleepFrames = sleep,
                                          .writerHeldAbove = 256,
                                          .numbered = true}
                                     .Play(30);
            std::uint32_t underruns = 0;
            for (const audio::QueueSecond& second : run.seconds)
                underruns += second.underruns;
            EXPECT_GE(underruns, 2u) << speed << " " << sleep;
            ASSERT_EQ(run.lagMisses.size(), 30u);
            for (std::size_t second = 1; second < run.lagMisses.size(); ++second)
                EXPECT_LE(run.lagMisses[second], kMostMiss) << speed << " " << sleep << " " << second;
        }
    }
}

// A second of the device's reads is summed once its frames are read; what the last read took beyond it counts to the
// next second at that read's level, and each count starts again there.
TEST(QueueMeter, SumsEachSecondOfReadsAndCarriesWhatWasReadBeyondItIntoTheNext) {
    constexpr int kFramesASecond = 1000;
    const auto usage = [](int cpuMicroseconds) {
        return zel::ThreadUsage{.cpu = std::chrono::microseconds(cpuMicroseconds), .pageFaults = cpuMicroseconds};
    };
    const audio::QueueRead reads[] = {
        {.frames = 400,
         .spare = 10,
         .lag = 12,
         .underrun = true,
         .waitMicroseconds = 1,
         .writeGapMicroseconds = 100,
         .writeGapUsage = usage(10),
         .writerMoved = true,
         .cardGaps = 1},
        {.frames = 400,
         .spare = 30,
         .lag = 40,
         .reserve = 7,
         .writeGapMicroseconds = 300,
         .writeGapUsage = usage(30),
         .writerMoved = true,
         .driverHeldMicroseconds = 1100},
        {.frames = 300,
         .spare = 50,
         .lag = 50,
         .reserve = 9,
         .writeGapMicroseconds = 300,
         .writeGapUsage = usage(50),
         .deviceGaps = 2,
         .driverHeldMicroseconds = 2000},
        {.frames = 900, .spare = 20, .lag = 20, .reserve = 3},
    };
    const std::size_t before = audio::ReadQueueSeconds().size();
    audio::QueueMeter meter(kFramesASecond);
    for (const audio::QueueRead& read : reads)
        meter.NoteRead(read);
    const std::vector<audio::QueueSecond> seconds = audio::ReadQueueSeconds();
    ASSERT_EQ(seconds.size(), before + 2);

    const audio::QueueSecond& first = seconds[before];
    EXPECT_EQ(std::pair(first.lowestSpare, first.highestSpare), std::pair(10, 50));
    EXPECT_EQ(first.meanSpare, 28);  // (10 * 400 + 30 * 400 + 50 * 300) / 1100
    EXPECT_EQ(first.meanLag, 33);    // (12 * 400 + 40 * 400 + 50 * 300) / 1100
    EXPECT_EQ(first.highestLag, 50);
    EXPECT_EQ(first.reserve, 9);
    EXPECT_EQ(first.driverHeld, 945);  // (1100 * 400 + 2000 * 300) / 1100
    EXPECT_EQ(std::pair(first.underruns, first.waits), std::pair(1u, 1u));
    EXPECT_EQ(first.writerMoves, 2u);
    EXPECT_EQ(std::pair(first.cardGaps, first.deviceGaps), std::pair(1u, 2u));
    EXPECT_EQ(first.longestWriteGap, 300);
    EXPECT_EQ(std::pair(first.writeGapCpu, first.writeGapFaults), std::pair(30, 30)) << "of the first longest gap";

    const audio::QueueSecond& second = seconds[before + 1];
    EXPECT_EQ(std::pair(second.lowestSpare, second.highestSpare), std::pair(20, 20));
    EXPECT_EQ(second.meanSpare, 23);  // (50 * 100 + 20 * 900) / 1000
    EXPECT_EQ(second.meanLag, 23);
    EXPECT_EQ(second.driverHeld, 200);  // 2000 * 100 / 1000
    EXPECT_EQ(second.reserve, 3);
    EXPECT_EQ(std::pair(second.underruns, second.writerMoves), std::pair(0u, 0u));
    EXPECT_EQ(second.longestWriteGap, 0);
}

// Two hours of seconds are kept, and none after them. The seconds are the process's own, so they are filled in a
// child process, which leaves them as they were for the tests that run after this one in the same process.
TEST(QueueMeter, KeepsTwoHoursOfSeconds) {
    constexpr int kFramesASecond = 10;
    constexpr std::size_t kKept = 7200;
    const std::size_t before = audio::ReadQueueSeconds().size();
    const auto fillAndCheck = [&] {
        audio::QueueMeter meter(kFramesASecond);
        for (std::size_t second = before; second < kKept + 2; ++second)
            meter.NoteRead({.frames = kFramesASecond, .spare = 1});
        const std::vector<audio::QueueSecond> seconds = audio::ReadQueueSeconds();
        std::exit(seconds.size() == kKept && seconds.back().meanSpare == 1 ? 0 : 1);
    };
    EXPECT_EXIT(fillAndCheck(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(audio::ReadQueueSeconds().size(), before);
}
