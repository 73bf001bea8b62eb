#!/usr/bin/env python3
"""The search path check fails naming each file and entry the loader would
read against the working folder (an empty entry, a relative one) and passes
absolute and $ORIGIN entries: copies of a program whose search path is a
placeholder, rewritten in place to entries of the same length.

  check_search_paths_test.py CHECK READELF PROGRAM PLACEHOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile

# The copy's name, its search path ("#" padded out to the placeholder's
# length with letters), and the entry the check must name (None: sound).
CASES = [
    ("absolute", "/opt/lib#", None),
    ("origin", "$ORIGIN/../lib#", None),
    ("origin-and-absolute", "$ORIGIN/lib:/opt/lib#", None),
    ("empty-last", "/opt/lib#:", ""),
    ("empty-first", ":/opt/lib#", ""),
    ("empty-between", "/opt/a#::/opt/b", ""),
    ("relative", "lib#", "lib#"),
    ("dot-relative", "./lib#", "./lib#"),
    ("origin-then-relative", "$ORIGIN/lib:lib#", "lib#"),
]


def padded(text, length):
    return text.replace("#", "x" * (length - len(text) + 1))


def run_check(check, readelf, folder):
    return subprocess.run([sys.executable, check, "--readelf", readelf, "--tree", folder],
                          capture_output=True, text=True)


def main():
    check, readelf, program, placeholder = sys.argv[1:5]
    with open(program, "rb") as file:
        original = file.read()
    if original.count(placeholder.encode()) != 1:
        print(f"{program} does not hold its placeholder once", file=sys.stderr)
        return 1
    failures = []
    with tempfile.TemporaryDirectory(prefix="search-path-check.") as scratch:
        sound_folder = os.path.join(scratch, "sound")
        all_folder = os.path.join(scratch, "all")
        os.mkdir(sound_folder)
        os.mkdir(all_folder)
        expected = set()
        for name, search_path, named in CASES:
            rewritten = padded(search_path, len(placeholder))
            assert len(rewritten) == len(placeholder), name
            copy = os.path.join(all_folder, name)
            with open(copy, "wb") as file:
                file.write(original.replace(placeholder.encode(), rewritten.encode()))
            if named is None:
                shutil.copy(copy, os.path.join(sound_folder, name))
            else:
                entry = padded(named, len(placeholder) - len(search_path) + len(named))
                expected.add((name, repr(entry)))

        every = run_check(check, readelf, all_folder)
        seen = set()
        for line in every.stderr.splitlines():
            if not line.startswith("FAILED: "):
                continue
            name, _, rest = line[len("FAILED: "):].partition(": ")
            entry = rest.split(" entry ", 1)[1].split(": ", 1)[0] if " entry " in rest else rest
            seen.add((name, entry))
        if every.returncode != 1:
            failures.append(f"every copy: exit {every.returncode}, expected 1")
        for name, entry in sorted(expected - seen):
            failures.append(f"{name}: entry {entry} not named")
        for name, entry in sorted(seen - expected):
            failures.append(f"{name}: entry {entry} named, but it is sound")

        sound = run_check(check, readelf, sound_folder)
        if sound.returncode != 0:
            failures.append(f"the sound copies: exit {sound.returncode}: {sound.stderr.strip()}")
        print(every.stdout, end="")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    if not failures:
        print(f"{len(expected)} unsound copies named by file and entry; "
              f"{len(CASES) - len(expected)} sound ones passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
