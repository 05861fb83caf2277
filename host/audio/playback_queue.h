#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

#include "host/audio/gap_counter.h"
#include "host/audio/queue_meter.h"
#include "host/zel/time.h"

namespace audio {

/// Carries frames from a writer paced by the host clock to a device that reads in bursts, by a clock of its own.
/// Each read should leave a small reserve beyond what the device takes. The queue follows its level as if the
/// writer's blocks came in evenly, which the phase of the two clocks does not change, and takes up what that shows
/// above or below the reserve by reading a few frames more or fewer and stretching them over the device's block.
/// So the two clocks never drift apart and the latency never grows. One writer and one reader; neither waits or
/// allocates.
class PlaybackQueue {
public:
    PlaybackQueue(int channels, int sampleRate);

    /// What does not fit is lost.
    void Write(std::span<const float> samples, zel::Duration now);
    /// A writer that waits for its blocks to be due, or for the reader, tells how late it woke for one: with what it
    /// did between its blocks, that tells why a block came late. Any thread.
    void NoteWriterWake(zel::Duration late);
    /// Whether a read of `frames` now would play without silence, or would not be helped by waiting for the writer
    /// because it has written nothing for a while. For the reader, which may wait a little for a writer woken late.
    bool ReadyFor(std::size_t frames, zel::Duration now) const;
    /// Fills all of `samples`, with silence where there is nothing to play. `waited` is how long the reader waited
    /// for the writer first. `writerBehind` is how many frames the writer is behind its own clock, or ahead of it
    /// when negative, for a writer that the reader holds back: the queue takes that up as it takes up its own level,
    /// and counts it in the lag that it reports.
    void Read(std::span<float> samples, zel::Duration now, zel::Duration waited = {}, double writerBehind = 0.0);

    /// For the reader: what the device's driver holds after its reads, as far as it is known, which the reads note.
    void NoteDriverHeld(zel::Duration held) { m_driverHeld = held; }
    /// For the reader: the writer's threads were moved onto its processor, which the next read notes.
    void NoteWriterMoved() { m_writerMoved = true; }

    std::size_t QueuedFrames() const;
    /// For a writer that the reader holds back while the queue is full: whether it holds no more than `most` frames
    /// and the reserve's rise after it ran dry. The rise is held in the queue, where it bridges the writer's next late
    /// wake; held back by `most` alone, the writer would fall behind its clock by it, heard only as latency, and the
    /// reads would leave no more than before. Any thread.
    bool HasRoomBeyond(std::size_t most) const;
    /// The frames that a frame waits here beyond the device's block, smoothed over the last reads, with what a writer
    /// held back owes to its clock. Any thread.
    double Lag() const { return m_lag; }

private:
    /// Takes `frames` frames, or all that there are, and pads with silence.
    void TakeFrames(std::span<float> samples, std::size_t frames);
    /// The frames that would be queued now if the writer's last block had come in frame by frame.
    double EvenLevel(std::size_t queued, zel::Duration now) const;
    /// Frames to take for a block of `frames`, by the level that a read of that many leaves.
    std::size_t FramesToTake(std::size_t frames, std::size_t queued, double spare);
    /// A read found `missing` frames fewer than it took. The reserve grows with the first read of a dry spell; a
    /// spell that lasts found the writer stopped rather than late, and raises it by a step only.
    void NoteDry(std::size_t missing);
    /// A read found enough again after a dry spell.
    void EndDrySpell();
    /// A read of `frames` left `spare`: the reserve may come down.
    void NoteSpare(std::size_t frames, std::ptrdiff_t spare);
    /// Counts the gaps in what was written since the last read and in what this read played, and notes the read.
    void NoteRead(QueueRead& read, std::span<const float> samples);
    /// Since the reader last asked: the writer's longest wait between two blocks, with what it did meanwhile, and
    /// its latest wake.
    void TakeWriterFigures(QueueRead& read);

    const std::size_t m_channels;
    const std::size_t m_framesPerSecond;
    const double m_framesPerNanosecond;
    std::vector<float> m_ring;
    /// Samples since the start.
    std::atomic<std::size_t> m_written = 0;
    std::atomic<std::size_t> m_read = 0;
    /// The writer's last block.
    std::atomic<zel::Duration::rep> m_lastWriteTime = 0;
    std::atomic<std::size_t> m_lastWriteFrames = 0;
    /// In nanoseconds, since the reader last took it, with what the writer used and met in that gap.
    std::atomic<zel::Duration::rep> m_longestWriteGap = 0;
    std::atomic<zel::Duration::rep> m_gapCpu = 0;
    std::atomic<std::int64_t> m_gapFaults = 0;
    std::atomic<std::int64_t> m_gapWaits = 0;
    std::atomic<std::int64_t> m_gapPreemptions = 0;
    zel::ThreadUsage m_writerUsage;                    ///< The writer's own, at its last block.
    std::atomic<zel::Duration::rep> m_latestWake = 0;  ///< Since the reader last took it.
    /// The writer's: gaps in what it wrote, which were in the sound before the queue; taken by the reader.
    GapCounter m_writtenGaps;
    std::atomic<std::size_t> m_cardGaps = 0;

    // The reader's own, in frames.
    GapCounter m_readGaps;  ///< In what the device played.
    std::vector<float> m_stretch;
    bool m_refilling = true;
    std::atomic<double> m_reserve;    ///< Read by the writer's thread too.
    double m_level = 0.0;             ///< The even level after a read, smoothed.
    std::atomic<double> m_lag = 0.0;  ///< The same, for other threads.
    bool m_levelKnown = false;
    double m_owed = 0.0;  ///< Frames to drop, or to add when negative, that did not make a whole one yet.
    /// How long the reserve holds before it may come down a step; longer where it came down too soon before.
    std::size_t m_holdFrames;
    std::size_t m_sinceChange = 0;    ///< Read since the reserve last changed, or held.
    std::size_t m_sinceUnderrun = 0;  ///< Read since the queue last ran dry.
    std::size_t m_dryFrames = 0;      ///< Missing so far in a dry spell.
    double m_reserveBeforeDry = 0.0;
    bool m_loweredSinceUnderrun = false;
    /// The least that a read left since the reserve last changed; the reserve comes down only when that shows room.
    std::ptrdiff_t m_leastSpare = 0;
    zel::Duration::rep m_lastReadTime = 0;
    zel::Duration m_driverHeld{};
    bool m_writerMoved = false;
    QueueMeter m_meter;
};

}  // namespace audio
