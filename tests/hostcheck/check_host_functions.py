#!/usr/bin/env python3
"""Every host function has its contract row and its binding in the kit.

A function a hostapi/ header declares needs, in that header's *_CONTRACT
table (which hostcheck/promises.cpp expands, and the docs list through
`lablookup-hostcheck --list`), a PROMISE row that names it among its
operations, unless NO_ROW below says why it has none; and its F(name) line
in HOSTCHECK_HOST_FUNCTIONS (hostcheck/host_functions.h), through which the
kit finds it in a host's libraries. Each fault is one line naming the
header, the function and what is missing.
    check_host_functions.py ROOT
"""

import os
import re
import sys

# Functions with no contract row, each with why. A row is a promise a check
# can show a host breaking, in terms of what a lookup then does wrong; these
# are used by the checks of other rows, or change nothing a lookup reads.
OPENS_FOR_EVERY_CHECK = "every check of its library opens its handle with it"
CLOSES_FOR_EVERY_CHECK = "its answer is not examined; every check of its library closes with it"
MAKES_THE_WINDOW = "every text_screen check makes or closes its window with it"
ONLY_SHOWN = ("it changes only what the screen shows, which no host function reads back "
              "for a check")
NO_ROW = {
    "OpenSampleStore": OPENS_FOR_EVERY_CHECK,
    "CloseSampleStore": CLOSES_FOR_EVERY_CHECK,
    "CloseProcCatalog": CLOSES_FOR_EVERY_CHECK,
    "CloseSiteDirectory": CLOSES_FOR_EVERY_CHECK,
    "GetPatientUnique": "the patient checks read the current patient with it (find_patient)",
    "GetSampleUnique": ("what a sample lookup returns; the checks know a sample by its ID "
                        "(GetSampleId), so no row shows a host that answers another unique"),
    "SetRecordBuffer": "record_get_equal and record_buffer_answer set the area with it",
    "TraceLine": "its answer is not examined; what it writes is the host's own log",
    "ts_menu_new": MAKES_THE_WINDOW,
    "ts_menu_append": MAKES_THE_WINDOW,
    "ts_menu_finish": MAKES_THE_WINDOW,
    "ts_window_new": MAKES_THE_WINDOW,
    "ts_window_close": MAKES_THE_WINDOW,
    "ts_window_set_wrap": ONLY_SHOWN,
    "ts_window_set_save_under": ONLY_SHOWN,
    "ts_window_attach": ONLY_SHOWN,
    "ts_window_place": ONLY_SHOWN,
    "ts_window_set_width": ONLY_SHOWN,
    "ts_window_set_colours": ONLY_SHOWN,
    "ts_window_set_colour4": ONLY_SHOWN,
    "ts_window_set_title": ONLY_SHOWN,
    "ts_window_set_prompt": ONLY_SHOWN,
    "ts_window_draw": ONLY_SHOWN,
    "ts_window_repaint": ONLY_SHOWN,
    "ts_screen_update": ONLY_SHOWN,
    "ts_window_scroll_left": ONLY_SHOWN,
    "ts_window_scroll_right": ONLY_SHOWN,
    "ts_tone": "a sound; nothing a lookup reads",
}

# Data objects the headers declare: not functions, so neither a row nor a
# binding; the library only passes their addresses to the screen.
DATA_OBJECTS = {"ts_stock_frame", "ts_stock_cursor_bar", "ts_stock_display_field"}

KIT_FUNCTIONS = "hostcheck/host_functions.h"
KIT_PROMISES = "hostcheck/promises.cpp"
THIS_CHECK = "tests/hostcheck/check_host_functions.py"

COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.S)
CPLUSPLUS_GUARD = re.compile(r"#ifdef __cplusplus.*?#endif", re.S)
DIRECTIVE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)
BRACES = re.compile(r"\{[^{}]*\}")
FUNCTION = re.compile(r"^(?:extern\s+)?[\w\s*]*?\b(\w+)\s*\((.*)\)$", re.S)
DATA_OBJECT = re.compile(r"^extern\s+[\w\s*]+?\b(\w+)$")
CONTRACT = re.compile(r"#define\s+(\w+_CONTRACT)\s*\(\s*PROMISE\s*\)((?:[^\n]*\\\n)*[^\n]*)")
ROW = re.compile(r'PROMISE\(\s*(\w+)\s*,\s*"([^"]*)"')
BINDING = re.compile(r"^\s*F\((\w+)\)", re.M)


