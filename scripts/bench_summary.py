#!/usr/bin/env python3
"""Summarises the benchmarks' JSON results against the project's speed goals.

usage: bench_summary.py RESULTS_DIR

Each benchmark family run at sizes ten times apart (a filter's regeneration, a filter applied to
paths selected each on its own, an effect's Go Live, a tool's drag step, a document's open or save) shows its time at two of them, 10,000 and 100,000 paths
where it runs both, else its smallest and largest, and how it grew between them, and, where it
reports the heap its document holds ("heap_bytes"), how that grew; every tool's drag step over 1,000
paths shows its time. A growth of time or heap past 11x, or a drag step past 4 ms of CPU, is marked
as a missed goal and makes the exit status 1. A benchmark run more than once (its results may lie in
several files) counts by its least disturbed run. A benchmark that failed its own check of the work it
timed is listed as failed.
A peer library's benchmark (its name ends in the peer's name) is shown beside ours but held to no goal.
"""
import json
import pathlib
import re
import sys

MAX_GROWTH_FOR_10X = 11.0
MAX_DRAG_STEP_MS = 4.0
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
PEERS = ("_Lib2geom",)
GOAL_SIZES = (10000, 100000)


def runs(results_dir):
    for path in sorted(pathlib.Path(results_dir).glob("*.json")):
        for run in json.loads(path.read_text()).get("benchmarks", []):
            if run.get("run_type", "iteration") == "iteration":
                yield run


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    families, heaps, failed = {}, {}, []
    for run in runs(sys.argv[1]):
        if run.get("error_occurred"):
            failed.append(f"{run['name']}: {run.get('error_message', 'failed')}")
            continue
        # The size is the first number among the arguments, named ("paths:1000") or not.
        match = re.fullmatch(r"(.*?)/(?:\w+:)?(\d+)(/.*)?", run["name"])
        if not match:
            continue
        family = match.group(1) + (match.group(3) or "")
        ms = run["cpu_time"] * TO_MS[run.get("time_unit", "ns")]
        # Of a benchmark run several times (in rounds, or --benchmark_repetitions), the least disturbed
        # run counts.
        sizes = families.setdefault(family, {})
        size = int(match.group(2))
        sizes[size] = min(ms, sizes.get(size, ms))
        if "heap_bytes" in run:
            heap = heaps.setdefault(family, {})
            heap[size] = min(run["heap_bytes"], heap.get(size, run["heap_bytes"]))

    missed = list(failed)
    print(f"{'benchmark':52} {'size':>7} {'CPU ms':>10} {'size':>7} {'CPU ms':>10} {'growth':>7} {'heap':>7}  goal")
    for family, sizes in sorted(families.items()):
        small, large = GOAL_SIZES if all(size in sizes for size in GOAL_SIZES) else (min(sizes), max(sizes))
        growth = sizes[large] / sizes[small] if sizes[small] > 0 else float("inf")
        goals = []
        if "DragStep" not in family and large == small:
            continue
        peer = family.split("/")[0].endswith(PEERS)
        if large == 10 * small and not peer:
            ok = growth <= MAX_GROWTH_FOR_10X
            goals.append(f"growth <= {MAX_GROWTH_FOR_10X:g}x {'ok' if ok else 'MISSED'}")
            if not ok:
                missed.append(f"{family}: grew {growth:.1f}x")
        heap = heaps.get(family, {})
        heap_growth = heap[large] / heap[small] if small in heap and large in heap and heap[small] > 0 else None
        if heap_growth is not None and large == 10 * small and not peer:
            ok = heap_growth <= MAX_GROWTH_FOR_10X
            goals.append(f"heap <= {MAX_GROWTH_FOR_10X:g}x {'ok' if ok else 'MISSED'}")
            if not ok:
                missed.append(f"{family}: heap grew {heap_growth:.1f}x")
        if "DragStep" in family and 1000 in sizes:
            ok = sizes[1000] <= MAX_DRAG_STEP_MS
            goals.append(f"step <= {MAX_DRAG_STEP_MS:g} ms {'ok' if ok else 'MISSED'}")
            if not ok:
                missed.append(f"{family}: {sizes[1000]:.2f} ms a step over 1,000 paths")
        if large == small:
            print(f"{family:52} {small:>7} {sizes[small]:>10.2f} {'':>7} {'':>10} {'':>7} {'':>7}  {'; '.join(goals)}")
        else:
            heap_column = f"{heap_growth:>6.1f}x" if heap_growth is not None else f"{'':>7}"
            print(f"{family:52} {small:>7} {sizes[small]:>10.2f} {large:>7} {sizes[large]:>10.2f} {growth:>6.1f}x "
                  f"{heap_column}  {'; '.join(goals)}")
    if missed:
        print("\nmissed or failed:")
        for line in missed:
            print(f"  {line}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
