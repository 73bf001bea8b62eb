#!/usr/bin/env python3
"""The layering check over small trees planted with includes.

`includes`: each tree plants one include; the check must refuse each that
breaks a rule, naming its file and line and why, and let through those the
rules allow. `cycles`: trees whose units include each other round, and the
table of rooms made to go round; the check must name each edge of the
cycle with its file and line.
    check_layers_test.py CHECK includes|cycles SCRATCH
"""

import importlib.util
import os
import shutil
import subprocess
import sys

# A bracket and a semicolon above the include: the line count must hold.
HEAD = "// planted [\nint a[2] = {1, 2};\n\n"

# FILE, the include line at its line 4, and what the check says ("" allowed).
INCLUDE_CASES = [
    # The library never includes the host, the tests or the benchmarks.
    ("common/planted.h", '#include "lookups/store_session.h"', "common/ may include hostapi/"),
    ("picklist/planted.cpp", '#include "lookups/lookup_screen.h"', "not lookups/"),
    ("concheck/deep/planted.cpp", '#include "lookups/x.h"', "not lookups/"),
    ("lookups/planted.cpp", '#include "host/store/connection.h"',
     "the library never includes host/"),
    ("hostapi/planted.h", "#include <tests/fixture/x.h>", "the library never includes tests/"),
    ("include/planted.h", '  #  include "bench/bench_host.h"',
     "the library never includes bench/"),
    ("common/planted.cpp", '#include "../host/text/host_charset.h"',
     "the library never includes host/"),
    ("lookups/planted.cpp", '#include "common/host_record.h"', ""),
    ("lookups/planted.cpp", '#include "picklist/list_view.h"', ""),
    ("common/planted.cpp", '// #include "host/store/connection.h"', ""),
    ("common/planted.cpp", "#include <vector>", ""),
    # The host never includes the tests or the benchmarks.
    ("host/labdesk/planted.cpp", '#include "tests/fixture/x.h"', "not tests/"),
    ("host/store/planted.cpp", '#include "bench/row_store.h"', "not bench/"),
    ("host/store/planted.cpp", '#include "../../bench/row_store.h"', "not bench/"),
    # Within the store nothing includes upward or sideways.
    ("host/store/planted.cpp", '#include "host/store/sqlite/sqlite_connection.h"',
     "host/store/ may include host/text/, host/module/, host/progress/, not host/store/sqlite/"),
    ("host/store/records/planted.cpp", '#include "host/store/api/handle_registry.h"',
     "not host/store/api/"),
    ("host/store/sqlite/planted.cpp", '#include "host/store/postgresql/pg_text.h"',
     "not host/store/postgresql/"),
    ("host/store/collation/planted.h", '#include "host/store/records/name_key.h"',
     "not host/store/records/"),
    ("host/demo/planted.cpp", '#include "host/store/sqlite/schema.h"', "not host/store/sqlite/"),
    ("host/store/records/planted.cpp", '#include "host/store/connection.h"', ""),
    ("host/store/backends/planted.cpp", '#include "host/store/sqlite/sqlite_backend.h"', ""),
    # The programs: labstore through the backend interface, labdesk through
    # public headers.
    ("host/labstore/planted.cpp", '#include "host/store/sqlite/sqlite_backend.h"',
     "not host/store/sqlite/"),
    ("host/labstore/planted.cpp", '#include "host/store/store_backend.h"', ""),
    ("host/labdesk/planted.cpp", '#include "common/host_record.h"', ""),
    ("host/labdesk/planted.cpp", '#include "host/store/connection.h"',
     "through its public headers (labhost/) only"),
    ("host/labdesk/planted.cpp", '#include "../store/connection.h"',
     "through its public headers (labhost/) only"),
    ("host/labdesk/planted.cpp", '#include "labhost/configured_store.h"', ""),
    ("host/labdesk/planted.cpp", '#include "labhost/nobody_offers.h"',
     "no room offers this public header"),
    ("host/labdesk/planted.cpp", '#include "host/screen/screen_control.h"', ""),
    # The kit meets a host through hostapi/ alone.
    ("hostcheck/planted.cpp", '#include "host/store/connection.h"', "hostcheck/ may include hostapi/"),
    ("hostcheck/planted.cpp", '#include "../tests/host/store/temp_database.h"', "not tests/"),
    ("hostcheck/planted.cpp", '#include "bench/bench_host.h"', "not bench/"),
    ("hostcheck/planted.cpp", '#include "hostapi/sample_store.h"', ""),
    # Every source is in a room.
    ("scripts/planted.cpp", "#include <vector>", "in no room of the table"),
]

# The public header a planted include may name, as its room holds it.
PUBLIC_HEADER = "host/configured_store/include/labhost/configured_store.h"

