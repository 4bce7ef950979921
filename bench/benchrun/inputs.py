"""The benchmark's inputs: the HTML corpus and its concatenation, the generated WordPerfect
documents and the real ones read in place, each with what the slow peers read of it."""
import os
import subprocess
import sys

from .subjects import MIB, ROOT


class Input:
    def __init__(self, name, kind, files, note, peer_files=None, peer_note=None,
                 generated=False, folder=None):
        self.name, self.kind, self.files, self.note = name, kind, files, note
        self.generated = generated
        # A folder holding exactly the files, in name order: what a Windows host is given,
        # since a command line there cannot hold thousands of paths.
        self.folder = folder
        self.bytes = sum(os.path.getsize(f) for f in files)
        self.peer_files = peer_files if peer_files is not None else files
        self.peer_bytes = sum(os.path.getsize(f) for f in self.peer_files)
        self.peer_note = peer_note  # set when peers read a subset

    def is_target(self):
        """The inputs the filters' aims are judged on, and the only ones the Windows builds run
        (each Windows run starts Wine, about 2 s): the real HTML corpus and the generated
        WordPerfect documents."""
        return self.name == "html-corpus" or self.generated


def prepare_inputs(args, build):
    """The inputs, made where missing, and notes on the ones left out."""
    work = args.work
    os.makedirs(work, exist_ok=True)
    corpus = os.path.join(work, "html-corpus")
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make-html-corpus.py"), corpus,
                    "--megabytes", str(args.corpus_mb), "--peer-megabytes", str(args.peer_mb)]
                   + args.packages, check=True)
    files_dir = os.path.join(corpus, "files")
    corpus_files = sorted(os.path.join(files_dir, f) for f in os.listdir(files_dir))
    peer_files = open(os.path.join(corpus, "peer-files.txt")).read().split()
    packages = open(os.path.join(corpus, "STAMP")).read().splitlines()
    packages = ", ".join(line for line in packages if not line.startswith(("megabytes", "peer-",
                                                                           "script")))
    subset_note = (f"{len(peer_files)} of the {len(corpus_files)} files, evenly along the list")

    generator = os.path.join(build, "bin", "bench_generate")

    def generated(size):
        path = os.path.join(work, f"generated-{size // MIB}MiB.wpd")
        if not os.path.exists(path) or os.path.getsize(path) != size:
            subprocess.run([generator, "wpd", str(size), path], check=True)
        return path

    inputs = [
        Input("html-corpus", "html", corpus_files,
              f"{len(corpus_files)} HTML files from {packages}",
              peer_files, subset_note, folder=files_dir),
        Input("html-concat", "html", [os.path.join(corpus, "corpus.html")],
              "the corpus files concatenated into one document",
              [os.path.join(corpus, "peer-corpus.html")], "those subset files as one document"),
        Input("wpd-1MiB", "wpd", [generated(MIB)], "generated WordPerfect document",
              generated=True),
    ]
    big = args.wpd_mb * MIB
    big_peer = min(big, args.peer_mb * MIB)
    inputs.append(Input(
        f"wpd-{args.wpd_mb}MiB", "wpd", [generated(big)], "generated WordPerfect document",
        [generated(big_peer)],
        f"the same document generated at {args.peer_mb} MiB: its first bytes" if big_peer < big
        else None, generated=True))
    if os.path.isdir(args.shared_wpd):
        shared = sorted(os.path.join(args.shared_wpd, f) for f in os.listdir(args.shared_wpd)
                        if os.path.isfile(os.path.join(args.shared_wpd, f))
                        and not f.endswith(".md"))
        inputs.append(Input("wpd-shared", "wpd", shared,
                            f"{len(shared)} real WordPerfect documents read in place from "
                            f"{os.path.relpath(args.shared_wpd, ROOT)}"))
        notes = []
    else:
        notes = [f"wpd-shared left out: {os.path.relpath(args.shared_wpd, ROOT)} is not there"]
    return inputs, notes


