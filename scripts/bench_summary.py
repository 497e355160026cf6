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
Beside each steady figure stands the first apply in a fresh process ("first_ms", what a user's first
apply in a new session waits for, fresh pages included), held to no goal. Finding art by name
(a family named ...ByName) must cost the same per name in the larger document: it may grow at most
2.5x.
The whole processes of whole_process.json (bench/whole_process.py) follow: every filter and live
effect applied to 5,000 and to 50,000 paths, user and system time (medians) on backed memory, whose
sum may grow at most 11x, beside the same on fresh memory and what the machine charged a gigabyte
for it there (shown: the hypervisor's backing of fresh pages, which varies from minute to minute),
and `select NAME...` of 5,000 names at 10,000 and 100,000 paths, less the open alone, per name
(shown; BM_SelectByName holds its goal).
"""
import json
import pathlib
import re
import sys

MAX_GROWTH_FOR_10X = 11.0
MAX_BY_NAME_GROWTH = 2.5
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
    families, heaps, firsts, failed = {}, {}, {}, []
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
        if "first_ms" in run:
            first = firsts.setdefault(family, {})
            first[size] = min(run["first_ms"], first.get(size, run["first_ms"]))
        if "heap_bytes" in run:
            heap = heaps.setdefault(family, {})
            heap[size] = min(run["heap_bytes"], heap.get(size, run["heap_bytes"]))

    missed = list(failed)
    first_column = lambda family, size: (f"{firsts[family][size]:>9.2f}" if size in firsts.get(family, {})
                                         else f"{'':>9}")
    print(f"{'benchmark':52} {'size':>7} {'CPU ms':>10} {'first ms':>9} {'size':>7} {'CPU ms':>10} {'first ms':>9} "
          f"{'growth':>7} {'heap':>7}  goal")
    for family, sizes in sorted(families.items()):
        small, large = GOAL_SIZES if all(size in sizes for size in GOAL_SIZES) else (min(sizes), max(sizes))
        growth = sizes[large] / sizes[small] if sizes[small] > 0 else float("inf")
        goals = []
        if "DragStep" not in family and large == small:
            continue
        peer = family.split("/")[0].endswith(PEERS)
        if large == 10 * small and not peer:
            limit = MAX_BY_NAME_GROWTH if "ByName" in family else MAX_GROWTH_FOR_10X
            ok = growth <= limit
            goals.append(f"growth <= {limit:g}x {'ok' if ok else 'MISSED'}")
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
            print(f"{family:52} {small:>7} {sizes[small]:>10.2f} {first_column(family, small)} {'':>7} {'':>10} "
                  f"{'':>9} {'':>7} {'':>7}  {'; '.join(goals)}")
        else:
            heap_column = f"{heap_growth:>6.1f}x" if heap_growth is not None else f"{'':>7}"
            print(f"{family:52} {small:>7} {sizes[small]:>10.2f} {first_column(family, small)} {large:>7} "
                  f"{sizes[large]:>10.2f} {first_column(family, large)} {growth:>6.1f}x {heap_column}  "
                  f"{'; '.join(goals)}")
    missed += whole_processes(pathlib.Path(sys.argv[1]) / "whole_process.json")
    if missed:
        print("\nmissed or failed:")
        for line in missed:
            print(f"  {line}")
    return 1 if missed else 0


def whole_processes(path):
    """Prints the whole-process table of `path`, when there is one, and answers the goals it missed."""
    if not path.exists():
        return []
    rows = json.loads(path.read_text())["rows"]
    missed = []
    print(f"\nwhole processes, medians: user + system seconds on backed memory (the goal), and on fresh memory")
    print(f"{'scenario':20} {'size':>7} {'backed':>12} {'fresh':>12} {'MB':>6} {'size':>7} {'backed':>12} "
          f"{'fresh':>12} {'MB':>6} {'growth':>7} {'fresh':>7} {'s/GB':>5}  goal")
    for name, row in sorted(rows.items(), key=lambda item: (item[1]["kind"], item[0])):
        if row["kind"] == "select":
            continue
        (small, a), (large, b) = sorted(row["sizes"].items(), key=lambda item: int(item[0]))
        growth = b["backed_cpu"] / a["backed_cpu"] if a["backed_cpu"] > 0 else float("inf")
        fresh_growth = b["cpu"] / a["cpu"] if a["cpu"] > 0 else float("inf")
        # What the fresh pages cost beyond backed ones, a gigabyte of the large run's peak (none where
        # noise put the fresh run's system time below the backed one's).
        charge = max(b["sys"] - b["backed_sys"], 0.0) / (b["peak_mb"] / 1024) if b["peak_mb"] > 0 else 0.0
        ok = growth <= MAX_GROWTH_FOR_10X
        if not ok:
            missed.append(f"{name} as a whole process: grew {growth:.1f}x")
        both = lambda size: (f"{size['backed_user']:>5.2f}+{size['backed_sys']:<5.2f}"
                             f" {size['user']:>5.2f}+{size['sys']:<5.2f}")
        print(f"{name:20} {small:>7} {both(a)} {a['peak_mb']:>6.0f} {large:>7} {both(b)} {b['peak_mb']:>6.0f} "
              f"{growth:>6.1f}x {fresh_growth:>6.1f}x {charge:>5.2f}  "
              f"growth <= {MAX_GROWTH_FOR_10X:g}x {'ok' if ok else 'MISSED'}")
    if "SelectByName" in rows and "OpenNamed" in rows:
        per_name = {}
        for size, selected in rows["SelectByName"]["sizes"].items():
            opened = rows["OpenNamed"]["sizes"][size]
            per_name[int(size)] = max(selected["cpu"] - opened["cpu"], 0.0) / rows["SelectByName"].get("names", 5000) * 1e6
        (small, a), (large, b) = sorted(per_name.items())
        growth = b / a if a > 0 else float("inf")
        print(f"{'select, a name':20} {small:>7} {a:>10.1f} us {'':>6} {large:>7} {b:>10.1f} us {'':>6} "
              f"{growth:>6.1f}x  (BM_SelectByName holds the goal: a name's microseconds lie within a whole "
              f"process's noise)")
    return missed


if __name__ == "__main__":
    sys.exit(main())
