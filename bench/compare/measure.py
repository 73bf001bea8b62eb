#!/usr/bin/env python3
# The timing side of compare.sh: the peers' item files from a demo store, and
# one tool's runs in a real tmux pane (start to painted list, one PgDn, peak RSS).
import argparse
import csv
import os
import re
import sqlite3
import statistics
import subprocess
import sys
import time

SAMPLE_ID = re.compile(r"S\d{6,}")
SHELLS = {"sh", "bash", "dash"}


def middle_id(db):
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    (count,) = con.execute("SELECT count(*) FROM sample").fetchone()
    (found,) = con.execute(
        "SELECT sample_id FROM sample ORDER BY sample_id LIMIT 1 OFFSET ?", (count // 2,)
    ).fetchone()
    return found


def write_items(db, folder):
    """items.txt (fzf), items.dialog (dialog --file), items.args (one argument a line)."""
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    rows = con.execute(
        "SELECT s.sample_id, p.last_name, p.first_name, p.middle_initial FROM sample s"
        " JOIN patient p ON p.unique_id = s.patient_unique ORDER BY s.sample_id"
    )
    quote = lambda text: '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'
    paths = [os.path.join(folder, "items" + end) for end in (".dialog", ".args", ".txt")]
    with open(paths[2] + ".part", "w") as plain, open(paths[0] + ".part", "w") as dialog, open(
        paths[1] + ".part", "w"
    ) as args:
        dialog.write('--menu "Select Sample" 25 80 18\n')
        for sample, last, first, initial in rows:
            name = f"{last}, {first}" + (f" {initial}." if initial else "")
            name = name.replace("\n", " ")
            plain.write(f"{sample} {name}\n")
            dialog.write(f"{quote(sample)} {quote(name)}\n")
            args.write(f"{sample}\n{name}\n")
    # items.txt last: compare.sh takes it as the sign that all three are whole.
    for path in paths:
        os.replace(path + ".part", path)


class Pane:
    """One tmux control-mode client for every command of a run.

    A tmux command through it costs a round trip on a pipe, not the start of a
    tmux client process, so polling the pane adds well under a millisecond to
    what is measured, and adds it alike for every tool.
    """

    def __init__(self, socket):
        self.client = subprocess.Popen(
            ["tmux", "-L", socket, "-C", "attach-session", "-t", "=keeper"],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
            bufsize=1,
        )
        self.reply()  # the attach itself answers with one (empty) block
        # The keeper's own output is of no interest and would only fill the pipe.
        self.tmux("refresh-client", "-f", "no-output")

    @staticmethod
    def quote(word):
        return "'" + word.replace("'", "'\\''") + "'"

    def tmux(self, *args):
        """A command's output; notifications between replies are skipped."""
        self.client.stdin.write(" ".join(self.quote(a) for a in args) + "\n")
        self.client.stdin.flush()
        return self.reply()

    def reply(self):
        lines = []
        inside = False
        for line in self.client.stdout:
            line = line.rstrip("\n")
            if not inside:
                inside = line.startswith("%begin ")
                continue
            if line.startswith("%end ") or line.startswith("%error "):
                return "\n".join(lines)
            lines.append(line)
        raise SystemExit("measure.py: the tmux control client ended")

    def capture(self, session):
        # "=NAME:" is that session exactly, never a window whose name it begins.
        return self.tmux("capture-pane", "-p", "-t", f"={session}:")

    def close(self):
        self.client.stdin.close()
        self.client.wait(timeout=10)


def tool_pid(pane_pid):
    """The pane's own process, or the first child below a wrapping shell."""
    pid = pane_pid
    for _ in range(4):
        try:
            with open(f"/proc/{pid}/comm") as f:
                comm = f.read().strip()
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                children = f.read().split()
        except OSError:
            return pid
        if comm not in SHELLS or not children:
            return pid
        pid = int(children[0])
    return pid


def vm_hwm(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def ids_on(screen):
    return set(SAMPLE_ID.findall(screen))


def one_run(pane, name, command, middle, timeout, pages=True):
    """(status, start_ms, pgdn_ms, peak_rss_kb) of one run; pgdn_ms is None
    for a tool that does not page."""
    started = time.monotonic()
    out = pane.tmux(
        "new-session", "-d", "-s", name, "-x", "80", "-y", "25", "-P", "-F", "#{pane_pid}", command
    )
    try:
        pid = tool_pid(int(out.strip()))
    except ValueError:
        return ("error", None, None, None)
    peak = None
    deadline = started + timeout

    def wait_for(condition):
        nonlocal peak, pid
        while time.monotonic() < deadline:
            pid = tool_pid(pid)
            peak = vm_hwm(pid) or peak
            screen = pane.capture(name)
            if condition(screen):
                return time.monotonic()
            if not os.path.exists(f"/proc/{pid}"):
                return None
            time.sleep(0.0005)
        return None

    try:
        painted = wait_for(lambda screen: middle in screen)
        if painted is None:
            return ("timeout" if time.monotonic() >= deadline else "exited", None, None, peak)
        start_ms = (painted - started) * 1000
        if not pages:
            return ("ok", start_ms, None, vm_hwm(pid) or peak)
        # The next page shows an ID beyond every one on this page.
        last = max(ids_on(pane.capture(name)))
        pressed = time.monotonic()
        pane.tmux("send-keys", "-t", f"={name}:", "NPage")
        paged = wait_for(lambda screen: any(found > last for found in ids_on(screen)))
        peak = vm_hwm(pid) or peak
        if paged is None:
            return ("pgdn-timeout", start_ms, None, peak)
        return ("ok", start_ms, (paged - pressed) * 1000, peak)
    finally:
        pane.tmux("kill-session", "-t", f"={name}")


def command_of(tool, folder, middle, labdesk, db):
    items = os.path.join(folder, "items")
    if tool == "labdesk":
        return (
            f"exec '{labdesk}' --db '{db}' --open sample --text '{middle}' --tech AMS1"
            " --include-marked --exit-after-open"
        )
    if tool == "printf":
        # The floor: the shell tmux starts for every tool's command prints
        # the marker the poller waits for, one line, and then waits.
        return f"printf '%s\\n' '{middle}'; exec sleep 100000"
    if tool == "dialog":
        return f"exec dialog --default-item '{middle}' --file '{items}.dialog'"
    if tool == "whiptail":
        # Every item is an argument: the stack limit decides how many fit.
        return (
            "bash -c 'ulimit -s unlimited; mapfile -t items < \"$0\";"
            f' exec whiptail --default-item {middle} --menu "Select Sample" 25 80 17'
            " \"${items[@]}\"' " + f"'{items}.args'"
        )
    if tool == "fzf":
        # No query (it would filter the list down): the cursor is put on the
        # middle item once the input is read.
        line = 0
        with open(items + ".txt") as f:
            for line, text in enumerate(f, 1):
                if text.startswith(middle + " "):
                    break
        return (
            f"exec fzf --layout=reverse --no-sort --bind 'load:pos({line})'"
            f" < '{items}.txt'"
        )
    raise SystemExit(f"unknown tool {tool}")


def run(args):
    pane = Pane(args.socket)
    middle = middle_id(args.db)
    command = command_of(args.tool, args.folder, middle, args.labdesk, args.db)
    results = []
    try:
        results = runs_of(pane, args, command, middle)
    finally:
        pane.close()
    record(args, results)


def runs_of(pane, args, command, middle):
    results = []
    for attempt in range(args.runs):
        result = one_run(
            pane,
            f"{args.tool}-{args.n}-{attempt}",
            command,
            middle,
            args.timeout,
            pages=args.tool != "printf",
        )
        print(f"  {args.tool} n={args.n} run {attempt + 1}: {result}", file=sys.stderr)
        results.append(result)
        if result[0] != "ok":
            break  # a timeout would only repeat, and costs the whole bound each time
    return results


def record(args, results):
    good = [r for r in results if r[0] == "ok"]
    row = {"tool": args.tool, "n": args.n}
    if len(good) == len(results):
        row.update(
            start_ms=round(statistics.median(r[1] for r in good), 1),
            pgdn_ms=(
                round(statistics.median(r[2] for r in good), 1)
                if all(r[2] is not None for r in good)
                else ""
            ),
            peak_rss_kb=int(statistics.median(r[3] for r in good)),
            status="ok",
        )
    else:
        bad = results[-1]
        row.update(start_ms="", pgdn_ms="", peak_rss_kb=bad[3] or "", status=bad[0])
    fields = ["tool", "n", "start_ms", "pgdn_ms", "peak_rss_kb", "status"]
    new = not os.path.exists(args.csv) or os.path.getsize(args.csv) == 0
    with open(args.csv, "a", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=fields, lineterminator="\n")
        if new:
            writer.writeheader()
        writer.writerow(row)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    items = sub.add_parser("items")
    items.add_argument("db")
    items.add_argument("folder")
    one = sub.add_parser("run")
    for name in ("tool", "n", "folder", "db", "labdesk", "socket", "csv"):
        one.add_argument("--" + name, required=True)
    one.add_argument("--timeout", type=float, default=60)
    one.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if args.command == "items":
        write_items(args.db, args.folder)
    else:
        run(args)


if __name__ == "__main__":
    main()
