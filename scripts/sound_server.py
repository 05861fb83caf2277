"""A virtual display and a sound server of a run's own, for the scripts that play the game through the machine's real
sound device: the server plays into a null sink, whose monitor a recorder can capture. Neither is a dependency of the
game (apt-get install pulseaudio pulseaudio-utils xvfb)."""
import os
import subprocess
import sys
import time
from pathlib import Path

RATE = 44100
# With real_time, every thread of the server: above the game's sound threads (10), as a system's sound server is set
# up on a machine that plays in real time.
SERVER_REAL_TIME_PRIORITY = 20
SINK = "measure"


def wait_for(path, seconds=10):
    for _ in range(seconds * 10):
        if path.exists():
            return
        time.sleep(0.1)
    sys.exit(f"{path} did not appear")


def start_display():
    """An Xvfb server and its display's name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        return server, ":" + pipe.readline().strip()


def start_sound_server(folder, log, real_time=False, plain=False):
    """A server whose socket and state are in `folder`, with its null sink, and the address for PULSE_SERVER. With
    `real_time` its threads run at a real-time priority; with `plain` it asks for no higher priority of its own."""
    socket = folder / "native"
    priority = ["--realtime=no", "--high-priority=no"] if plain else []
    server = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", *priority, "--log-target=file:" + str(log),
         "-L", f"module-null-sink sink_name={SINK} rate={RATE}", "-L", f"module-native-protocol-unix socket={socket}"],
        env={**os.environ, "XDG_RUNTIME_DIR": str(folder), "HOME": str(folder)},
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(socket)
    if real_time:
        # The server's own threads are all there once it listens: its main thread, which asks the game for sound,
        # and the sink's.
        for thread in Path(f"/proc/{server.pid}/task").iterdir():
            os.sched_setscheduler(int(thread.name), os.SCHED_FIFO, os.sched_param(SERVER_REAL_TIME_PRIORITY))
    return server, f"unix:{socket}"
