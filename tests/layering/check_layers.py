#!/usr/bin/env python3
"""The rooms of the source tree, what each may include, and the check of both.

Every C and C++ source of the tree belongs to one room (the longest folder
of the table below that holds it). An include of another room's file must be
one the including room's line allows; a room marked ":public" is reached
through its public headers (include/labhost/) only. Within a room, no two
units (a .h with its .cpp, a public header with the .cpp of its room) may
include each other round, directly or through others. The table itself
must allow no room to reach itself again, so nothing includes upward.

Each include that breaks a rule, and each edge of a cycle, is named with its
file and line; any one fails the check (exit 1).
    check_layers.py ROOT
"""

import os
import re
import subprocess
import sys

# Room name -> (its folders, the rooms it may include). A room name is its
# first folder. "room:public": only the files under that room's
# include/labhost/. A path of a header: that one file of another room.
LIBRARY = ["include", "hostapi", "common", "picklist", "concheck", "lookups"]
ROOMS = {
    # The library: it never includes host/, tests/ or bench/; it meets the host
    # through hostapi/ alone.
    "include": [],
    "hostapi": [],
    "common": ["hostapi"],
    "picklist": ["common", "hostapi"],
    "concheck": ["common", "hostapi", "include"],
    "lookups": ["picklist", "concheck", "common", "hostapi", "include"],
    # The stand-in host: helpers below everything else of it.
    "host/text": [],
    "host/module": [],
    "host/progress": [],
    "host/screen": ["host/text", "host/module", "hostapi"],
    # The store: the engine every backend shares, then the rooms on it.
    "host/store": ["host/text", "host/module", "host/progress"],
    "host/store/collation": ["host/store"],
    "host/credentials": ["host/store"],
    "host/store/records": ["host/store/collation", "host/store", "hostapi"],
    "host/store/api": ["host/store/records", "host/store", "hostapi"],
    "host/demo": ["host/credentials", "host/store/collation", "host/store", "host/progress"],
    "host/store/sqlite": ["host/store/records", "host/store/collation", "host/store",
                          "host/progress", "host/text"],
    "host/store/postgresql": ["host/store/records", "host/store/collation", "host/store",
                              "host/progress", "host/text"],
    # The one place the backends are known by name, above them all.
    "host/store/backends": ["host/store/sqlite", "host/store/postgresql", "host/store"],
    "host/configured_store": ["host/store/records", "host/credentials", "host/store", "host/text",
                              "hostapi"],
    # The programs: labstore through the backend interface, labdesk through
    # public headers only.
    "host/labstore": ["host/demo", "host/credentials", "host/store", "host/progress", "host/text"],
    "host/labdesk": ["host/configured_store:public", "host/demo:public", "host/credentials:public",
                     "host/store:public", "host/screen", "host/module", "host/progress",
                     "host/text", "common", "hostapi", "include",
                     # the names its loader binds, header-only
                     "lookups/export_list.h"],
    # The conformance kit meets any host through hostapi/ alone.
    "hostcheck": ["hostapi"],
    # Tests may include anything; benchmarks the host, the library's
    # header-only helpers and the desk-load helpers of the tests.
    "tests": ["*"],
    "bench": ["host/labdesk", "host/demo", "host/store/sqlite", "host/store", "host/screen",
              "tests", "common", "hostapi", "include"],
}
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc")
PUBLIC_FOLDER = "include/labhost"
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def room_of(path):
    """The room holding `path` (from ROOT), or None."""
    best = None
    for room in ROOMS:
        if (path == room or path.startswith(room + "/")) and (best is None or len(room) > len(best)):
            best = room
    return best


def is_public(room, path):
    return path.startswith(room + "/" + PUBLIC_FOLDER + "/")


def unit_of(room, path):
    """A .h and its .cpp are one unit; a public header goes with its room's .cpp."""
    folder, name = os.path.split(path)
    if is_public(room, path):
        folder = room
    return folder + "/" + os.path.splitext(name)[0]


def sources(root):
    """Every source file of the tree, as a path from ROOT.

    In a git checkout, the files git knows or would add (so build trees,
    which it ignores, are left out); elsewhere every file under ROOT but in
    hidden folders and build trees (a folder holding a CMakeCache.txt).
    """
    found = git_files(root)
    if found is None:
        found = []
        for folder, folders, files in os.walk(root):
            folders[:] = sorted(name for name in folders if not name.startswith(".") and
                                not os.path.exists(os.path.join(folder, name, "CMakeCache.txt")))
            found.extend(os.path.relpath(os.path.join(folder, name), root) for name in files)
    return sorted(path for path in found
                  if path.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(root, path)))


def git_files(root):
    """The files of the git work tree whose top is ROOT, or None when it is not one."""
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if os.path.realpath(top) != os.path.realpath(root):
            return None
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], capture_output=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return [name for name in listed.decode("utf-8", "replace").split("\0") if name]


def public_folders(root):
    """The include folders of the rooms' public headers: "labhost/x.h" is read from there."""
    return [room + "/include" for room in ROOMS
            if os.path.isdir(os.path.join(root, room, PUBLIC_FOLDER))]