# Trees of several files, each with its include at line 4, and the lines
# the check must print (each "FILE:4" at least); none: the tree passes.
CYCLE_CASES = [
    ("two units of the engine, the header of one and the source of the other",
     {"host/store/a.h": '#include "host/store/b.h"', "host/store/b.cpp": '#include "host/store/a.h"',
      "host/store/b.h": ""},
     ["a cycle of units in host/store/", "host/store/a.h:4", "host/store/b.cpp:4"]),
    ("three units of records/, round",
     {"host/store/records/x.h": '#include "host/store/records/y.h"',
      "host/store/records/y.cpp": '#include "host/store/records/z.h"',
      "host/store/records/z.h": '#include "host/store/records/x.h"',
      "host/store/records/y.h": ""},
     ["a cycle of units in host/store/records/", "host/store/records/x.h:4",
      "host/store/records/y.cpp:4", "host/store/records/z.h:4"]),
    ("a public header and the source of its room",
     {"host/demo/include/labhost/demo_store.h": '#include "host/demo/demo_generator.h"',
      "host/demo/demo_generator.cpp": '#include "labhost/demo_store.h"',
      "host/demo/demo_generator.h": ""},
     ["a cycle of units in host/demo/", "host/demo/include/labhost/demo_store.h:4",
      "host/demo/demo_generator.cpp:4"]),
    ("a source including its own header, and a chain that does not come back",
     {"host/store/a.cpp": '#include "host/store/a.h"', "host/store/a.h": '#include "host/store/b.h"',
      "host/store/b.h": ""},
     []),
    ("two units of the library's pick list",
     {"picklist/fill.cpp": '#include "picklist/run_state.h"',
      "picklist/run_state.h": '#include "picklist/fill.h"', "picklist/fill.h": ""},
     ["a cycle of units in picklist/", "picklist/fill.cpp:4", "picklist/run_state.h:4"]),
]


def plant(tree, files):
    shutil.rmtree(tree, ignore_errors=True)
    for path, line in files.items():
        os.makedirs(os.path.join(tree, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(tree, path), "w", encoding="utf-8") as out:
            out.write(HEAD + line + "\n")


def run_check(check, tree):
    done = subprocess.run([sys.executable, check, tree], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def include_cases(check, scratch):
    failures = 0
    for number, (path, line, expected) in enumerate(INCLUDE_CASES, start=1):
        tree = os.path.join(scratch, "includes" + str(number))
        plant(tree, {path: line, PUBLIC_HEADER: ""})
        status, output = run_check(check, tree)
        # An include is named by its line; a file in no room by itself.
        named = path + (": in no room" if expected.startswith("in no room") else ":4: includes")
        if not expected:
            refused = status != 0
        else:
            refused = status == 0 or named not in output or expected not in output
        if refused:
            print("case " + str(number) + ": " + path + " with '" + line + "' " +
                  ("was refused" if not expected else "not refused at line 4 as '" + expected + "'") +
                  ":\n" + output)
            failures += 1
        shutil.rmtree(tree, ignore_errors=True)
    return failures


def table_that_goes_round(check):
    """The table itself must let no room include upward: made to, the check says so."""
    loader = importlib.util.spec_from_file_location("check_layers", check)
    module = importlib.util.module_from_spec(loader)
    loader.loader.exec_module(module)
    engine = module.ROOMS["host/store"]
    module.ROOMS["host/store"] = engine + ["host/store/api"]
    found = module.rooms_acyclic()
    module.ROOMS["host/store"] = engine
    failures = 0
    if not found or "host/store" not in found or "host/store/api" not in found:
        print("a table where the engine may include api/ was not found going round: " + str(found))
        failures += 1
    # No room goes round, but a room in host/store/ reaching host/credentials,
    # which reaches the engine, makes the two folders go round.
    module.ROOMS["host/store/records"] = module.ROOMS["host/store/records"] + ["host/credentials"]
    if module.rooms_acyclic() is not None:
        print("the table of rooms went round where only its folders do")
        failures += 1
    found = module.rooms_acyclic(module.wing_of)
    if not found or "host/store" not in found or "host/credentials" not in found:
        print("a table where records/ may include host/credentials was not found going round "
              "as folders: " + str(found))
        failures += 1
    return failures


def cycle_cases(check, scratch):
    failures = table_that_goes_round(check)
    for number, (name, files, expected) in enumerate(CYCLE_CASES, start=1):
        tree = os.path.join(scratch, "cycles" + str(number))
        plant(tree, files)
        status, output = run_check(check, tree)
        missing = [line for line in expected if line not in output]
        if (status == 0) != (not expected) or missing:
            print("case " + str(number) + " (" + name + "): exit " + str(status) +
                  (", missing " + str(missing) if missing else "") + ":\n" + output)
            failures += 1
        shutil.rmtree(tree, ignore_errors=True)
    return failures


def main(arguments):
    if len(arguments) != 4 or arguments[2] not in ("includes", "cycles"):
        print("usage: check_layers_test.py CHECK includes|cycles SCRATCH", file=sys.stderr)
        return 2
    check, kind, scratch = arguments[1], arguments[2], arguments[3]
    failures = (include_cases if kind == "includes" else cycle_cases)(check, scratch)
    if failures:
        print(str(failures) + " case(s) of the layering check went wrong")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
