"""Printing the results: the inputs, the table, the memory runs and the targets."""
import json

from .measure import megabytes
from .subjects import FILTERS


def print_inputs(inputs, notes):
    print("Inputs:")
    for item in inputs:
        print(f"  {item.name:<12} {megabytes(item.bytes):8.2f} MB  {item.note}")
        if item.peer_note:
            print(f"  {'':<12} {megabytes(item.peer_bytes):8.2f} MB* for the peers: "
                  f"{item.peer_note}")
    for note in notes:
        print(f"  {note}")
    print()


def ratio_text(value):
    if value is None:
        return "-"
    if value >= 100:
        return f"{value:.0f}"
    if value >= 10:
        return f"{value:.1f}"
    if value >= 0.1:
        return f"{value:.2f}"
    return f"{value:.3f}"


def print_table(inputs, results, vias):
    """The rows of `vias` (ways of running), one block per input."""
    header = (f"{'input':<12} {'subject':<16} {'path':<8} {'via':<8} {'read MB':>9}  "
              f"{'MB/s median [min-max]':<27} {'x byte-copy':>11} {'x best peer':>11} "
              f"{'peak RSS':>12} {'text MB':>9}")
    print(header)
    print("-" * len(header))
    for item in inputs:
        rows = [row for row in results[item.name] if row.via in vias]
        if not rows:
            continue
        first = True
        for row in rows:
            name = item.name if first else ""
            first = False
            path = row.path or "-"
            read = f"{megabytes(row.read_bytes):8.2f}" + ("*" if row.subset else " ")
            if row.problem:
                print(f"{name:<12} {row.subject:<16} {path:<8} {row.via:<8} {'':>9}  "
                      f"{row.problem}")
                continue
            median_, low, high = row.rates
            rate = f"{median_:8.1f} [{low:.1f}-{high:.1f}]"
            if row.peak is None:
                peak = "-"
            elif row.via == "exports":
                peak = f"+{row.peak} KiB"
            else:
                peak = f"{row.peak} KiB"
            text = f"{megabytes(row.text):9.2f}" if row.text is not None else f"{'':9}"
            print(f"{name:<12} {row.subject:<16} {path:<8} {row.via:<8} {read:>9}  {rate:<27} "
                  f"{ratio_text(row.to_limit):>11} {ratio_text(row.to_peer):>11} {peak:>12} "
                  f"{text}")
        print()


def print_memory(memory, big_label):
    """memory: (subject, build, kind, peak at 1 MiB, peak large, MB/s large) rows, in KiB."""
    print("Peak memory: one document generated on the fly while it is read (ReadProc makes the "
          "bytes),")
    print("streamed through the exports, never stored; peak RSS of the child process while it "
          "converts")
    print("(Windows builds: its peak working set under Wine).")
    header = (f"{'subject':<16} {'build':<7} {'document':<9} {'1 MiB':>11} {big_label:>11} "
              f"{'growth':>10} {'MB/s at ' + big_label:>16}")
    print(header)
    print("-" * len(header))
    for subject, build, kind, small_peak, big_peak, rate in memory:
        print(f"{subject:<16} {build:<7} {kind:<9} {small_peak:>7} KiB {big_peak:>7} KiB "
              f"{big_peak - small_peak:>+6} KiB {rate:>16.1f}")
    print()


# Times the byte-copy limit of the same build that each filter aims at, in process.
LIMIT_AIMS = {("Tagsift", "exports"): 2.0, ("Docsift", "exports"): 3.0,
              ("Tagsift", "win32"): 1.5, ("Docsift", "win32"): 2.5,
              ("Tagsift", "win64"): 1.5, ("Docsift", "win64"): 2.5}
PEER_AIM = 100


def print_targets(inputs, results, memory, big_label):
    """The filters against the aims, on the real HTML corpus and the generated WordPerfect
    documents, in process on every path: a multiple of the byte-copy limit of the same build
    (LIMIT_AIMS), natively at least PEER_AIM times the fastest peer, and a peak for the large
    streamed document within 1 MiB of the small one's."""
    print("Against the targets (in-process rows):")
    for item in inputs:
        if not item.is_target():
            continue
        subject = FILTERS[item.kind][0]
        for row in results[item.name]:
            aim = LIMIT_AIMS.get((row.subject, row.via))
            if row.subject != subject or aim is None or not row.rates:
                continue
            limit = "ok" if row.to_limit is not None and row.to_limit >= aim else "below"
            line = (f"  {subject:<8} {row.via:<8} {row.path or '-':<8} {item.name:<12} "
                    f"{ratio_text(row.to_limit):>6} x byte-copy ({limit}, aim >= {aim:.1f})")
            if row.via == "exports":
                peer = "ok" if row.to_peer is not None and row.to_peer >= PEER_AIM else "below"
                line += (f"   {ratio_text(row.to_peer):>6} x best peer ({peer}, aim >= "
                         f"{PEER_AIM})")
            print(line)
    filters = {plugin[0] for plugin in FILTERS.values()}
    for subject, build, _, small_peak, big_peak, _ in memory:
        if subject in filters:
            growth = big_peak - small_peak
            verdict = "ok" if growth <= 1024 else "above"
            print(f"  {subject:<8} {build:<8} peak at {big_label} {growth:+d} KiB against 1 MiB "
                  f"({verdict}, aim <= +1024 KiB)")
    print()


def write_results(path, inputs, results, memory, heading):
    """Every row as JSON, for the chart (bench/draw-chart.py) and for comparing runs."""
    rows = []
    for item in inputs:
        for row in results[item.name]:
            entry = {"input": item.name, "kind": item.kind, "subject": row.subject,
                     "path": row.path, "via": row.via, "peer": row.is_peer,
                     "subset": row.subset, "read_bytes": row.read_bytes,
                     "problem": row.problem}
            if row.rates:
                entry.update(median=row.rates[0], min=row.rates[1], max=row.rates[2],
                             to_limit=row.to_limit, to_peer=row.to_peer)
            rows.append(entry)
    memory_rows = [dict(zip(("subject", "build", "kind", "peak_small_kib", "peak_big_kib",
                             "rate_big"), row)) for row in memory]
    with open(path, "w") as out:
        json.dump({"heading": heading, "rows": rows, "memory": memory_rows}, out, indent=1)
