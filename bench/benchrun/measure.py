"""Single measurements: one round of a subject through bench_filters or bench_run, the streamed
memory runs, and the choice of the processor the runs are pinned to."""
import os
import subprocess

from .subjects import FILTERS, LIMITS, MIB


def megabytes(n):
    return n / 1e6


def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def run_timed(launcher, argv, env=None):
    """One process through bench_run, output to /dev/null: (seconds, exit code, peak KiB)."""
    result = subprocess.run([launcher] + argv, stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, env=env)
    fields = result.stdout.split()
    if result.returncode != 0 or len(fields) != 3:
        raise SystemExit(f"run-bench: bench_run failed on {argv[0]}: {result.stderr.strip()}")
    return float(fields[1]), int(fields[0]), int(fields[2])


def measure_processes(launcher, commands, input_bytes, min_seconds, env=None):
    """One round: the commands one after the other, again until min_seconds have passed.
    Returns (MB/s, peak KiB, problem)."""
    total, passes, peak = 0.0, 0, 0
    while passes == 0 or total < min_seconds:
        for argv in commands:
            seconds, code, rss = run_timed(launcher, argv, env)
            if code != 0:
                return None, None, f"{os.path.basename(argv[0])} exited with {code}"
            total += seconds
            peak = max(peak, rss)
        passes += 1
    return megabytes(input_bytes) * passes / total, peak, None


def path_env(path):
    """The environment that forces a filter's fast path; None (inherit) for no path."""
    if path is None:
        return None
    return dict(os.environ, SLATEFEED_FILTERS_ISA=path)


def windows_host(tree):
    """bench_filters.exe of a Windows build tree as a command run under that tree's Wine, and
    how a Linux path reads there (Wine shows the root as drive Z:)."""
    host = [os.path.join(tree, "wine-run"), os.path.join(tree, "bin", "bench_filters.exe")]
    return host, lambda path: "Z:" + os.path.abspath(path)


def measure_exports(bench_filters, plugin, files, min_seconds, env=None):
    """One round of bench_filters in a child: (MB/s, peak growth KiB, problem, text bytes).
    bench_filters is a program, or a command list (the Windows host under Wine)."""
    host = bench_filters if isinstance(bench_filters, list) else [bench_filters]
    argv = host + ["--filter", plugin, "--runs", "1", "--min-seconds", str(min_seconds),
                   "--tsv"] + files
    result = subprocess.run(argv, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        lines = result.stderr.strip().splitlines()
        return None, None, lines[-1] if lines else f"exited with {result.returncode}", None
    fields = result.stdout.split()
    growth = int(fields[6])
    return float(fields[3]), (growth if growth >= 0 else None), None, int(fields[1])


def measure_generated(bench_filters, plugin, kind, size):
    """One streamed run of a generated document: (MB/s, peak RSS in KiB of the child).
    bench_filters is a program or a command list, as for measure_exports."""
    host = bench_filters if isinstance(bench_filters, list) else [bench_filters]
    argv = host + ["--filter", plugin, "--runs", "1", "--tsv", "--generate", kind, "--size",
                   str(size)]
    result = subprocess.run(argv, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"run-bench: {' '.join(argv)} failed: {result.stderr.strip()}")
    fields = result.stdout.split()
    return float(fields[3]), int(fields[7])


def pick_cpu(args, build):
    """Pins this process, and so every run, to one processor: the fastest of those allowed by a
    short byte-copy probe, unless --cpu names one. On a shared or virtual machine processors can
    differ by a factor of two; one processor for all rows keeps the ratios honest."""
    allowed = sorted(os.sched_getaffinity(0))
    if args.cpu is not None:
        if args.cpu >= 0:
            os.sched_setaffinity(0, {args.cpu})
        return f"pinned to processor {args.cpu}" if args.cpu >= 0 else "not pinned"
    if len(allowed) == 1:
        return f"on processor {allowed[0]}"
    bench_filters = os.path.join(build, "bin", "bench_filters")
    probe = [bench_filters, "--filter", os.path.join(build, "lib", LIMITS[0][1]), "--runs", "3",
             "--tsv", "--generate", "html", "--size", "16M"]
    speeds = {}
    for cpu in allowed[:32]:
        os.sched_setaffinity(0, {cpu})
        speeds[cpu] = float(subprocess.run(probe, capture_output=True, text=True,
                                           check=True).stdout.split()[3])
    best = max(speeds, key=speeds.get)
    os.sched_setaffinity(0, {best})
    return (f"pinned to processor {best}, the fastest of {len(speeds)} by a byte-copy probe "
            f"({min(speeds.values()):.0f}-{max(speeds.values()):.0f} MB/s)")




def measure_memory(build, big_bytes, windows):
    """Each limit and filter on a streamed generated document of 1 MiB and of big_bytes, natively
    and in each Windows build of `windows` ((preset, build tree) pairs; peak working set under
    Wine): (subject, build, kind, peak KiB at 1 MiB, peak KiB at big_bytes, MB/s at big_bytes)
    rows."""
    hosts = [("native", os.path.join(build, "bin", "bench_filters"), 1,
              lambda name: os.path.join(build, "lib", name))]
    for preset, tree in windows:
        host, to_windows = windows_host(tree)
        hosts.append((preset, host, 2,
                      lambda name, t=tree, w=to_windows: w(os.path.join(t, "bin", name))))
    rows = []
    for label, host, index, locate in hosts:
        subjects = [(limit, "html") for limit in LIMITS] + [
            (plugin, kind) for kind, plugin in FILTERS.items()]
        for plugin, kind in subjects:
            library = locate(plugin[index])
            _, small_peak = measure_generated(host, library, kind, MIB)
            rate, big_peak = measure_generated(host, library, kind, big_bytes)
            rows.append((plugin[0], label, kind, small_peak, big_peak, rate))
    return rows
