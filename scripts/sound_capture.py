#!/usr/bin/env python3
"""Figures of a capture of the game's output: a WAV file of 32-bit floats, as parec writes it.

Peak and RMS, samples at the capture's ceiling, flat runs (a clipped stretch holds one value), and dropouts: runs of
exact zeros in both channels inside the music, that is with sound on both sides.
"""

import argparse
import array
import math
import struct
import sys

# A run of this many equal samples is a flat top, not a slow wave.
FLAT_RUN = 50
# The bit crusher holds a value for at most this many frames; a longer run is held by something else.
CRUSHER_HOLD = 30
# Exact zeros this long inside the music are a gap in the output (0.7 ms at 44100 Hz); from the longest on, a pause
# between scenes.
DROPOUT_FRAMES = 32
LONGEST_DROPOUT = 4410
# The music around a dropout is louder than this on both sides.
AUDIBLE = 10 ** (-60 / 20)
NEIGHBOURHOOD = 441


def read_wav(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a RIFF/WAVE file")
    position, fmt, samples = 12, None, None
    while position + 8 <= len(data):
        tag, size = data[position:position + 4], struct.unpack_from("<I", data, position + 4)[0]
        body = data[position + 8:position + 8 + size] if size != 0xFFFFFFFF else data[position + 8:]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
        elif tag == b"data":
            samples = body
            break
        position += 8 + size + (size & 1)
    if not fmt or samples is None or fmt[0] not in (3, 0xFFFE) or fmt[5] != 32:
        sys.exit(f"{path}: wants 32-bit float samples")
    values = array.array("f")
    values.frombytes(samples[:len(samples) // 4 * 4])
    return values, fmt[1], fmt[2]


def read_raw(path, channels, rate):
    """Interleaved 32-bit floats without a header, as the audio library's file device writes them."""
    values = array.array("f")
    with open(path, "rb") as file:
        data = file.read()
    values.frombytes(data[:len(data) // 4 * 4])
    return values, channels, rate


def decibels(value):
    return 20 * math.log10(value) if value > 0 else float("-inf")


def measure(values, channels, rate):
    frames = len(values) // channels
    peak = max((abs(v) for v in values), default=0.0)
    # Leading and trailing silence is the game starting and ending, not the mix.
    first = next((i for i in range(frames) if any(values[i * channels + c] for c in range(channels))), frames)
    last = next((i for i in range(frames - 1, -1, -1) if any(values[i * channels + c] for c in range(channels))), -1)
    played = values[first * channels:(last + 1) * channels]
    rms = math.sqrt(sum(v * v for v in played) / len(played)) if played else 0.0

    at_ceiling = sum(1 for v in values if peak > 0 and abs(v) == peak)
    flat_runs, over_crusher_hold, longest_flat = 0, 0, 0
    for channel in range(channels):
        run, previous = 0, None
        for i in range(channel, len(values), channels):
            value = values[i]
            run = run + 1 if value == previous and value != 0.0 else 1
            previous = value
            if run == FLAT_RUN:
                flat_runs += 1
            if run == CRUSHER_HOLD + 1:
                over_crusher_hold += 1
            longest_flat = max(longest_flat, run if value != 0.0 else 0)

    silent = [not any(values[i * channels + c] for c in range(channels)) for i in range(frames)]
    loud = [max(abs(values[i * channels + c]) for c in range(channels)) > AUDIBLE for i in range(frames)]
    dropouts, longest_dropout, i = [], 0, first
    while i <= last:
        if not silent[i]:
            i += 1
            continue
        start = i
        while i <= last and silent[i]:
            i += 1
        length = i - start
        before = any(loud[max(0, start - NEIGHBOURHOOD):start])
        after = any(loud[i:i + NEIGHBOURHOOD])
        if DROPOUT_FRAMES <= length < LONGEST_DROPOUT and before and after:
            dropouts.append((start, length))
            longest_dropout = max(longest_dropout, length)
    minutes = (last - first + 1) / rate / 60 if last >= first else 0
    return {
        "seconds": round(frames / rate, 1),
        "peak": round(peak, 4),
        "peak_dbfs": round(decibels(peak), 1),
        "rms_dbfs": round(decibels(rms), 1),
        "at_peak": at_ceiling,
        "over_full_scale": sum(1 for v in values if abs(v) > 1.0),
        "flat_runs": flat_runs,
        "flat_runs_over_crusher_hold": over_crusher_hold,
        "longest_flat": longest_flat,
        "dropouts": len(dropouts),
        "dropouts_per_minute": round(len(dropouts) / minutes, 1) if minutes else 0,
        "longest_dropout_ms": round(longest_dropout / rate * 1000, 1),
        "dropouts_at_s": [round(start / rate, 2) for start, _ in dropouts],
        "dropout_lengths_ms": [round(length / rate * 1000, 1) for _, length in dropouts],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("capture")
    arguments = parser.parse_args()
    values, channels, rate = read_wav(arguments.capture)
    for key, value in measure(values, channels, rate).items():
        print(f"{key}: {value}")


if __name__ == "__main__":
    main()
