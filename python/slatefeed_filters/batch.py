"""Converts trees of documents into trees of texts on a Dask distributed cluster.

    python3 -m slatefeed_filters.batch SRC... DST [--local N | --scheduler ADDRESS]

Each SRC is a file or a folder (walked for the files a filter serves); the texts are named as
`siftcat -o DST -r` names them (see slatefeed_filters.naming). Documents go to the workers one
task each when large and in batches when small; every worker loads the plug-ins once, when it
starts. With --scheduler every worker must reach SRC and DST under the same paths.
Exit status: 0 all converted, 1 some failed, 2 wrong command line, or no worker could load the
plug-ins.
"""
import argparse
import logging
import os
import sys
import tempfile
import time

from . import FilterError, NoFilterError, iter_text, load_filters
from .naming import plan
from .rules import TYPES, type_by_name

EXIT_FAILED = 1
EXIT_USAGE = 2

# Documents are grouped into tasks of about this many bytes; a larger one is a task of its own.
BATCH_BYTES = 4 * 1000 * 1000
BATCH_FILES = 200


class OutputError(Exception):
    """The text could not be written."""


def convert_file(source, target, type=None, input_encoding=None, raw=False):
    """Converts one document into the file `target`; no file is left behind on failure."""
    pieces = iter_text(source, type, input_encoding, raw)
    try:
        os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
    except OSError:
        pass  # opening the file tells what is wrong
    try:
        out = open(target, "wb") if raw else open(target, "w", encoding="utf-8", newline="")
    except OSError as error:
        raise OutputError(f"cannot write {target}: {error.strerror or error}") from error
    try:
        for piece in pieces:  # an OSError here is the document's
            try:
                out.write(piece)
            except OSError as error:
                raise OutputError("cannot write the text") from error
        try:
            out.close()
        except OSError as error:
            raise OutputError("cannot write the text") from error
    except BaseException:
        out.close()
        try:
            os.remove(target)
        except OSError:
            pass
        raise


def convert_batch(items, type=None, input_encoding=None, raw=False):
    """A task: converts each (source, target); returns (source, bytes read, error or None)."""
    results = []
    for source, target in items:
        try:
            size = os.path.getsize(source)
        except OSError:
            size = 0
        try:
            convert_file(source, target, type, input_encoding, raw)
            results.append((source, size, None))
        except Exception as error:  # this file fails, the others go on
            results.append((source, size, _describe(error)))
    return results


def _describe(error):
    """The failure as siftcat words it."""
    if isinstance(error, FilterError):
        return f"{error.filter}: {error.message}"
    if isinstance(error, NoFilterError):
        return "no filter for this file (use --type)"
    if isinstance(error, OutputError):
        return str(error)
    if isinstance(error, IsADirectoryError):
        return "is a directory"
    if isinstance(error, OSError):
        return f"cannot open: {error.strerror or error}"
    return f"{error.__class__.__name__}: {error}"


def make_tasks(items, workers):
    """Groups (source, target, size) into lists of (source, target): small documents together,
    in batches small enough that every worker gets several."""
    total = sum(size for _, _, size in items)
    limit = max(64 * 1024, min(BATCH_BYTES, total // max(1, workers * 8)))
    tasks, batch, batch_bytes = [], [], 0
    for source, target, size in items:
        if size >= limit:
            tasks.append([(source, target)])
            continue
        batch.append((source, target))
        batch_bytes += size
        if batch_bytes >= limit or len(batch) >= BATCH_FILES:
            tasks.append(batch)
            batch, batch_bytes = [], 0
    if batch:
        tasks.append(batch)
    return tasks


class Progress:
    """A progress bar on standard error while it is a terminal: files, MB, MB/s, ETA."""

    def __init__(self, files, total_bytes, stream=sys.stderr, enabled=None):
        self.files = files
        self.total_bytes = total_bytes
        self.stream = stream
        self.enabled = stream.isatty() if enabled is None else enabled
        self.started = time.monotonic()
        self.done = 0
        self.done_bytes = 0

    def advance(self, files, size):
        self.done += files
        self.done_bytes += size
        if not self.enabled:
            return
        elapsed = max(time.monotonic() - self.started, 1e-6)
        rate = self.done_bytes / elapsed
        share = self.done_bytes / self.total_bytes if self.total_bytes else 1.0
        left = (self.total_bytes - self.done_bytes) / rate if rate else 0.0
        width = 30
        bar = "#" * int(share * width)
        self.stream.write(f"\r[{bar:<{width}}] {self.done}/{self.files} files "
                          f"{self.done_bytes / 1e6:.1f}/{self.total_bytes / 1e6:.1f} MB "
                          f"{rate / 1e6:.1f} MB/s ETA {left:.0f} s ")
        self.stream.flush()

    def finish(self):
        if self.enabled:
            self.stream.write("\n")
            self.stream.flush()


def _parser():
    parser = argparse.ArgumentParser(
        prog="python3 -m slatefeed_filters.batch",
        description="Converts documents (files, or folders walked) into texts in DST on a Dask "
                    "distributed cluster, named as `siftcat -o DST -r` names them.")
    parser.add_argument("paths", nargs="+", metavar="SRC... DST")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--local", type=int, metavar="N",
                       help="start a local cluster of N worker processes (default: the "
                            "processor count, at most 8)")
    where.add_argument("--scheduler", metavar="ADDRESS",
                       help="join a running cluster, e.g. tcp://10.0.0.5:8786")
    parser.add_argument("--type", choices=TYPES, help="the filter for every document")
    parser.add_argument("--input-encoding", metavar="CHARSET",
                        help="the documents' code page instead of the default decoding")
    parser.add_argument("--raw", action="store_true",
                        help="write the filters' bytes unchanged (CR line ends, no decoding)")
    parser.add_argument("--progress", action=argparse.BooleanOptionalAction, default=None,
                        help="show the progress bar (default: when standard error is a terminal)")
    return parser


def _start_client(args, work):
    import dask
    from distributed import Client, LocalCluster

    if args.scheduler:
        return Client(args.scheduler, timeout="30s"), None
    workers = args.local or min(8, os.cpu_count() or 1)
    # The workers' statistical profiler samples every thread's stack 100 times a second, which
    # slows the conversions by a third; nobody looks at its profiles here.
    dask.config.set({"temporary-directory": work, "distributed.worker.profile.enabled": False})
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                           host="127.0.0.1", dashboard_address=None,
                           silence_logs=logging.ERROR, local_directory=work)
    return Client(cluster), cluster


