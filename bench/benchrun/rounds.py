"""The subjects of one input measured in rounds, and their rows with ratios."""
import os
import shutil
import sys

from .measure import measure_exports, measure_processes, median, path_env, windows_host
from .subjects import FILTERS, LIMITS, PEERS


class Row:
    def __init__(self, subject, via, read_bytes, rates=None, peak=None, text=None,
                 subset=False, problem=None, is_peer=False, path=None):
        self.subject, self.via, self.read_bytes = subject, via, read_bytes
        self.path = path  # the filter's forced fast path; None for limits and peers
        self.rates = rates  # (median, min, max) MB/s
        self.peak, self.text, self.subset = peak, text, subset
        self.problem, self.is_peer = problem, is_peer


class Subject:
    """One row in the making: its rates over the rounds, its peak, its text size."""

    def __init__(self, name, via, read_bytes, measure, rounds, subset=False, is_peer=False,
                 path=None):
        self.name, self.via, self.read_bytes = name, via, read_bytes
        self.measure, self.rounds = measure, rounds
        self.subset, self.is_peer, self.path = subset, is_peer, path
        self.rates, self.peak, self.text, self.problem = [], None, None, None

    def row(self):
        if self.problem or not self.rates:
            return Row(self.name, self.via, self.read_bytes, problem=self.problem or "no runs",
                       is_peer=self.is_peer, path=self.path)
        rates = (median(self.rates), min(self.rates), max(self.rates))
        return Row(self.name, self.via, self.read_bytes, rates, self.peak, self.text,
                   self.subset, is_peer=self.is_peer, path=self.path)


def plugin_rows(item, paths):
    """(name, plugin index, path) of the limits and of the filter on each path: index 1 is the
    native library, 2 the DLL."""
    name = FILTERS[item.kind][0]
    return ([(limit[0], limit, None) for limit in LIMITS]
            + [(name, FILTERS[item.kind], path) for path in paths])


def measure_input(item, args, build, peer_env, paths, windows):
    """The subjects of one input, run in rounds: each round runs every subject once, so that a
    machine that speeds up or slows down during the benchmark moves all of them alike. Filters
    run in process once per fast path in `paths`, natively and, on the inputs the aims are judged
    on, in each Windows build of `windows` ((preset, build tree) pairs); through siftcat on the
    path it picks itself."""
    bench_filters = os.path.join(build, "bin", "bench_filters")
    launcher = os.path.join(build, "bin", "bench_run")
    siftcat = os.path.join(build, "bin", "siftcat")
    lib = os.path.join(build, "lib")
    subjects = []
    for name, plugin, path in plugin_rows(item, paths):
        library = os.path.join(lib, plugin[1])
        subjects.append(Subject(name, "exports", item.bytes,
                                lambda p=library, e=path_env(path): measure_exports(
                                    bench_filters, p, item.files, args.min_seconds, e),
                                args.runs, path=path))
    for name, plugin, _ in plugin_rows(item, paths[-1:]):
        command = [siftcat, "--filter", os.path.join(lib, plugin[1])] + item.files
        path = paths[-1] if plugin in FILTERS.values() else None
        subjects.append(Subject(name, "siftcat", item.bytes, lambda c=command: measure_processes(
            launcher, [c], item.bytes, args.min_seconds) + (None,), args.runs, path=path))
    for preset, tree in windows if item.is_target() else []:
        host, to_windows = windows_host(tree)
        files = [to_windows(item.folder)] if item.folder else [to_windows(f) for f in item.files]
        for name, plugin, path in plugin_rows(item, paths):
            library = to_windows(os.path.join(tree, "bin", plugin[2]))
            subjects.append(Subject(name, preset, item.bytes,
                                    lambda p=library, e=path_env(path), h=host: measure_exports(
                                        h, p, files, args.min_seconds, e),
                                    args.runs, path=path))
    missing = []
    for name, command, all_at_once in PEERS[item.kind]:
        if shutil.which(command[0]) is None:
            missing.append(Row(name, "process", 0, problem="not installed", is_peer=True))
            continue
        commands = ([command + item.peer_files] if all_at_once
                    else [command + [f] for f in item.peer_files])
        subjects.append(Subject(name, "process", item.peer_bytes,
                                lambda c=commands: measure_processes(
                                    launcher, c, item.peer_bytes, 0, peer_env) + (None,),
                                args.peer_runs, subset=item.peer_note is not None,
                                is_peer=True))

    for round_ in range(max(s.rounds for s in subjects)):
        print(f"run-bench: {item.name}, round {round_ + 1}", file=sys.stderr, flush=True)
        for subject in subjects:
            if round_ >= subject.rounds or subject.problem:
                continue
            rate, peak, problem, text = subject.measure()
            if problem:
                subject.problem = problem
                continue
            subject.rates.append(rate)
            if peak is not None:
                subject.peak = max(subject.peak or 0, peak)
            subject.text = text
    return [s.row() for s in subjects] + missing


def compute_ratios(rows):
    """Each row against the byte-copy limit of the same path (peers: against siftcat's, both
    whole processes) and against the fastest peer on the same input."""
    limit = {row.via: row.rates[0] for row in rows
             if row.subject == "byte-copy limit" and row.rates}
    peers = [row.rates[0] for row in rows if row.is_peer and row.rates]
    best_peer = max(peers) if peers else None
    for row in rows:
        row.to_limit = row.to_peer = None
        if not row.rates:
            continue
        base = limit.get("siftcat" if row.via == "process" else row.via)
        if base:
            row.to_limit = row.rates[0] / base
        if best_peer:
            row.to_peer = row.rates[0] / best_peer


