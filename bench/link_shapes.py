#!/usr/bin/env python3
# The timing side of run_link_shapes.sh: labdesk of several builds (link
# shapes) measured side by side in one run, their rounds interleaved so that
# the machine's noise falls on every shape alike. Builds nothing.
import argparse
import csv
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "compare"))
import measure  # noqa: E402  (bench/compare/measure.py: the tmux pane and its polls)

COLLECTED = re.compile(r"Collected : (\d+)")
FLOOR = "printf floor"


class Shape:
    def __init__(self, given):
        name, _, build = given.partition("=")
        if not build:
            raise SystemExit(f"link_shapes.py: a shape is NAME=BUILD_DIR, not {given}")
        self.name = name
        self.labdesk = os.path.join(os.path.abspath(build), "host", "labdesk", "labdesk")
        if not os.access(self.labdesk, os.X_OK):
            raise SystemExit(f"link_shapes.py: {self.labdesk} is not built")


def scripted(shape, db):
    return [shape.labdesk, "lookup", "sample", "--db", db, "--tech", "", "--keys", "Enter"]


def spawn(argv, env):
    """(wall ns, ru_maxrss KiB, minor faults) of one run, its output thrown away.
    The maxrss is this process's at the spawn (Linux keeps the high-water mark
    across exec): peak_rss() is the one to read."""
    null = os.open(os.devnull, os.O_WRONLY)
    try:
        started = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=[
            (os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)])
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter_ns() - started
    finally:
        os.close(null)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"link_shapes.py: {' '.join(argv)} failed ({status})")
    return wall, usage.ru_maxrss, usage.ru_minflt


def peak_rss(argv, env, work):
    """The run's peak RSS in KiB, as GNU time reads it of its own small child,
    whose high-water mark before exec is time's, far below labdesk's."""
    out = os.path.join(work, "time.out")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out] + argv, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        return int(f.read().split()[-1])


def instructions(argv, env):
    """Instructions callgrind counts for the whole run (the loader included)."""
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found = COLLECTED.search(run.stderr)
    if run.returncode != 0 or not found:
        raise SystemExit(f"link_shapes.py: callgrind failed on {argv[0]}:\n{run.stderr}")
    return int(found.group(1))


def mapped_objects(loader_log):
    """The objects LD_DEBUG=files says were mapped, by file name."""
    return sorted({os.path.basename(m) for m in
                   re.findall(r"file=(\S+) \[0\];  generating link map", loader_log)})


