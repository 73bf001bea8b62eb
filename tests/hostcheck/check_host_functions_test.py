#!/usr/bin/env python3
"""The host-function check over copies of the headers and the kit's lists,
each planted with one fault: the check must fail naming the function and
what is missing, and say nothing else; the unchanged copy passes.
    check_host_functions_test.py CHECK ROOT SCRATCH
"""

import os
import shutil
import subprocess
import sys

COPIED = ["hostapi", "hostcheck/host_functions.h", "hostcheck/promises.cpp"]
NO_ROW_IN = "tests/hostcheck/check_host_functions.py"


def declare(header, declaration):
    """Puts `declaration` before the header's contract table."""
    def plant(text):
        at = text.index("#define " + header.upper() + "_CONTRACT")
        return text[:at] + declaration + "\n\n" + text[at:]
    return ("hostapi/" + header + ".h", plant)


def add_row(header, functions):
    """A row naming `functions` first in the header's contract table."""
    def plant(text):
        start = "#define " + header.upper() + "_CONTRACT(PROMISE)"
        at = text.index("\n", text.index(start)) + 1
        row = f'  PROMISE(planted_row, "{functions}", "planted", "planted", "planted") \\\n'
        return text[:at] + row + text[at:]
    return ("hostapi/" + header + ".h", plant)


def bind(name):
    def plant(text):
        at = text.index("\n", text.index("#define HOSTCHECK_HOST_FUNCTIONS(F)")) + 1
        return text[:at] + f"  F({name}) \\\n" + text[at:]
    return ("hostcheck/host_functions.h", plant)


def new_header(name, text):
    return ("hostapi/" + name, lambda _: text)


PLANTED_CALL = "int32_t PlantedCall(SampleStore* store);"
NO_ROW = "PlantedCall: no contract row names it: add a PROMISE row to SAMPLE_STORE_CONTRACT"
NO_BINDING = ("PlantedCall: no binding in the kit: add F(PlantedCall) to HOSTCHECK_HOST_FUNCTIONS"
              " in hostcheck/host_functions.h")

# Name, the plants, and the parts of each line the check must print (one
# line each, no more).
CASES = [
    ("unchanged", [], []),
    ("a function with neither", [declare("sample_store", PLANTED_CALL)],
     ["hostapi/sample_store.h: " + NO_ROW, "hostapi/sample_store.h: " + NO_BINDING]),
    ("a function with its row only",
     [declare("sample_store", PLANTED_CALL), add_row("sample_store", "FirstSample, PlantedCall")],
     ["hostapi/sample_store.h: " + NO_BINDING]),
    ("a function with its binding only", [declare("sample_store", PLANTED_CALL),
                                          bind("PlantedCall")],
     ["hostapi/sample_store.h: " + NO_ROW]),
    # Over lines, and a parameter that is itself a function pointer.
    ("a declaration over two lines",
     [declare("text_screen",
              "void ts_window_planted(TsWindow* window,\n"
              "                       int32_t (*each)(TsWindow* window, TsKey key));")],
     ["hostapi/text_screen.h: ts_window_planted: no contract row names it",
      "hostapi/text_screen.h: ts_window_planted: no binding in the kit"]),
    ("a row naming a function nobody declares", [add_row("settings_store", "WriteSettings")],
     ["hostapi/settings_store.h: the contract row planted_row names WriteSettings, which no "
      "hostapi/ header declares"]),
    ("an exempted function given a row", [add_row("common_services", "TraceLine")],
     [f"{NO_ROW_IN}: NO_ROW lists TraceLine, which a contract row names"]),
    ("a data object", [declare("text_screen", "extern const TsStockItem ts_stock_planted;")],
     ["hostapi/text_screen.h: ts_stock_planted: a data object"]),
    ("a header whose table the kit does not read",
     [new_header("planted_service.h",
                 "#ifndef PLANTED_SERVICE_H\n#define PLANTED_SERVICE_H\n#include <stdint.h>\n"
                 "int32_t PlantedService(void);\n"
                 "#define PLANTED_SERVICE_CONTRACT(PROMISE) \\\n"
                 '  PROMISE(planted_service, "PlantedService", "s", "e", "i")\n#endif\n')],
     ["hostapi/planted_service.h: PLANTED_SERVICE_CONTRACT is not read by the kit",
      "hostapi/planted_service.h: PlantedService: no binding in the kit"]),
]


def run_case(check, root, scratch, name, plants, expected):
    tree = os.path.join(scratch, name.replace(" ", "_"))
    shutil.rmtree(tree, ignore_errors=True)
    for path in COPIED:
        source, target = os.path.join(root, path), os.path.join(tree, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, target)
    for path, plant in plants:
        target = os.path.join(tree, path)
        text = open(target, encoding="utf-8").read() if os.path.exists(target) else ""
        with open(target, "w", encoding="utf-8") as out:
            out.write(plant(text))
    run = subprocess.run([sys.executable, check, tree], capture_output=True, text=True)
    faults = run.stdout.splitlines()[:-1] if run.returncode != 0 else []
    problems = []
    if (run.returncode == 0) != (not expected):
        problems.append(f"exit {run.returncode}")
    for part in expected:
        if sum(part in fault for fault in faults) != 1:
            problems.append(f"no one line says '{part}'")
    if len(faults) != len(expected):
        problems.append(f"{len(faults)} faults, not {len(expected)}")
    if problems:
        print(f"FAIL  {name}: {'; '.join(problems)}\n{run.stdout}{run.stderr}")
        return False
    print(f"ok    {name}")
    return True


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    check, root, scratch = sys.argv[1:]
    results = [run_case(check, root, scratch, *case) for case in CASES]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