def main(argv=None):
    parser = _parser()
    args = parser.parse_args(argv)
    if len(args.paths) < 2:
        parser.error("give at least one SRC and the DST folder")
    if args.local is not None and args.local < 1:
        parser.error("--local needs at least one worker")
    *sources, target = args.paths
    if args.input_encoding:
        import codecs
        try:
            codecs.lookup(args.input_encoding)
        except LookupError:
            parser.error(f"unknown encoding {args.input_encoding}")
    target = os.path.abspath(target)

    def wanted(path):
        return args.type is not None or type_by_name(path) is not None

    items, failures = [], []
    for source, name, problem in plan(sources, wanted):
        if problem is not None:
            failures.append((source, problem))
            continue
        path = os.path.join(target, *name.split("/"))
        try:
            size = os.path.getsize(source)
        except OSError:
            size = 0
        items.append((os.path.abspath(source), path, size))

    total_bytes = sum(size for _, _, size in items)
    with tempfile.TemporaryDirectory(prefix="slatefeed-batch-") as work:
        starting = time.monotonic()
        client, cluster = _start_client(args, work)
        try:
            from distributed import as_completed

            workers = len(client.scheduler_info()["workers"]) or 1
            try:
                loaded = client.run(load_filters)
            except Exception as error:
                print(f"batch: a worker cannot load the plug-ins: {error}", file=sys.stderr)
                return EXIT_USAGE
            client.register_worker_plugin(LoadFilters(), name="slatefeed-filters")
            for worker, paths in sorted(loaded.items()):
                logging.getLogger(__name__).info("%s loaded %s", worker, paths)

            ready = time.monotonic()
            progress = Progress(len(items), total_bytes, enabled=args.progress)
            tasks = make_tasks(items, workers)
            futures = client.map(convert_batch, tasks, type=args.type,
                                 input_encoding=args.input_encoding, raw=args.raw, pure=False)
            converted = 0
            for future in as_completed(futures):
                results = future.result()
                for source, size, error in results:
                    if error is None:
                        converted += 1
                    else:
                        failures.append((source, error))
                progress.advance(len(results), sum(size for _, size, _ in results))
            progress.finish()
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
    seconds = time.monotonic() - ready
    rate = total_bytes / seconds / 1e6 if seconds > 0 else 0.0
    print(f"{converted} of {len(items)} files converted, {total_bytes / 1e6:.1f} MB in "
          f"{seconds:.2f} s ({rate:.1f} MB/s) on {workers} worker(s), ready in "
          f"{ready - starting:.1f} s; {len(failures)} failed")
    for source, error in sorted(failures):
        print(f"  {source}: {error}")
    return EXIT_FAILED if failures else 0


def _worker_plugin_base():
    try:
        from distributed import WorkerPlugin
        return WorkerPlugin
    except ImportError:  # the package itself works without Dask
        return object


class LoadFilters(_worker_plugin_base()):
    """Loads both plug-ins in each worker when it starts (also in workers that join later)."""

    def setup(self, worker):
        load_filters()


if __name__ == "__main__":
    # Run through the package's module, so that the tasks pickle by reference to it.
    from slatefeed_filters.batch import main as package_main
    sys.exit(package_main())
