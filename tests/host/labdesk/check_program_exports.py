#!/usr/bin/env python3
"""A program that holds the stand-in host exports exactly what the lookup library binds.

labdesk (--hostapi ROOT) must export every function and object the hostapi/
headers declare, read here by the host-function check's own parser, and
nothing else; the dynamic list the build wrote (--list) must name the same;
and every unversioned name the lookup library (--library) leaves undefined
must be among the exports, or it would not load into the program. labstore
(no --hostapi) must export nothing. Each fault is a line naming the name.
    check_program_exports.py NM PROGRAM [--hostapi ROOT --list LIST --library LIBRARY]
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "hostcheck"))
from check_host_functions import declarations  # noqa: E402

# What the linker defines in every program, and libc's own objects copied in
# (stdout@GLIBC_2.2.5): not the program's names.
LINKER_MADE = {"_init", "_fini", "_edata", "_end", "__bss_start", "_IO_stdin_used"}
LIST_ENTRY = re.compile(r"^\s*([A-Za-z_]\w*);\s*$", re.M)


def dynamic_symbols(nm, path, which):
    """(type letter, name) of `path`'s dynamic symbols, nm's --defined-only or --undefined-only."""
    listing = subprocess.run([nm, "-D", which, path], check=True, capture_output=True,
                             text=True).stdout
    return [(line.split()[-2], line.split()[-1]) for line in listing.splitlines()
            if len(line.split()) >= 2]


def exported_names(nm, program):
    return {name for _, name in dynamic_symbols(nm, program, "--defined-only")
            if name not in LINKER_MADE and "@" not in name}


def hostapi_names(root):
    """Every function and object hostapi/*.h declares, and the statements not understood."""
    names, unread = set(), []
    folder = os.path.join(root, "hostapi")
    for header in sorted(os.listdir(folder)):
        if header.endswith(".h"):
            with open(os.path.join(folder, header), encoding="utf-8") as source:
                functions, objects, not_read = declarations(source.read())
            names.update(functions, objects)
            unread += [f"hostapi/{header}: cannot read '{statement}'" for statement in not_read]
    return names, unread


def compared(what, expected, found):
    return ([f"{what}: lacks {name}" for name in sorted(expected - found)] +
            [f"{what}: has {name}, which hostapi/ does not declare" for name in
             sorted(found - expected)])


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[-1].strip())
    parser.add_argument("nm")
    parser.add_argument("program")
    parser.add_argument("--hostapi")
    parser.add_argument("--list")
    parser.add_argument("--library")
    arguments = parser.parse_args()

    exported = exported_names(arguments.nm, arguments.program)
    faults = []
    expected = set()
    if arguments.hostapi:
        expected, faults = hostapi_names(arguments.hostapi)
        if not expected:
            faults.append(f"no host functions read in {arguments.hostapi}/hostapi")
    if arguments.list:
        with open(arguments.list, encoding="utf-8") as listing:
            faults += compared(f"the dynamic list {arguments.list}", expected,
                               set(LIST_ENTRY.findall(listing.read())))
    faults += compared(f"the exports of {arguments.program}", expected, exported)
    if arguments.library:
        for kind, name in dynamic_symbols(arguments.nm, arguments.library, "--undefined-only"):
            # Versioned names are the C runtime's; weak ones may stay unbound.
            if kind == "U" and "@" not in name and name not in exported:
                faults.append(f"{arguments.library} needs {name}, which the program lacks")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in what {arguments.program} exports")
        return 1
    print(f"{arguments.program} exports exactly the {len(exported)} host names of hostapi/"
          if arguments.hostapi else f"{arguments.program} exports nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
