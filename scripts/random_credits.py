"""Credits of random input for the driver, and the builds that play them; shared by scripts/soak and
scripts/kill-credits."""
import os
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DRIVER = "bin/quillmarrow-drive"

# What bad luck does during a credit: the faults that a running cabinet can meet and must live through.
RUNNING_FAULTS = [
    "service-down", "service-slow", "service-busy", "service-error", "service-lost-reply", "service-refuses",
    "service-maintenance", "service-unreachable", "reader-read", "printer-jam", "printer-ribbon", "balance-low",
    "camera-unplugged",
]
CARDS = ["E004010203040506", "E0040A0B0C0D0E0F", "E004112233445566"]
CABINETS = [("qxr", "a"), ("wlk", "j"), ("qxr", "j"), ("wlk", "a")]
FAULT_CHANCE = 0.7
CARD_CHANCE = 0.3


def credit_steps(draw):
    """One credit: coins for a light start or more, perhaps a card and a fault, then random input until the title is
    back."""
    steps = ["levels"] + ["coin"] * draw.randint(2, 3)
    fault = draw.choice(RUNNING_FAULTS) if draw.random() < FAULT_CHANCE else None
    card = draw.choice(CARDS) if draw.random() < CARD_CHANCE else None
    if card:
        steps.append(f"card {card}")
    if fault and draw.random() < 0.5:
        steps.append(f"fault {fault} on")
    # Halfway, at the music select or wherever the credit has gone: the card is pulled or the fault strikes. A card
    # that stays on the reader while the service fails brings card entry back after each error, never the title.
    steps.append(f"mash {draw.randrange(1 << 30)} until MUSICSELECT or TITLE_SCENE or CARD_ENTRY_ERROREND_SCENE")
    if card:
        steps.append("card off")
    if fault:
        steps.append(f"fault {fault} {draw.choice(['on', 'off'])}")
    steps.append(f"mash {draw.randrange(1 << 30)} until TITLE_SCENE")
    if fault:
        steps.append(f"fault {fault} off")
    return steps


def write_scenario(path, credits, draw, cabinet=None):
    """On a cabinet and in a region drawn at random, unless given. A state folder keeps its region: in another, the
    game clears its settings and reboots."""
    cabinet, region = cabinet or draw.choice(CABINETS)
    lines = [f"# {credits} credits of random input.", f"options --cabinet {cabinet} --region {region}",
             "wait scene TITLE_SCENE"]
    for _ in range(credits):
        lines += credit_steps(draw)
    lines.append("levels")
    path.write_text("\n".join(lines) + "\n")


def build(folder, *options):
    """The driver in that build folder, and the data beside it."""
    subprocess.run(["bash", "-c", 'source scripts/setup.sh && configure "$@"', "configure", folder, *options],
                   cwd=ROOT, check=True)
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "3")
    subprocess.run(["nice", "ninja", "-C", "build", f"-j{jobs}", "data"], cwd=ROOT, check=True)
    subprocess.run(["nice", "ninja", "-C", folder, f"-j{jobs}", "quillmarrow-drive"], cwd=ROOT, check=True)
    data = ROOT / folder / "data"
    if folder != "build" and not data.exists():
        data.symlink_to("../data")
    return ROOT / folder / DRIVER
