#!/usr/bin/env python3
"""Runs the filter benchmarks on one set of inputs and prints the table. `make bench` calls it
after building the native-release preset.

Usage: run-bench.py [options]   (run-bench.py -h lists them; each has a BENCH_* variable too)

Subjects, each on every input of its kind:
  limits   libbytecopy.so (one byte per step) and libmemcopy.so (memcpy per window): pass-through
           plug-ins behind the same four exports and 64 KiB windows as the filters;
  filters  Tagsift on HTML, Docsift on WordPerfect, in process once per fast path the processor
           runs (portable, sse2, avx2: SLATEFEED_FILTERS_ISA);
  both     through the raw exports in process (bench_filters: documents in memory, 1 MiB output
           buffer) and through siftcat (the whole program on the files, text to /dev/null);
  Windows  the same in-process runs with the DLLs of the win32 and win64 builds and their own
           limit DLLs, through bench_filters.exe under Wine, when those trees are built;
  peers    html2text, w3m -dump and lynx -dump on the HTML, wpd2text on the WordPerfect
           documents, when installed: whole-process runs, text to /dev/null.
MB/s counts input bytes (MB = 10^6 bytes); each figure is the median of the runs, with the slowest
and fastest run. Peers that read a subset say so in the table; their MB/s is on what they read.
"""
import argparse
import datetime
import os
import platform
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keeps the source folder clean
from benchrun.inputs import prepare_inputs
from benchrun.measure import measure_memory, pick_cpu
from benchrun.report import print_inputs, print_memory, print_table, print_targets, write_results
from benchrun.rounds import compute_ratios, measure_input
from benchrun.subjects import (CHART_PACKAGES, DOC_PACKAGES, MIB, PEER_PACKAGES, ROOT,
                               WINDOWS_BUILDS, supported_paths)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    def setting(name, default, kind=int):
        # Each option may also come from the environment (make bench BENCH_CORPUS_MB=50).
        value = os.environ.get(name)
        return kind(value) if value not in (None, "") else default

    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native-release"))
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--corpus-mb", type=int, default=setting("BENCH_CORPUS_MB", 100),
                        help="HTML corpus size in MB (BENCH_CORPUS_MB, default 100)")
    parser.add_argument("--peer-mb", type=int, default=setting("BENCH_PEER_MB", 10),
                        help="what the peers read at most, in MB or MiB (BENCH_PEER_MB, 10)")
    parser.add_argument("--runs", type=int, default=setting("BENCH_RUNS", 5),
                        help="runs of our subjects (BENCH_RUNS, 5)")
    parser.add_argument("--peer-runs", type=int, default=setting("BENCH_PEER_RUNS", 3),
                        help="runs of the peers (BENCH_PEER_RUNS, 3)")
    parser.add_argument("--min-seconds", type=float,
                        default=setting("BENCH_MIN_SECONDS", 0.25, float),
                        help="a run of a fast subject repeats its work until this long")
    parser.add_argument("--wpd-mb", type=int, default=setting("BENCH_WPD_MB", 100),
                        help="the large generated WordPerfect document in MiB (BENCH_WPD_MB)")
    parser.add_argument("--big-mb", type=int, default=setting("BENCH_BIG_MB", 1024),
                        help="the streamed memory document in MiB (BENCH_BIG_MB, 1024)")
    parser.add_argument("--cpu", type=int, default=setting("BENCH_CPU", None),
                        help="processor to pin the runs to; -1: do not pin; default: probe")
    parser.add_argument("--windows", type=int, default=setting("BENCH_WINDOWS", 1),
                        help="1: also the win32 and win64 DLLs under Wine (BENCH_WINDOWS, 1)")
    corpus = setting("SLATEFEED_CORPUS_DIR",
                     os.path.join(os.path.dirname(ROOT), "shared", "corpus"), str)
    parser.add_argument("--shared-wpd", default=os.path.join(corpus, "wpd"),
                        help="real WordPerfect documents (SLATEFEED_CORPUS_DIR/wpd, "
                             "by default ../shared/corpus/wpd)")
    parser.add_argument("--packages", nargs="+", default=DOC_PACKAGES,
                        help="Debian documentation packages for the HTML corpus")
    parser.add_argument("--no-install", action="store_true",
                        help="do not install missing peers and documentation packages")
    args = parser.parse_args()
    started = time.perf_counter()
    if not args.no_install:
        subprocess.run([os.path.join(ROOT, "tools", "install-deps")] + PEER_PACKAGES
                       + CHART_PACKAGES + args.packages, check=True)

    inputs, notes = prepare_inputs(args, args.build)
    # Peers get a home of their own, so that no user configuration changes what they do.
    peer_home = tempfile.mkdtemp(prefix="peer-home-", dir=args.work)
    peer_env = dict(os.environ, HOME=peer_home)

    cpu = "unknown processor"
    if os.path.exists("/proc/cpuinfo"):
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    placement = pick_cpu(args, args.build)
    paths = supported_paths()
    windows = [(preset, tree) for preset, tree in WINDOWS_BUILDS if args.windows
               and os.path.exists(os.path.join(tree, "bin", "bench_filters.exe"))]
    heading = (f"Filter benchmark, {datetime.date.today()}, {platform.node()}: {cpu}, "
               f"{os.cpu_count()} cores, {placement}")
    print(heading)
    print(f"Fast paths: {', '.join(paths)}. Windows builds: "
          f"{', '.join(p for p, _ in windows) or 'none'}.")
    print(f"MB = 10^6 bytes of input. Median [min-max] of {args.runs} runs ({args.peer_runs} for "
          f"peers), taken in rounds over all subjects of an input;")
    print(f"a run of a fast subject repeats its work for at least {args.min_seconds:g} s. "
          f"* = peers read only that subset; their MB/s is on what they read.")
    print()
    print_inputs(inputs, notes)

    results = {}
    for item in inputs:
        results[item.name] = measure_input(item, args, args.build, peer_env, paths, windows)
        compute_ratios(results[item.name])
    shutil.rmtree(peer_home, ignore_errors=True)

    print("Linux")
    print_table(inputs, results, ("exports", "siftcat", "process"))
    print("path: the filter's fast path, forced by SLATEFEED_FILTERS_ISA (siftcat rows: the one "
          "it picks).")
    print("via: exports = bench_filters in process, documents in memory, 64 KiB windows, 1 MiB "
          "output buffer;")
    print("     siftcat = the siftcat program on the files; process = the peer program on the "
          "files.")
    print("x byte-copy: against the byte-copy limit of the same via (process rows: siftcat's). "
          "x best peer: against the fastest peer on that input.")
    print("peak RSS: exports rows show how far the runs raised the process's peak (the documents "
          "were loaded before); others the peak of the process.")
    print("Docsift seeks past what it does not decode, so on documents with large prefix "
          "packets (wpd-shared) its MB/s can pass memcpy's.")
    print()
    if windows:
        print("Windows: the DLLs of each build in bench_filters.exe of the same build, under Wine")
        print_table(inputs, results, [preset for preset, _ in windows])
        print("via: the build (win32: 32-bit DLLs, win64: 64-bit); documents in memory, 64 KiB "
              "windows, 1 MiB output buffer.")
        print("x byte-copy: against the byte-copy limit DLL of the same build. peak RSS: the "
              "process's peak working set.")
        print()
    big_label = f"{args.big_mb // 1024} GiB" if args.big_mb % 1024 == 0 else f"{args.big_mb} MiB"
    memory = measure_memory(args.build, args.big_mb * MIB, windows)
    print_memory(memory, big_label)
    print_targets(inputs, results, memory, big_label)
    results_path = os.path.join(args.work, "results.json")
    write_results(results_path, inputs, results, memory, heading)
    print(f"Results: {os.path.relpath(results_path, ROOT)}")
    # Debian's matplotlib belongs to Debian's Python, which may not be the one running this.
    for chart in ("chart.svg", "chart.png"):
        subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "bench", "draw-chart.py"),
                        results_path, os.path.join(args.work, chart)], check=True)
    print(f"Benchmark took {time.perf_counter() - started:.0f} s.")


if __name__ == "__main__":
    main()
