#!/usr/bin/env python3
"""Times what a user waits for: kaleidon-host as a whole process, user and system time.

usage: whole_process.py BIN_DIR RESULTS_DIR [--runs N] [--settle SECONDS] [--pin CPU] [--only NAME...]

Each filter and live effect is applied as a user applies it, to a document of 5,000 and of
50,000 small curved paths each selected on its own: the SVG opened, `select all`, the filter's
menu item and its panel's "適用" (the effect's menu item and its dialog's OK). Each `select
NAME...` row opens a document of 10,000 or 100,000 named paths and selects 5,000 of them by name;
beside it the same document opened alone, so that what one name costs comes out of the
difference. Every scenario runs N times (5 unless given), the sizes in turn, and each figure is
the median of its runs: the machine is shared, and one run of a size can take half as long again
as another a minute apart.
Each run is timed twice, on the two kinds of memory a process can be given here:
- fresh: after a pause (3 seconds unless given). The machine is a virtual one: a few seconds after
  a process frees memory it is handed back to the hypervisor, and the next process to take it
  waits for the hypervisor to back each page anew, 0.7 to 5 s a gigabyte from one minute to the
  next, in the kernel's page clearing (system time). A run that starts before then reuses those
  pages at a fraction of the cost, which made the small size look six times cheaper than it was.
  A large document's pages pay that price far more often than a small one's (the small size's
  few pages mostly come from what the kernel had not handed back yet), so its system time grows
  faster than its memory does.
- backed: right after another process touched and freed more memory than the run takes, so that
  the pages are backed as a machine's own memory always is: what the process itself costs, each
  fresh page cleared once by the kernel.
Writes RESULTS_DIR/whole_process.json, which bench_summary.py reads, and prints the table.
"""
import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = (5000, 50000)
SELECT_SIZES = (10000, 100000)
SELECTED_NAMES = 5000

# The filters: each the menu item that opens its panel, whose "適用" (1421) applies it to the
# selection. The symbol path places the symbol chosen in the Symbols panel. The fractalize filter
# has no panel: its menu item runs its dialog, and OK (1) applies it.
FILTERS = [
    ("3DPath", "Live 3Dパス"), ("Border", "Live ボーダー"), ("Circle", "Live サークル"),
    ("Cutout", "Live カットアウト"), ("Emboss", "Live エンボス"), ("Explosion", "Live エクスプロージョン"),
    ("Frame", "Live フレーム"), ("Galaxy", "Live ギャラクシー"), ("Generation", "Live ジェネレーション"),
    ("Neon", "Live ネオン"), ("Reflections", "Live リフレクション"), ("Shadow", "Live シャドウ"),
    ("SymbolPath", "Live シンボル・パス"), ("Tiling", "Live タイリング"), ("Trail", "Live トレイル"),
]
# The live effects: the menu item opens the effect's dialog, and OK applies it to each selected
# path with its first settings.
EFFECTS = [
    ("FractalizeEffect", "フラクタル化..."), ("LensEffect", "レンズ..."), ("WarpEffect", "遠近法ワープ..."),
    ("WaveEffect", "マルチウェーブ..."),
]


def filter_scenario(menu, symbol):
    lines = ["open {svg}", f'menu "{menu}"', f'ui target "KALEIDON6: {menu}"']
    if symbol:
        lines.append("symbols select square")
    lines += ["select all", "notify selection", "ui click 1421"]
    return lines


def effect_scenario(menu):
    return ["open {svg}", "select all", "ui queue click 1", f'effects apply "{menu}"']


def scenarios():
    """(row, kind, sizes, document extras, scenario lines) for every row of the table."""
    for name, menu in FILTERS:
        yield name, "filter", SIZES, ["symbol"] if name == "SymbolPath" else [], filter_scenario(menu, name == "SymbolPath")
    yield "Fractalize", "filter", SIZES, [], ["open {svg}", "select all", "ui queue click 1", 'filter "ZvBT Fractalize Filter"']
    for name, menu in EFFECTS:
        yield name, "effect", SIZES, [], effect_scenario(menu)
    names = " ".join(f"p{2 * k}" for k in range(SELECTED_NAMES))
    yield "SelectByName", "select", SELECT_SIZES, ["named"], ["open {svg}", f"select {names}"]
    yield "OpenNamed", "select", SELECT_SIZES, ["named"], ["open {svg}"]


