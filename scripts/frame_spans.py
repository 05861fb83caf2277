"""Frames a second of the main screen's window in each stretch of a run, and what the processors spent on them.

`sample PID LOG OUT` runs beside the game until it ends: every 0.1 s it appends the scene changes that the game's log
has shown since ("T attach NAME", "T detach NAME"; a developer page that opens and closes in its runner is a visit
of its own, "page_NAME") and the processor time so far of the software rasteriser's threads and of the whole game
("T cpu RASTERISER_NS ALL_NS").
`report SWAPS SAMPLES [MARKS]` gives each stretch's frames a second, its p50 / p99 / longest frame and the processor
time a frame: each stretch that MARKS names ("NAME START END"), or else each visit of a scene, less its first second
and its last half second.
"""

import bisect
import collections
import os
import sys
import time

SAMPLE_SECONDS = 0.1
RASTERISER_THREAD = "llvmpipe"
# What the game logs as a scene or a developer page comes and goes, and whether it comes or goes.
SCENE_CHANGES = (("Attach: out ", "attach"), ("Detach: in ", "detach"))
PAGE_CHANGES = (("open page ", "attach"), ("close page ", "detach"))
VISIT_LEAD_SECONDS = 1.0
VISIT_TAIL_SECONDS = 0.5
SHORTEST_STRETCH_SECONDS = 1.0


def processor_ns(pid):
    rasteriser = everything = 0
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as comm, open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                name, ns = comm.read().strip(), int(stat.read().split()[0])
        except (OSError, ValueError, IndexError):
            continue  # the thread ended as it was read
        everything += ns
        if name.startswith(RASTERISER_THREAD):
            rasteriser += ns
    return rasteriser, everything


def changes(line):
    """The scene or page that a line of the log sees come or go, as (kind, name)."""
    for word, kind in SCENE_CHANGES:
        at = line.find(word)
        if at >= 0:
            yield kind, "_".join(line[at + len(word):].split())
    for word, kind in PAGE_CHANGES:
        at = line.find(word)
        if at >= 0:
            # "open page 3: NAME" and "close page NAME"
            name = line[at + len(word):].split(": ", 1)[-1] if kind == "attach" else line[at + len(word):]
            yield kind, "page_" + "_".join(name.split())


def sample(pid, log_path, out_path):
    read = 0
    with open(out_path, "a") as out:
        while os.path.exists(f"/proc/{pid}"):
            now = time.time()
            try:
                with open(log_path, "rb") as log:
                    log.seek(read)
                    text = log.read()
            except OSError:
                text = b""
            # Only whole lines: the rest is read again next time.
            whole = text[: text.rfind(b"\n") + 1]
            read += len(whole)
            for line in whole.decode(errors="replace").splitlines():
                for kind, name in changes(line):
                    out.write(f"{now:.3f} {kind} {name}\n")
            counts = processor_ns(pid)
            if counts:
                out.write(f"{now:.3f} cpu {counts[0]} {counts[1]}\n")
            out.flush()
            time.sleep(SAMPLE_SECONDS)


def visits(events, end):
    """Each scene's stretches: from its attach to its detach or to the next scene's attach."""
    scene, start = None, 0.0
    for at, kind, name in events:
        if scene and (kind == "attach" or name == scene):
            yield scene, start, at
            scene = None
        if kind == "attach":
            scene, start = name, at
    if scene:
        yield scene, start, end


def report(swaps_path, samples_path, marks_path=None):
    swaps = [line.split() for line in open(swaps_path)]
    # The main screen's window shows every frame; the sub screen's may rest or keep its picture. Of two that swap as
    # often, the first to swap (the counter keeps that order).
    counts = collections.Counter(window for _, window in swaps)
    main = max(counts, key=counts.get)
    times = [float(at) for at, window in swaps if window == main]
    cpu, events = [], []
    for line in open(samples_path):
        words = line.split()
        if words[1] == "cpu":
            cpu.append((float(words[0]), int(words[2]), int(words[3])))
        else:
            events.append((float(words[0]), words[1], words[2]))
    cpu_times = [at for at, _, _ in cpu]
    if marks_path:
        stretches = [(name, float(start), float(end)) for name, start, end in (l.split() for l in open(marks_path))]
    else:
        stretches = [(scene, start + VISIT_LEAD_SECONDS, end - VISIT_TAIL_SECONDS)
                     for scene, start, end in visits(events, times[-1])]
    for name, start, end in stretches:
        # The stretch runs from the first processor sample in it to the last, and holds the swaps between them.
        first, last = bisect.bisect_left(cpu_times, start), bisect.bisect_right(cpu_times, end) - 1
        if last <= first or cpu_times[last] - cpu_times[first] < SHORTEST_STRETCH_SECONDS:
            continue
        stretch = times[bisect.bisect(times, cpu_times[first]):bisect.bisect(times, cpu_times[last])]
        if len(stretch) < 3:
            print(f"{name:28} {len(stretch)} frames in {cpu_times[last] - cpu_times[first]:.1f} s")
            continue
        frames = sorted((b - a) * 1e3 for a, b in zip(stretch, stretch[1:]))
        at = lambda share: frames[min(len(frames) - 1, int(share * len(frames)))]
        rasteriser = (cpu[last][1] - cpu[first][1]) / 1e6 / len(frames)
        everything = (cpu[last][2] - cpu[first][2]) / 1e6 / len(frames)
        print(f"{name:28} {stretch[-1] - stretch[0]:5.1f} s {len(frames) / (stretch[-1] - stretch[0]):5.1f} "
              f"frames a second, p50 {at(0.5):5.1f} / p99 {at(0.99):6.1f} / longest {frames[-1]:6.1f} ms; "
              f"rasteriser {rasteriser:5.1f}, all threads {everything:5.1f} ms a frame")


if __name__ == "__main__":
    if sys.argv[1] == "sample":
        sample(int(sys.argv[2]), sys.argv[3], sys.argv[4])
    else:
        report(*sys.argv[2:])