def loader_facts(argv, env):
    """The objects the process mapped and the loader's symbol relocations."""
    run = subprocess.run(argv, env=dict(env, LD_DEBUG="files,statistics"),
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    relocations = sum(int(n) for n in re.findall(r"number of relocations: (\d+)", run.stderr))
    return mapped_objects(run.stderr), relocations


def rotated(shapes, round_number):
    """Each round starts with another shape, so that none always runs first."""
    k = round_number % len(shapes)
    return shapes[k:] + shapes[:k]


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], statistics.median(values), q[2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("shapes", nargs="+", help="NAME=BUILD_DIR; the first is the base of the ratios")
    parser.add_argument("--cache", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--rounds", type=int, default=101)
    parser.add_argument("--pane-rounds", type=int, default=41)
    parser.add_argument("--rss-rounds", type=int, default=11)
    parser.add_argument("--callgrind-rounds", type=int, default=3)
    parser.add_argument("--csv", required=True)
    args = parser.parse_args()
    shapes = [Shape(given) for given in args.shapes]

    # Copies of the cached stores: a lookup writes its remembered choice.
    os.makedirs(args.work, exist_ok=True)
    stores = {}
    for n in (1000000, 10000000):
        cached = os.path.join(args.cache, f"demo-v3-seed1-{n}.db")
        if not os.path.exists(cached):
            raise SystemExit(f"link_shapes.py: {cached} is missing (labstore demo FILE --samples {n})")
        stores[n] = os.path.join(args.work, f"demo-{n}.db")
        if not os.path.exists(stores[n]):
            shutil.copyfile(cached, stores[n] + ".part")
            os.replace(stores[n] + ".part", stores[n])
    env = {k: v for k, v in os.environ.items()
           if k not in ("LABDESK_DB", "LABDESK_CONTEXT", "LABDESK_TRACE", "LD_LIBRARY_PATH")}
    env["XDG_DATA_HOME"] = os.path.join(args.work, "data")

    rows = []  # (shape, measure, round, value)
    pane_objects = {}  # shape: what it maps in the pane

    def record(shape, what, number, value):
        rows.append((shape.name, what, number, value))

    # Warm every binary, library and store page first: no shape pays for the cache.
    for shape in shapes:
        for n in stores:
            spawn(scripted(shape, stores[n]), env)

    print(f"== scripted lookup at 10^6, {args.rounds} rounds", file=sys.stderr)
    for number in range(args.rounds):
        for shape in rotated(shapes, number):
            wall, _, faults = spawn(scripted(shape, stores[1000000]), env)
            record(shape, "scripted_ms", number, wall / 1e6)
            record(shape, "scripted_minflt", number, faults)

    print(f"== peak RSS of a scripted lookup at 10^7, {args.rss_rounds} rounds", file=sys.stderr)
    for number in range(args.rss_rounds):
        for shape in rotated(shapes, number):
            record(shape, "peak_rss_kib_10m", number,
                   peak_rss(scripted(shape, stores[10000000]), env, args.work))

    print(f"== start to painted list in a tmux pane at 10^6, {args.pane_rounds} rounds",
          file=sys.stderr)
    middle = measure.middle_id(stores[1000000])
    socket = f"labdesk-link-shapes-{os.getpid()}"
    conf = os.path.join(args.work, "tmux.conf")
    term = "tmux-256color" if subprocess.run(["infocmp", "tmux-256color"], capture_output=True).returncode == 0 else "screen"
    with open(conf, "w") as f:
        f.write(f"set -s escape-time 0\nset -g default-terminal {term}\nset -g status off\n")
    subprocess.run(["tmux", "-L", socket, "-f", conf, "new-session", "-d", "-s", "keeper",
                    "-x", "80", "-y", "25", "sleep 100000"], check=True, env=env)
    pane = measure.Pane(socket)

    def in_pane(shape, environment=""):
        return (f"exec env XDG_DATA_HOME='{env['XDG_DATA_HOME']}' {environment} '{shape.labdesk}'"
                f" --db '{stores[1000000]}' --open sample --text '{middle}' --tech AMS1"
                " --include-marked --exit-after-open")

    def pane_run(name, command):
        status, start_ms, _, _ = measure.one_run(pane, name, command, middle, 60, pages=False)
        if status != "ok":
            raise SystemExit(f"link_shapes.py: {name} in the pane: {status}")
        return start_ms

    # The pane's own floor, in the same rounds: printf of the awaited line.
    floor_command = measure.command_of("printf", args.work, middle, "", "")
    try:
        for number in range(args.pane_rounds):
            rows.append((FLOOR, "pane_start_ms", number, pane_run(f"floor-{number}", floor_command)))
            for shape in rotated(shapes, number):
                record(shape, "pane_start_ms", number,
                       pane_run(f"{shape.name}-{number}", in_pane(shape)))
        # What the desk maps once it runs in a terminal (one run more, not timed).
        for shape in shapes:
            log = os.path.join(args.work, f"pane-loader-{shape.name}")
            for old in [f for f in os.listdir(args.work) if f.startswith(f"pane-loader-{shape.name}.")]:
                os.remove(os.path.join(args.work, old))
            pane_run(f"{shape.name}-loader",
                     in_pane(shape, f"LD_DEBUG=files LD_DEBUG_OUTPUT='{log}'"))
            pane_objects[shape.name] = mapped_objects(
                "".join(open(os.path.join(args.work, f)).read() for f in os.listdir(args.work)
                        if f.startswith(f"pane-loader-{shape.name}.")))
    finally:
        pane.close()
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)

    print(f"== instructions (callgrind) of the scripted lookup at 10^6, "
          f"{args.callgrind_rounds} rounds", file=sys.stderr)
    for number in range(args.callgrind_rounds):
        for shape in rotated(shapes, number):
            record(shape, "instructions", number, instructions(scripted(shape, stores[1000000]), env))

    facts = {shape.name: loader_facts(scripted(shape, stores[1000000]), env) for shape in shapes}

    with open(args.csv, "w", newline="") as f:
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(["shape", "measure", "round", "value"])
        writer.writerows(rows)

    # Medians [quartiles], rounds, and each median against the first shape's.
    measures = ["pane_start_ms", "scripted_ms", "peak_rss_kib_10m", "instructions", "scripted_minflt"]
    base = shapes[0].name

    def summary(name, what):
        values = [v for s, m, _, v in rows if s == name and m == what]
        return quartiles(values), len(values)

    floor = summary(FLOOR, "pane_start_ms")[0][1]
    print("| shape | " + " | ".join(measures) + " | pane less floor | symbol relocations |")
    print("|---" * (len(measures) + 3) + "|")
    (q1, median, q3), count = summary(FLOOR, "pane_start_ms")
    print(f"| {FLOOR} | {median:.4g} [{q1:.4g}–{q3:.4g}] n={count} |" + " |" * (len(measures) + 1))
    for shape in shapes:
        cells = []
        for what in measures:
            (q1, median, q3), count = summary(shape.name, what)
            ratio = median / summary(base, what)[0][1]
            cells.append(f"{median:.4g} [{q1:.4g}–{q3:.4g}] n={count} ×{ratio:.3f}")
        above = summary(shape.name, "pane_start_ms")[0][1] - floor
        above_base = summary(base, "pane_start_ms")[0][1] - floor
        cells.append(f"{above:.3g} ×{above / above_base:.3f}")
        print(f"| {shape.name} | " + " | ".join(cells) + f" | {facts[shape.name][1]} |")
    print()
    print("| shape | objects mapped, scripted | objects mapped, in the pane |")
    print("|---|---|---|")
    for shape in shapes:
        scripted_objects = facts[shape.name][0]
        pane = pane_objects[shape.name]
        print(f"| {shape.name} | {len(scripted_objects)}: {' '.join(scripted_objects)} "
              f"| {len(pane)}: {' '.join(pane)} |")


if __name__ == "__main__":
    main()
