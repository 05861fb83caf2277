#!/usr/bin/env python3
"""Finds each time that one of the game's sound threads, woken or preempted, waited long for a processor, and what
held the processor that it was queued on.

measure-sound records the kernel's scheduler events on the sound's processors with perf (apt-get install linux-perf)
while the game plays. A wait is counted from a thread's wake, or its preemption, to its next switch onto a processor;
the threads that ran meanwhile on the processor where it was queued are its holders, and the kernel's stack at which
the longest of them gave the processor up tells how it held it:

- inside the kernel: a system call, a page fault, the kernel's own work; a kernel started without preemption
  (`preempt=none`) keeps a woken thread waiting behind such a thread, whatever its priority;
- in user space, preempted only by an interrupt that came late: the wake sends one at once, so the processor itself
  stood still meanwhile, which the host of a virtual machine does;
- idle: the processor slept, and was woken late, which again is the host's;
- at a real-time priority: another real-time thread (the sound's own, or another program's) ran first.

    scripts/sound_waits.py PERF_DATA TID,TID,...    the waits of those threads of 2 ms or more
"""
import argparse
import collections
import re
import subprocess
import sys

# Of a thread woken: a wait this long for a processor is taken apart.
LONGEST_FAIR_WAIT_MS = 2.0
# Enough of the kernel's stack at a switch to tell a system call, a page fault and an interrupt apart.
STACK_FRAMES = 12
# The switches of each processor kept, in seconds: longer than any wait.
HISTORY_SECONDS = 0.2
# The kernel's entry for an interrupt of the processor's own, such as the rescheduling one that a wake sends.
INTERRUPT = "asm_sysvec_"
# The idle task's id on every processor.
IDLE = "0"
# Below this kernel priority a thread is at a real-time one.
REAL_TIME_BELOW = 100
# The kernel's stack is taken at the switches alone: what a holder was doing as it gave its processor up.
EVENTS = ["sched:sched_switch/call-graph=fp/", "sched:sched_waking", "sched:sched_migrate_task"]

LINE = re.compile(r"\s*(.*?)\s+(\d+)\s+\[(\d+)\]\s+([\d.]+):\s+sched:(\w+):\s+(.*)")
WAKING = re.compile(r"comm=(.*) pid=(\d+) prio=(\d+) target_cpu=(\d+)")
MIGRATE = re.compile(r"comm=(.*) pid=(\d+) prio=(\d+) orig_cpu=(\d+) dest_cpu=(\d+)")
SWITCH = re.compile(r"prev_comm=(.*) prev_pid=(\d+) prev_prio=(\d+) prev_state=(\S+) ==> "
                    r"next_comm=(.*) next_pid=(\d+) next_prio=(\d+)")


