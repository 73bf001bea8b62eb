#!/usr/bin/env python3
# The branch figure of scripts/coverage, from gcov's own JSON: unlike the
# text gcovr 5 reads, it marks the unwinding edges of code that never ran,
# such as the copies of an inline function the linker dropped in favour of
# another translation unit's. Writes gcovr's report corrected to match.
#   coverage_report.py ROOT BUILD_DIR GCOVR_JSON CORRECTED_JSON JOBS
import concurrent.futures
import json
import os
import re
import subprocess
import sys

LIBRARY = re.compile(r"(common|concheck|lookups|picklist)/")
# Lines whose branches are the compiler's: no code of their own (a closing
# brace running destructors), or a catch clause (matching the exception, or
# unwinding on).
NO_CODE = re.compile(r"[\s{}();]*")
CATCH = re.compile(r"\s*}?\s*catch\b")


def gcov_json(data_file):
    run = subprocess.run(["gcov", "--json-format", "--stdout", "--branch-probabilities",
                          data_file], capture_output=True, text=True, check=False,
                         cwd=os.path.dirname(data_file))
    return json.loads(run.stdout) if run.returncode == 0 and run.stdout else None


def add_counts(into, counts):
    if len(into) != len(counts):
        return False
    for i, count in enumerate(counts):
        into[i] += count
    return True


def merged_branches(root, build, jobs):
    """{(file, line): [count per branch]}, unwinding edges left out."""
    data_files = [os.path.join(d, f) for d, _, files in os.walk(build) for f in files
                  if f.endswith(".gcda")]
    per_function = {}  # (file, line, function) -> counts; a dropped copy merges with its twin
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for report in pool.map(gcov_json, data_files):
            for entry in (report or {}).get("files", []):
                path = os.path.relpath(os.path.join(report["current_working_directory"],
                                                    entry["file"]), root)
                if not LIBRARY.match(path):
                    continue
                for line in entry["lines"]:
                    counts = [b["count"] for b in line["branches"] if not b["throw"]]
                    if not counts:
                        continue
                    key = (path, line["line_number"], line.get("function_name", ""))
                    if key not in per_function:
                        per_function[key] = counts
                    elif not add_counts(per_function[key], counts):
                        sys.exit(f"coverage: {path}:{key[1]} differs between builds of one function")
    per_line = {}  # instantiations of one template line count together, as gcovr does
    for (path, number, _), counts in sorted(per_function.items()):
        known = per_line.setdefault((path, number), [])
        if not known:
            known.extend(counts)
        elif not add_counts(known, counts):
            known.extend(counts)
    return per_line


def main():
    root, build, gcovr_json, corrected_json, jobs = sys.argv[1:6]
    branches = merged_branches(root, build, int(jobs))
    report = json.load(open(gcovr_json))
    total = covered = 0
    missing = []
    for entry in sorted(report["files"], key=lambda f: f["file"]):
        with open(os.path.join(root, entry["file"]), encoding="utf-8", errors="replace") as f:
            source = f.read().splitlines()
        for line in entry["lines"]:
            number = line["line_number"]
            text = source[number - 1] if number <= len(source) else ""
            code = text.split("//", 1)[0]
            counts = branches.get((entry["file"], number), [])
            if NO_CODE.fullmatch(code) or CATCH.match(code):
                counts = []
            line["branches"] = [{"count": c, "fallthrough": False, "throw": False} for c in counts]
            total += len(counts)
            covered += sum(1 for c in counts if c > 0)
            untaken = [str(i) for i, c in enumerate(counts) if c == 0]
            if untaken:
                ran = "" if line["count"] > 0 else " (line never ran)"
                missing.append(f"  {entry['file']}:{number}: branch {', '.join(untaken)} of "
                               f"0..{len(counts) - 1} never taken{ran}: {text.strip()}")
    json.dump(report, open(corrected_json, "w"))
    # Rounded down: 100.0 % only when no branch is left.
    percent = (1000 * covered // total) / 10 if total else 100.0
    print(f"library branch coverage: {covered} of {total} branches ({percent:.1f} %)")
    if missing:
        print("uncovered branches:")
        print("\n".join(missing))


main()
