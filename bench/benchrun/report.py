"""Printing the results: the inputs, the table, the memory runs and the targets."""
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


def print_table(inputs, results):
    header = (f"{'input':<12} {'subject':<16} {'via':<8} {'read MB':>9}  "
              f"{'MB/s median [min-max]':<27} {'x byte-copy':>11} {'x best peer':>11} "
              f"{'peak RSS':>12} {'text MB':>9}")
    print(header)
    print("-" * len(header))
    for item in inputs:
        first = True
        for row in results[item.name]:
            name = item.name if first else ""
            first = False
            read = f"{megabytes(row.read_bytes):8.2f}" + ("*" if row.subset else " ")
            if row.problem:
                print(f"{name:<12} {row.subject:<16} {row.via:<8} {'':>9}  {row.problem}")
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
            print(f"{name:<12} {row.subject:<16} {row.via:<8} {read:>9}  {rate:<27} "
                  f"{ratio_text(row.to_limit):>11} {ratio_text(row.to_peer):>11} {peak:>12} "
                  f"{text}")
        print()


def print_memory(memory, big_label):
    """memory: (subject, kind, peak at 1 MiB, peak large, MB/s large) rows, peaks in KiB."""
    print("Peak memory: one document generated on the fly while it is read (ReadProc makes the "
          "bytes),")
    print("streamed through the exports, never stored; peak RSS of the child process while it "
          "converts.")
    header = (f"{'subject':<16} {'document':<9} {'1 MiB':>11} {big_label:>11} {'growth':>10} "
              f"{'MB/s at ' + big_label:>16}")
    print(header)
    print("-" * len(header))
    for subject, kind, small_peak, big_peak, rate in memory:
        print(f"{subject:<16} {kind:<9} {small_peak:>7} KiB {big_peak:>7} KiB "
              f"{big_peak - small_peak:>+6} KiB {rate:>16.1f}")
    print()


def print_targets(inputs, results, memory, big_label):
    """The filters against the aims: at or above the byte-copy limit and at least 100 times the
    fastest peer on the real HTML corpus and the generated WordPerfect documents (in process),
    and a peak for the large streamed document within 1 MiB of the small one's."""
    print("Against the targets (exports rows):")
    for item in inputs:
        if item.name != "html-corpus" and not item.generated:
            continue
        subject = FILTERS[item.kind][0]
        for row in results[item.name]:
            if row.subject != subject or row.via != "exports" or not row.rates:
                continue
            limit = "ok" if row.to_limit is not None and row.to_limit >= 1.0 else "below"
            peer = "ok" if row.to_peer is not None and row.to_peer >= 100 else "below"
            print(f"  {subject:<8} {item.name:<12} {ratio_text(row.to_limit):>6} x byte-copy "
                  f"({limit}, aim >= 1.00)   {ratio_text(row.to_peer):>6} x best peer "
                  f"({peer}, aim >= 100)")
    filters = {name for name, _ in FILTERS.values()}
    for subject, _, small_peak, big_peak, _ in memory:
        if subject in filters:
            growth = big_peak - small_peak
            verdict = "ok" if growth <= 1024 else "above"
            print(f"  {subject:<8} peak at {big_label} {growth:+d} KiB against 1 MiB "
                  f"({verdict}, aim <= +1024 KiB)")
    print()