def record(path, processors):
    """Starts recording the scheduler's events on `processors` into `path`, with the kernel's stacks and the
    monotonic clock's times; interrupt it to stop."""
    events = [part for event in EVENTS for part in ("-e", event)]
    return subprocess.Popen(["perf", "record", *events, "--kernel-callchains", "-k", "CLOCK_MONOTONIC",
                             "--mmap-pages", "2048",
                             "-C", ",".join(map(str, sorted(processors))), "-o", str(path)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def how_held(pid, stack, priority):
    """How a holder kept the processor, by the kernel's stack at which it gave it up."""
    if pid == IDLE:
        return "idle, woken late"
    if priority < REAL_TIME_BELOW:
        return "at a real-time priority"
    if "__cond_resched" in stack or "kthread" in stack:
        return "inside the kernel"
    if "asm_exc_page_fault" in stack:
        return "inside the kernel, a page fault"
    if "do_syscall_64" in stack:
        return "inside the kernel, a system call"
    if interrupt := next((frame for frame in stack if frame.startswith(INTERRUPT)), None):
        return f"in user space, preempted by a late interrupt ({interrupt.removeprefix(INTERRUPT)})"
    return "not told"


def events(path):
    """The events of a recording in order, each with the kernel's stack of a switch."""
    script = subprocess.Popen(["perf", "script", "-i", str(path), "-F", "comm,tid,cpu,time,event,trace,ip,sym",
                               "--max-stack", str(STACK_FRAMES)],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, errors="replace")
    current, stack = None, []
    for line in script.stdout:
        if line.startswith("\t"):
            if current and len(frame := line.split()) > 1:
                stack.append(frame[1])
        elif found := LINE.match(line):
            if current:
                yield current, stack
            current, stack = found, []
    if current:
        yield current, stack
    script.wait()


def waits(path, tids, least_ms=LONGEST_FAIR_WAIT_MS):
    """The waits of `tids` for a processor of `least_ms` or more: (monotonic time of the wake, thread, ms waited,
    processor queued on, holder's name, pid, how it held it, ms that it held it)."""
    pending, running, on_cpu = {}, {}, {}
    history = collections.defaultdict(collections.deque)
    found = []
    for event, stack in events(path):
        at, processor, kind, rest = float(event[4]), int(event[3]), event[5], event[6]
        if kind == "sched_waking":
            woken = WAKING.match(rest)
            if woken and woken[2] in tids and woken[2] not in pending and woken[2] not in running:
                pending[woken[2]] = (at, [(at, int(woken[4]))])
        elif kind == "sched_migrate_task":
            moved = MIGRATE.match(rest)
            if moved and moved[2] in pending:
                pending[moved[2]][1].append((at, int(moved[5])))
        elif kind == "sched_switch" and (switch := SWITCH.match(rest)):
            if processor in on_cpu:
                kept = history[processor]
                kept.append((on_cpu[processor], at, switch[1], switch[2], int(switch[3]), stack))
                while kept and kept[0][1] < at - HISTORY_SECONDS:
                    kept.popleft()
            running.pop(switch[2], None)
            on_cpu[processor], running[switch[6]] = at, processor
            if switch[2] in tids and switch[4].startswith("R"):
                pending[switch[2]] = (at, [(at, processor)])
            if switch[6] in pending:
                woken, places = pending.pop(switch[6])
                if (at - woken) * 1000 >= least_ms and (wait := holder(woken, at, switch[6], places, history)):
                    found.append(wait)
    return found


def holder(woken, ran, tid, places, history):
    """What held the processors that a thread was queued on between its wake and its run: the longest holder. None
    where the thread ran there meanwhile, which events lost by the recording make look like a wait, or where nothing
    was recorded of the processors (before the thread was moved to those recorded)."""
    held = collections.Counter()
    how = {}
    ends = [at for at, _ in places[1:]] + [ran]
    for (start, processor), end in zip(places, ends):
        for began, left, name, pid, priority, stack in history[processor]:
            part = min(left, end) - max(began, start)
            if part > 0 and pid == tid:
                return None
            if part > 0:
                held[(name, pid, processor)] += part * 1000
                how[(name, pid, processor)] = how_held(pid, stack, priority)
    if not held:
        return None
    (name, pid, processor), ms = held.most_common(1)[0]
    return woken, tid, (ran - woken) * 1000, processor, name, pid, how[(name, pid, processor)], ms


def summary(found, names, start=0.0, least_ms=LONGEST_FAIR_WAIT_MS):
    """Lines for measure-sound: the waits by how they were held, then each, with its time since `start`; `names` gives
    the sound threads' names."""
    kinds = collections.Counter(wait[6] for wait in found)
    lines = [f"waits of the sound threads for a processor of {least_ms} ms or more: {len(found)}; "
             + ", ".join(f"{kind}: {count}" for kind, count in kinds.most_common())]
    for woken, tid, waited, processor, name, pid, how, ms in found:
        lines.append(f"at {woken - start:.2f} s: {names.get(tid, tid)} waited {waited:.2f} ms for processor "
                     f"{processor}, held by {name} ({pid}) for {ms:.2f} ms, {how}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("data")
    parser.add_argument("tids", help="the threads' ids, with commas")
    parser.add_argument("--least", type=float, default=LONGEST_FAIR_WAIT_MS, help="in ms")
    arguments = parser.parse_args()
    found = waits(arguments.data, set(arguments.tids.split(",")), arguments.least)
    for line in summary(found, {}, least_ms=arguments.least):
        print(line)


if __name__ == "__main__":
    sys.exit(main())