# Touches and frees the memory its argument gives (MB) in 2 MB pages, as the host's heap takes it.
BACK_MEMORY = """
import mmap, sys
size = int(sys.argv[1]) << 20
memory = mmap.mmap(-1, size, flags=mmap.MAP_PRIVATE | mmap.MAP_ANONYMOUS)
memory.madvise(mmap.MADV_HUGEPAGE)
for at in range(0, size, 4096):
    memory[at] = 1
"""


def run_once(command, pin, settle=0.0, backed_mb=0):
    """User and system seconds and peak memory (MB) of one run of `command`, `settle` seconds after
    the last; when `backed_mb` is given, right after that much memory was touched and freed."""
    time.sleep(settle)
    if backed_mb:
        subprocess.run([sys.executable, "-c", BACK_MEMORY, str(backed_mb)], check=True)
    if pin is not None:
        command = ["taskset", "-c", pin] + command
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command[:4])}... failed ({process.returncode}): {error.strip()[-400:]}")
    return usage.ru_utime, usage.ru_stime, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir", type=pathlib.Path)
    parser.add_argument("results_dir", type=pathlib.Path)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=3.0, help="seconds between runs")
    parser.add_argument("--pin", help="the processor to run every scenario on (taskset -c)")
    parser.add_argument("--only", nargs="*", help="the rows to run (all unless given)")
    args = parser.parse_args()
    host = args.bin_dir / "kaleidon-host"
    make_svg = args.bin_dir / "make_paths_svg"
    args.results_dir.mkdir(parents=True, exist_ok=True)
    rows = {}
    with tempfile.TemporaryDirectory(prefix="kaleidon-whole-process-") as work:
        work = pathlib.Path(work)
        for name, kind, sizes, extras, lines in scenarios():
            if args.only and name not in args.only:
                continue
            commands, peak = {}, {}
            for size in sizes:
                svg = work / f"paths{size}{''.join('-' + e for e in extras)}.svg"
                if not svg.exists():
                    subprocess.run([str(make_svg), str(size), str(svg)] + extras, check=True)
                scenario = work / f"{name}-{size}.kal"
                scenario.write_text("\n".join(lines).format(svg=svg) + "\n", encoding="utf-8")
                commands[size] = [str(host), str(scenario)]
                # A first run, not counted, which reads the file into the page cache as the others
                # find it and shows the scenario did its work: an undo step, no alert but a
                # question answered yes.
                checked = work / f"{name}-{size}-checked.kal"
                dump = work / "dump.json"
                checked.write_text(scenario.read_text(encoding="utf-8") + f"dump {dump}\n", encoding="utf-8")
                peak[size] = run_once([str(host), str(checked)], args.pin)[2]
                state = json.loads(dump.read_text(encoding="utf-8"))
                # (The lens asks whether to go on over paths that are not one group: yes.)
                alerts = [a for a in state["alerts"] if a.get("answer") != "yes"]
                if kind != "select" and (not state["undo"]["undoText"] or alerts):
                    raise RuntimeError(f"{name} at {size} paths did nothing or alerted: {alerts[:2]}")
            runs = {size: [] for size in sizes}
            backed = {size: [] for size in sizes}
            for _ in range(args.runs):
                for size in sizes:
                    runs[size].append(run_once(commands[size], args.pin, args.settle))
                    backed[size].append(run_once(commands[size], args.pin, args.settle, int(peak[size] * 2) + 256))
            rows[name] = {
                "kind": kind,
                "names": SELECTED_NAMES if name == "SelectByName" else 0,
                "sizes": {
                    str(size): {
                        "user": statistics.median(r[0] for r in runs[size]),
                        "sys": statistics.median(r[1] for r in runs[size]),
                        "cpu": statistics.median(r[0] + r[1] for r in runs[size]),
                        "peak_mb": statistics.median(r[2] for r in runs[size]),
                        "backed_user": statistics.median(r[0] for r in backed[size]),
                        "backed_sys": statistics.median(r[1] for r in backed[size]),
                        "backed_cpu": statistics.median(r[0] + r[1] for r in backed[size]),
                    }
                    for size in sizes
                },
            }
            print(f"{name}: " + ", ".join(
                f"{size}: {rows[name]['sizes'][str(size)]['user']:.2f} + {rows[name]['sizes'][str(size)]['sys']:.2f} s"
                f" fresh, {rows[name]['sizes'][str(size)]['backed_user']:.2f} + "
                f"{rows[name]['sizes'][str(size)]['backed_sys']:.2f} s backed"
                for size in sizes), file=sys.stderr, flush=True)
    (args.results_dir / "whole_process.json").write_text(json.dumps({"runs": args.runs, "rows": rows}, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