def resolve(root, source, included, public):
    """The path from ROOT an include names, or None when it is not the tree's.

    Beside the including file first (or climbing out with ../), then from
    ROOT, include/ and each room's public headers, as the build's include
    path reads it. A path whose first folder is a room's, or a public
    header's, counts as the tree's even where no such file is there.
    """
    beside = os.path.normpath(os.path.join(os.path.dirname(source), included))
    if included.startswith("../") or os.path.isfile(os.path.join(root, beside)):
        return None if beside.startswith("..") else beside
    for folder in ["", "include"] + public:
        candidate = os.path.normpath(os.path.join(folder, included))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    if included.startswith("labhost/"):
        return "?public/" + included
    first = included.split("/")[0]
    if "/" in included and any(room.split("/")[0] == first for room in ROOMS):
        return os.path.normpath(included)
    return None


def allowed(room, target_room, target):
    rules = ROOMS[room]
    if "*" in rules or target_room in rules or target in rules:
        return True
    return target_room + ":public" in rules and is_public(target_room, target)


def reason(room, target_room):
    if room in LIBRARY and target_room.split("/")[0] in ("host", "tests", "bench"):
        return "the library never includes " + target_room.split("/")[0] + "/"
    rules = ROOMS[room]
    if target_room + ":public" in rules:
        return room + "/ reaches " + target_room + "/ through its public headers (labhost/) only"
    return (room + "/ may include " + (", ".join(r + "/" for r in rules) if rules else "no other room")
            + ", not " + target_room + "/")


def wing_of(room):
    """The folder a room is seen as from outside: host/X for the host's, else its first."""
    parts = room.split("/")
    return "/".join(parts[:2]) if parts[0] == "host" else parts[0]


def rule_room(rule):
    return room_of(rule) if rule.endswith(SOURCE_SUFFIXES) else rule.split(":")[0]


def rooms_acyclic(of=lambda room: room):
    """Any room the table lets reach itself again, as a path of rooms.

    With `of` = wing_of, the same of the folders the rooms are in: a room
    inside host/store/ that may include a room which may include host/store/
    makes the two folders include each other round, though no room does.
    """
    graph = {}
    for room, rules in ROOMS.items():
        for rule in rules:
            if rule != "*" and of(rule_room(rule)) != of(room):
                graph.setdefault(of(room), set()).add(of(rule_room(rule)))
    state = {}

    def visit(room, path):
        state[room] = "open"
        for target in sorted(graph.get(room, ())):
            if state.get(target) == "open":
                return path[path.index(target):] + [target] if target in path else path + [target]
            if target not in state:
                found = visit(target, path + [target])
                if found:
                    return found
        state[room] = "done"
        return None

    for room in sorted(graph):
        if room not in state:
            found = visit(room, [room])
            if found:
                return found
    return None


def strong_components(edges):
    """Tarjan's strongly connected components of a graph {node: {node: ...}}."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in edges.get(node, {}):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            components.append(component)

    sys.setrecursionlimit(10000)
    for node in sorted(edges):
        if node not in index:
            visit(node)
    return components


def cycle_in(component, edges):
    """One cycle through the component's first member, as its units in order."""
    members = set(component)
    start = min(component)
    path, seen = [start], {start}

    def walk(node):
        for target in sorted(edges.get(node, {})):
            if target == start and len(path) > 1:
                return True
            if target in members and target not in seen:
                seen.add(target)
                path.append(target)
                if walk(target):
                    return True
                path.pop()
        return False

    walk(start)
    return path


def check(root):
    breaks = []
    loop = rooms_acyclic()
    if loop:
        breaks.append("the table of rooms lets " + " -> ".join(loop) + " include round")
    loop = rooms_acyclic(wing_of)
    if loop:
        breaks.append("the table of rooms lets the folders " + " -> ".join(loop) + " include round")
    public = public_folders(root)
    edges = {}  # unit -> {unit: "file:line: includes ...", within one room}
    for source in sources(root):
        room = room_of(source)
        if room is None:
            breaks.append(source + ": in no room of the table (tests/layering/check_layers.py)")
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            lines = text.read().split("\n")
        for number, line in enumerate(lines, start=1):
            match = INCLUDE_LINE.match(line)
            if not match:
                continue
            included = match.group(1)
            target = resolve(root, source, included, public)
            if target is None:
                continue
            shown = source + ":" + str(number) + ': includes "' + included + '"'
            if target.startswith("?public/"):
                breaks.append(shown + ": no room offers this public header")
                continue
            target_room = room_of(target)
            if target_room is None:
                breaks.append(shown + ": " + target + " is in no room")
            elif target_room != room:
                if not allowed(room, target_room, target):
                    breaks.append(shown + ": " + reason(room, target_room))
            else:
                unit, target_unit = unit_of(room, source), unit_of(room, target)
                if unit != target_unit:
                    edges.setdefault(unit, {}).setdefault(target_unit, shown)
    components = [set(c) for c in strong_components(edges) if len(c) > 1]
    for component in components:
        cycle = cycle_in(sorted(component), edges)
        members = "" if len(component) == len(cycle) else (
            " (" + str(len(component)) + " units include each other round: " +
            ", ".join(sorted(component)) + ")")
        breaks.append("a cycle of units in " + room_of(cycle[0]) + "/: " +
                      " -> ".join(cycle + [cycle[0]]) + members)
        for at, unit in enumerate(cycle):
            breaks.append("  " + edges[unit][cycle[(at + 1) % len(cycle)]])
    return breaks


def main(arguments):
    if len(arguments) != 2:
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    breaks = check(os.path.abspath(arguments[1]))
    for line in breaks:
        print(line)
    if breaks:
        print(str(sum(1 for b in breaks if not b.startswith("  "))) + " break(s) of the layering")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
