"""The subjects of one input measured in rounds, and their rows with ratios."""
import os
import shutil
import sys

from .measure import measure_exports, measure_processes, median
from .subjects import FILTERS, LIMITS, PEERS


class Row:
    def __init__(self, subject, via, read_bytes, rates=None, peak=None, text=None,
                 subset=False, problem=None, is_peer=False):
        self.subject, self.via, self.read_bytes = subject, via, read_bytes
        self.rates = rates  # (median, min, max) MB/s
        self.peak, self.text, self.subset = peak, text, subset
        self.problem, self.is_peer = problem, is_peer


class Subject:
    """One row in the making: its rates over the rounds, its peak, its text size."""

    def __init__(self, name, via, read_bytes, measure, rounds, subset=False, is_peer=False):
        self.name, self.via, self.read_bytes = name, via, read_bytes
        self.measure, self.rounds = measure, rounds
        self.subset, self.is_peer = subset, is_peer
        self.rates, self.peak, self.text, self.problem = [], None, None, None

    def row(self):
        if self.problem or not self.rates:
            return Row(self.name, self.via, self.read_bytes, problem=self.problem or "no runs",
                       is_peer=self.is_peer)
        rates = (median(self.rates), min(self.rates), max(self.rates))
        return Row(self.name, self.via, self.read_bytes, rates, self.peak, self.text,
                   self.subset, is_peer=self.is_peer)


def measure_input(item, args, build, peer_env):
    """The subjects of one input, run in rounds: each round runs every subject once, so that a
    machine that speeds up or slows down during the benchmark moves all of them alike."""
    bench_filters = os.path.join(build, "bin", "bench_filters")
    launcher = os.path.join(build, "bin", "bench_run")
    siftcat = os.path.join(build, "bin", "siftcat")
    lib = os.path.join(build, "lib")
    plugins = LIMITS + [FILTERS[item.kind]]
    subjects = []
    for name, library in plugins:
        plugin = os.path.join(lib, library)
        subjects.append(Subject(name, "exports", item.bytes, lambda p=plugin: measure_exports(
            bench_filters, p, item.files, args.min_seconds), args.runs))
    for name, library in plugins:
        command = [siftcat, "--filter", os.path.join(lib, library)] + item.files
        subjects.append(Subject(name, "siftcat", item.bytes, lambda c=command: measure_processes(
            launcher, [c], item.bytes, args.min_seconds) + (None,), args.runs))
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


