#!/usr/bin/env python3
"""Scaling of the filters from Python: siftcat with 1, 2, 4 and 8 documents at once, the
slatefeed_filters package in one process, and its Dask batch with 1, 2, 4 and 8 workers, on the
HTML corpus, each as a ratio to one siftcat process; then the cost of one small (2 KB) page.

Usage: python-scaling.py [--build DIR] [--work DIR] [--runs N] [--repeat N] [--small-copies N]
Run with /usr/bin/python3 (Debian's Python, which has Dask); `make bench` calls it after the
filter table. Every subject converts every file of build/bench/html-corpus/files, --repeat times
over (as that many folder arguments), into a text file of its own in a fresh folder; MB/s counts
input bytes (MB = 10^6 bytes), the median of the runs. The Dask rows count the conversion while
the cluster runs; the cluster's start is shown beside them. The small page's costs keep the
texts in memory (the package) or send them to /dev/null (siftcat).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keeps the source folder clean
from benchrun.subjects import DOC_PACKAGES, ROOT  # noqa: E402

PYTHON = ROOT + "/python"
WIDTHS = (1, 2, 4, 8)


def setting(name, default, kind=int):
    value = os.environ.get(name)
    return kind(value) if value not in (None, "") else default


def timed(command, env=None, keep_output=True):
    started = time.perf_counter()
    run = subprocess.run(command, env=env, stderr=subprocess.PIPE, text=True,
                         stdout=subprocess.PIPE if keep_output else subprocess.DEVNULL)
    seconds = time.perf_counter() - started
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(command[:4])} ... failed:\n{run.stdout or ''}{run.stderr}")
    return seconds, run.stdout


def siftcat_run(siftcat, folders, jobs, out):
    """Seconds for siftcat to convert all files, `jobs` documents at once."""
    return timed([siftcat, "-j", str(jobs), "-o", out, "-r", *folders])[0]


def package_run(files, out, env, keep=True):
    """Seconds for the package in one process (plug-ins loaded first), each text into a file,
    or each text made and dropped."""
    if not keep:
        out = os.devnull
    script = (
        "import os, sys, time\n"
        "from slatefeed_filters import iter_text, load_filters\n"
        "from slatefeed_filters.batch import convert_file\n"
        "files, out = sys.argv[2:], sys.argv[1]\n"
        "load_filters()\n"
        "started = time.perf_counter()\n"
        "for i, f in enumerate(files):\n"
        "    if out == os.devnull:\n"
        "        for piece in iter_text(f):\n"
        "            pass\n"
        "    else:\n"
        "        convert_file(f, os.path.join(out, f'{i:05d}.txt'))\n"
        "print(time.perf_counter() - started)\n")
    return float(timed([sys.executable, "-c", script, out, *files], env)[1])


def dask_run(folders, out, workers, env):
    """(conversion seconds, cluster start seconds) of the batch on a local cluster."""
    _, summary = timed([sys.executable, "-m", "slatefeed_filters.batch", *folders, out,
                        "--local", str(workers), "--no-progress"], env)
    match = re.search(r"in ([0-9.]+) s .* ready in ([0-9.]+) s", summary)
    return float(match.group(1)), float(match.group(2))


def median_of(runs, measure):
    results = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory(prefix="python-scaling-") as out:
            results.append(measure(out))
    return results


def small_page_costs(siftcat, corpus_files, work, copies, env, runs):
    """Microseconds per document for a page of about 2 KB: siftcat over many copies in one
    process, siftcat started once per page, and the package (from the file, from bytes)."""
    page = min(corpus_files, key=lambda f: abs(os.path.getsize(f) - 2048))
    folder = os.path.join(work, "small-pages")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for i in range(copies):
        shutil.copyfile(page, os.path.join(folder, f"{i:05d}.html"))
    files = sorted(os.path.join(folder, f) for f in os.listdir(folder))
    one_process = statistics.median(
        timed([siftcat, *files], keep_output=False)[0] for _ in range(runs)) / copies * 1e6
    starts = 100
    per_start = statistics.median(
        _per_process(siftcat, files[0], starts) for _ in range(runs)) / starts * 1e6
    script = (
        "import sys, time\n"
        "from slatefeed_filters import text, load_filters\n"
        "files = sys.argv[1:]\n"
        "load_filters()\n"
        "data = open(files[0], 'rb').read()\n"
        "t = time.perf_counter()\n"
        "for f in files: text(f)\n"
        "a = time.perf_counter() - t\n"
        "t = time.perf_counter()\n"
        "for f in files: text(data, type='html')\n"
        "b = time.perf_counter() - t\n"
        "t = time.perf_counter()\n"
        "for f in files: text(data, type='html', raw=True)\n"
        "c = time.perf_counter() - t\n"
        "print(a, b, c)\n")
    measured = [list(map(float, timed([sys.executable, "-c", script, *files], env)[1].split()))
                for _ in range(runs)]
    from_file, from_bytes, raw_bytes = (statistics.median(m[i] for m in measured) / copies * 1e6
                                        for i in range(3))
    return os.path.getsize(page), one_process, per_start, from_file, from_bytes, raw_bytes


def _per_process(siftcat, page, starts):
    started = time.perf_counter()
    for _ in range(starts):
        subprocess.run([siftcat, page], stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native-release"))
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--corpus-mb", type=int, default=setting("BENCH_CORPUS_MB", 100))
    parser.add_argument("--runs", type=int, default=setting("BENCH_PYTHON_RUNS", 3),
                        help="runs of each subject (BENCH_PYTHON_RUNS, 3)")
    parser.add_argument("--repeat", type=int, default=setting("BENCH_PYTHON_REPEAT", 3),
                        help="each subject converts the corpus this many times over, as that "
                             "many folder arguments (BENCH_PYTHON_REPEAT, 3)")
    parser.add_argument("--small-copies", type=int, default=2000,
                        help="copies of the 2 KB page for the per-document cost")
    args = parser.parse_args()

    corpus = os.path.join(args.work, "html-corpus")
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make-html-corpus.py"), corpus,
                    "--megabytes", str(args.corpus_mb), "--peer-megabytes", "10"]
                   + DOC_PACKAGES, check=True)
    folder = os.path.join(corpus, "files")
    corpus_files = sorted(os.path.join(folder, f) for f in os.listdir(folder))
    folders = [folder] * args.repeat
    files = corpus_files * args.repeat
    megabytes = sum(os.path.getsize(f) for f in files) / 1e6
    siftcat = os.path.join(args.build, "bin", "siftcat")
    env = dict(os.environ, PYTHONPATH=PYTHON,
               SLATEFEED_FILTERS_PATH=os.path.join(args.build, "lib"))

    rows = []  # (subject, seconds list, note)
    for jobs in WIDTHS:
        seconds = median_of(args.runs, lambda out: siftcat_run(siftcat, folders, jobs, out))
        rows.append((f"siftcat -j {jobs}", seconds, "texts to files"))
    seconds = median_of(args.runs, lambda out: package_run(files, out, env))
    rows.append(("package, one process", seconds, "texts to files"))
    seconds = median_of(args.runs, lambda out: package_run(files, out, env, keep=False))
    rows.append(("package, one process", seconds, "texts made and dropped"))
    for workers in WIDTHS:
        measured = median_of(args.runs, lambda out: dask_run(folders, out, workers, env))
        start = statistics.median(m[1] for m in measured)
        rows.append((f"Dask batch, {workers} worker{'s' if workers > 1 else ''}",
                     [m[0] for m in measured], f"texts to files; cluster start {start:.1f} s"))

    base = statistics.median(rows[0][1])
    load = " ".join(f"{x:.1f}" for x in os.getloadavg())
    print(f"\n== Python scaling: the HTML corpus {args.repeat} times, {len(files)} files, "
          f"{megabytes:.1f} MB, "
          f"{os.cpu_count()} processors (load average {load}), median of {args.runs} runs ==")
    print(f"{'subject':<28} {'docs/s':>9} {'MB/s':>8} {'ratio':>6}  note")
    for name, seconds, note in rows:
        middle = statistics.median(seconds)
        print(f"{name:<28} {len(files) / middle:9.0f} {megabytes / middle:8.1f} "
              f"{base / middle:6.2f}  {note}")

    size, one_process, per_start, from_file, from_bytes, raw_bytes = small_page_costs(
        siftcat, corpus_files, args.work, args.small_copies, env, args.runs)
    print(f"\n== cost of one small page ({size} bytes), microseconds per document ==")
    print(f"{'siftcat, one process for all pages':<44} {one_process:8.1f}")
    print(f"{'siftcat started once per page':<44} {per_start:8.1f}")
    print(f"{'package text(path)':<44} {from_file:8.1f}  ({from_file / one_process:.1f}x siftcat)")
    print(f"{'package text(bytes)':<44} {from_bytes:8.1f}  ({from_bytes / one_process:.1f}x)")
    print(f"{'package text(bytes, raw=True)':<44} {raw_bytes:8.1f}  ({raw_bytes / one_process:.1f}x)")


if __name__ == "__main__":
    main()
