#!/usr/bin/env python3
"""Finds the moments at which a thread above every sound thread could not run.

A thread of its own at a real-time priority, above the game's sound threads and the sound server's, sleeps a
millisecond at a time and writes down each wake that came late, with when it was and the processor time that the host
of a virtual machine took meanwhile. A thread at that priority waits for no thread of user space: a late wake is a
stall of its processor, which the host took, or which an ordinary thread held inside a kernel started without
preemption (`preempt=none`), and what the game's sound or the server did wrong in it is not theirs. Its own process,
so that the measuring script's other threads never hold it up.

    scripts/machine_stalls.py OUT SECONDS       writes "wall time, ms late, host's ticks" lines to OUT
"""
import os
import sys
import time

# Above the sound server's threads as scripts/measure-sound runs them (20) and the game's sound threads (10).
PRIORITY = 30
SLEEP_SECONDS = 0.001
# A wake later than this past its time is written down.
LATE_SECONDS = 0.0015
# Of the processor times of /proc/stat's first line: user, nice, system, idle, iowait, irq, softirq, steal.
STOLEN_FIELD = 7


def stolen_ticks():
    with open("/proc/stat") as file:
        fields = file.readline().split()[1:]
    return int(fields[STOLEN_FIELD]) if len(fields) > STOLEN_FIELD else 0


def read(path):
    """The stalls written to `path`: (wall time, ms late) each; none if the probe could not run."""
    stalls = []
    if not os.path.exists(path):
        return stalls
    with open(path) as file:
        for line in file:
            at, late, _ = line.split()
            stalls.append((float(at), float(late)))
    return stalls


def main():
    out, seconds = sys.argv[1], float(sys.argv[2])
    os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(PRIORITY))
    end = time.monotonic() + seconds
    before = stolen_ticks()
    with open(out, "w") as file:
        last = time.monotonic()
        while last < end:
            time.sleep(SLEEP_SECONDS)
            now = time.monotonic()
            late = now - last - SLEEP_SECONDS
            if late > LATE_SECONDS:
                stolen = stolen_ticks()
                file.write(f"{time.time():.4f} {late * 1000:.2f} {stolen - before}\n")
                file.flush()
                before = stolen
            last = now


if __name__ == "__main__":
    main()
