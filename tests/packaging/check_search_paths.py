#!/usr/bin/env python3
"""The library search paths (RUNPATH, RPATH) of our ELF files: none may have
an empty entry or a relative one, which the dynamic loader reads against the
working folder, so that a library planted where the program is started is
loaded into it. An entry is sound when it is absolute or starts with $ORIGIN.

  check_search_paths.py --readelf READELF --list FILE   the files FILE names, one a line
  check_search_paths.py --readelf READELF --tree DIR    every ELF program and library under DIR
  check_search_paths.py --readelf READELF --install BUILD COMPONENTS
                                                        every one cmake --install stages, of
                                                        each component COMPONENTS names, one a
                                                        line
  check_search_paths.py --readelf READELF --debs DEB... every one the Debian packages hold

Prints each file's entries; fails naming each file and entry that is not
sound. Files of the list that were not built (targets left out of the
default build) are named and passed over.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

# ET_EXEC and ET_DYN: programs, shared libraries, modules (not objects).
LINKED_TYPES = {2, 3}
PATH_LINE = re.compile(r"\((RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[(.*)\]")


def linked_elf(path):
    """Whether `path` is an ELF program or shared object."""
    try:
        with open(path, "rb") as file:
            head = file.read(18)
    except OSError:
        return False
    if len(head) < 18 or head[:4] != b"\x7fELF":
        return False
    order = "little" if head[5] == 1 else "big"
    return int.from_bytes(head[16:18], order) in LINKED_TYPES


def search_paths(readelf, path):
    """[(kind, entries)] of the file's dynamic section."""
    shown = subprocess.run([readelf, "-d", "-W", path], check=True, capture_output=True,
                           text=True).stdout
    return [(kind, value.split(":")) for kind, value in PATH_LINE.findall(shown)]


def unsound(entry):
    """Why the loader would search the working folder for `entry`, or None."""
    if entry == "":
        return "an empty entry (the working folder)"
    if entry.startswith("/") or entry.startswith("$ORIGIN") or entry.startswith("${ORIGIN}"):
        return None
    return "a relative entry (read against the working folder)"


def check(readelf, files, shown_from=None):
    """The faults of `files`, one line each; prints what each holds."""
    faults = []
    for path in files:
        name = os.path.relpath(path, shown_from) if shown_from else path
        paths = search_paths(readelf, path)
        print(f"{name}: " + ("; ".join(f"{kind} {':'.join(entries)}" for kind, entries in paths)
                             if paths else "no search path"))
        for kind, entries in paths:
            for entry in dict.fromkeys(entries):  # each once, in order
                why = unsound(entry)
                if why:
                    faults.append(f"{name}: {kind} entry {entry!r}: {why}")
    return faults


def elf_files_under(folder):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if not os.path.islink(path) and linked_elf(path):
                found.append(path)
    return sorted(found)


def listed_files(list_file):
    with open(list_file, encoding="utf-8") as listing:
        listed = sorted({line.strip() for line in listing if line.strip()})
    built = [path for path in listed if os.path.exists(path)]
    for path in listed:
        if not os.path.exists(path):
            print(f"{path}: not built, passed over")
    return [path for path in built if linked_elf(path)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readelf", default="readelf")
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--list")
    where.add_argument("--tree")
    where.add_argument("--install", nargs=2, metavar=("BUILD", "COMPONENTS"))
    where.add_argument("--debs", nargs="+")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="lablookup-search-paths.") as scratch:
        shown_from = None
        if arguments.list:
            files = listed_files(arguments.list)
        elif arguments.tree:
            files, shown_from = elf_files_under(arguments.tree), arguments.tree
        elif arguments.install:
            build, components = arguments.install
            with open(components, encoding="utf-8") as listing:
                components = [line.strip() for line in listing if line.strip()]
            # Under DESTDIR, so that a folder configured absolute lands there too.
            staged = dict(os.environ, DESTDIR=scratch)
            for component in components:
                subprocess.run(["cmake", "--install", build, "--prefix", "/prefix", "--component",
                                component], check=True, stdout=subprocess.DEVNULL, env=staged)
            files, shown_from = elf_files_under(scratch), scratch
        else:
            for deb in arguments.debs:
                subprocess.run(["dpkg-deb", "-x", deb, scratch], check=True)
            files, shown_from = elf_files_under(scratch), scratch
        if not files:
            print("no ELF program or library found", file=sys.stderr)
            return 1
        faults = check(arguments.readelf, files, shown_from)
    print(f"{len(files)} ELF files read")
    for fault in faults:
        print(f"FAILED: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