def declarations(text):
    """(functions, data objects, statements not understood) of a header's text."""
    code = DIRECTIVE.sub("", CPLUSPLUS_GUARD.sub("", COMMENT.sub("", text)))
    while BRACES.search(code):
        code = BRACES.sub("", code)
    functions, objects, unread = [], [], []
    for statement in code.split(";"):
        statement = " ".join(statement.split())
        if not statement or statement.split()[0] in ("typedef", "enum", "struct"):
            continue
        function = FUNCTION.match(statement)
        data_object = DATA_OBJECT.match(statement)
        if function:
            functions.append(function.group(1))
        elif data_object:
            objects.append(data_object.group(1))
        else:
            unread.append(statement)
    return functions, objects, unread


def contract_rows(text):
    """{table name: [(row id, [function names])]} of a header's contract tables."""
    tables = {}
    for table in CONTRACT.finditer(text):
        body = table.group(2).replace("\\\n", " ")
        tables[table.group(1)] = [(row.group(1), [name.strip() for name in row.group(2).split(",")])
                                  for row in ROW.finditer(body)]
    return tables


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as source:
        return source.read()


def faults_of(root):
    """The faults of the tree at ROOT, one line each, and the number of functions."""
    faults = []
    kit_text = read(root, KIT_FUNCTIONS)
    bound = set(BINDING.findall(kit_text[kit_text.index("#define HOSTCHECK_HOST_FUNCTIONS"):]))
    expanded = set(re.findall(r"\b(\w+_CONTRACT)\s*\(", read(root, KIT_PROMISES)))
    headers = sorted(name for name in os.listdir(os.path.join(root, "hostapi"))
                     if name.endswith(".h"))
    declared = {}  # function -> header
    named = []     # (header, row id, function)
    for header in headers:
        path = "hostapi/" + header
        text = read(root, path)
        functions, objects, unread = declarations(text)
        for statement in unread:
            faults.append(f"{path}: cannot read the declaration '{statement}'")
        for data_object in objects:
            if data_object not in DATA_OBJECTS:
                faults.append(f"{path}: {data_object}: a data object {THIS_CHECK} does not know: "
                              "list it in DATA_OBJECTS with what the library does with it")
        tables = contract_rows(text)
        for table in tables:
            if table not in expanded:
                faults.append(f"{path}: {table} is not read by the kit: expand it in "
                              f"{KIT_PROMISES}")
        in_rows = {function for rows in tables.values() for _, functions_of_row in rows
                   for function in functions_of_row}
        named += [(path, row, function) for rows in tables.values()
                  for row, functions_of_row in rows for function in functions_of_row]
        table_names = ", ".join(sorted(tables)) or "a *_CONTRACT table, which it lacks,"
        for function in functions:
            declared[function] = path
            if function not in in_rows and function not in NO_ROW:
                faults.append(f"{path}: {function}: no contract row names it: add a PROMISE row "
                              f"to {table_names} at the end of the header, or its reason to "
                              f"NO_ROW in {THIS_CHECK}")
            if function not in bound:
                faults.append(f"{path}: {function}: no binding in the kit: add F({function}) to "
                              f"HOSTCHECK_HOST_FUNCTIONS in {KIT_FUNCTIONS}")
    for path, row, function in named:
        if function not in declared:
            faults.append(f"{path}: the contract row {row} names {function}, which no hostapi/ "
                          "header declares")
    for function in sorted(bound - set(declared)):
        faults.append(f"{KIT_FUNCTIONS}: F({function}): no hostapi/ header declares it")
    named_functions = {function for _, _, function in named}
    for function in sorted(NO_ROW):
        if function not in declared:
            faults.append(f"{THIS_CHECK}: NO_ROW lists {function}, which no hostapi/ header "
                          "declares")
        elif function in named_functions:
            faults.append(f"{THIS_CHECK}: NO_ROW lists {function}, which a contract row names: "
                          "take it out of NO_ROW")
    return faults, len(declared)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    faults, functions = faults_of(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) among the host functions of hostapi/")
        return 1
    print(f"{functions} host functions of hostapi/: each has its contract row (or, for "
          f"{len(NO_ROW)}, a reason in NO_ROW) and its binding in the kit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
