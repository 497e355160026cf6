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
as another a minute apart. Each run starts after a pause (3 seconds unless given), from the memory a
new session finds: the machine hands the memory a process frees back to its hypervisor a few
seconds later, and a process that starts before then reuses those pages at a fraction of the cost
of fresh ones (the explosion on 5,000 paths: 0.12 s of system time right after another run, 0.75 s
after a pause; 4 to 5 s a gigabyte for fresh pages, the kernel clearing each huge page as the
hypervisor backs it), which made the small size look six times cheaper than a user finds it.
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


def run_once(command, pin, settle=0.0):
    """User and system seconds and peak memory (MB) of one run of `command`, `settle` seconds after
    the last."""
    time.sleep(settle)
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
            commands = {}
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
                run_once([str(host), str(checked)], args.pin)
                state = json.loads(dump.read_text(encoding="utf-8"))
                # (The lens asks whether to go on over paths that are not one group: yes.)
                alerts = [a for a in state["alerts"] if a.get("answer") != "yes"]
                if kind != "select" and (not state["undo"]["undoText"] or alerts):
                    raise RuntimeError(f"{name} at {size} paths did nothing or alerted: {alerts[:2]}")
            runs = {size: [] for size in sizes}
            for _ in range(args.runs):
                for size in sizes:
                    runs[size].append(run_once(commands[size], args.pin, args.settle))
            rows[name] = {
                "kind": kind,
                "names": SELECTED_NAMES if name == "SelectByName" else 0,
                "sizes": {
                    str(size): {
                        "user": statistics.median(r[0] for r in runs[size]),
                        "sys": statistics.median(r[1] for r in runs[size]),
                        "cpu": statistics.median(r[0] + r[1] for r in runs[size]),
                        "peak_mb": statistics.median(r[2] for r in runs[size]),
                    }
                    for size in sizes
                },
            }
            print(f"{name}: " + ", ".join(
                f"{size}: {rows[name]['sizes'][str(size)]['user']:.2f} + {rows[name]['sizes'][str(size)]['sys']:.2f} s"
                for size in sizes), file=sys.stderr, flush=True)
    (args.results_dir / "whole_process.json").write_text(json.dumps({"runs": args.runs, "rows": rows}, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
