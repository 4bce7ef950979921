#!/usr/bin/env python3
"""Builds the benchmark's HTML corpus from the HTML files of installed Debian documentation packages.

Usage: make-html-corpus.py OUTDIR [--megabytes N] [--peer-megabytes M] PACKAGE...

The file list is deterministic: every .html/.htm file that the packages install (dpkg -L), each
real file once, sorted by path. When the list holds more than N megabytes (10^6 bytes), files are
taken evenly along the sorted list by count, so that sizes and packages keep their mix. OUTDIR then holds:
  files/NNNNN.html   the chosen files, copied and numbered in list order
  corpus.html        all of them concatenated, in the same order: one large document
  peer-files.txt     a subset of about M megabytes, chosen the same way, for slow peers
  peer-corpus.html   that subset concatenated
  MANIFEST.tsv       number, bytes, package and source path of every file
  STAMP              what the corpus was made from; when it matches, nothing is rebuilt
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys


def installed_version(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                            capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout:
        sys.exit(f"make-html-corpus: package {package} is not installed")
    return result.stdout


def html_files(packages):
    """(path, real path, bytes, package) for each HTML file, each real file once, sorted by path."""
    seen = set()
    files = []
    for package in packages:
        listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True,
                                 check=True).stdout.splitlines()
        for path in listing:
            if not path.lower().endswith((".html", ".htm")):
                continue
            real = os.path.realpath(path)
            if real in seen or not os.path.isfile(real):
                continue
            size = os.path.getsize(real)
            if size == 0:
                continue
            seen.add(real)
            files.append((path, real, size, package))
    files.sort()
    return files


def spread(files, target_bytes):
    """About target_bytes of files, taken evenly along the list by count (every k-th file, k
    fractional), so that the sizes and packages keep their mix; all files when they fit."""
    total = sum(f[2] for f in files)
    if total <= target_bytes:
        return list(files)
    share = target_bytes / total
    return [f for i, f in enumerate(files) if int((i + 1) * share) > int(i * share)]


def concatenate(paths, out_path):
    with open(out_path, "wb") as out:
        for path in paths:
            with open(path, "rb") as part:
                shutil.copyfileobj(part, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir")
    parser.add_argument("--megabytes", type=float, default=100)
    parser.add_argument("--peer-megabytes", type=float, default=10)
    parser.add_argument("packages", nargs="+")
    args = parser.parse_args()

    stamp = "".join(f"{p} {installed_version(p)}\n" for p in sorted(args.packages))
    stamp += f"megabytes {args.megabytes:g}\npeer-megabytes {args.peer_megabytes:g}\n"
    with open(__file__, "rb") as script:  # a changed script makes a new corpus
        stamp += f"script {hashlib.sha256(script.read()).hexdigest()}\n"
    stamp_path = os.path.join(args.outdir, "STAMP")
    if os.path.exists(stamp_path) and open(stamp_path).read() == stamp:
        return

    print(f"make-html-corpus: building {args.outdir} ({args.megabytes:g} MB)", file=sys.stderr)
    shutil.rmtree(args.outdir, ignore_errors=True)
    files_dir = os.path.join(args.outdir, "files")
    os.makedirs(files_dir)

    chosen = spread(html_files(args.packages), args.megabytes * 1e6)
    copies = []
    with open(os.path.join(args.outdir, "MANIFEST.tsv"), "w") as manifest:
        manifest.write("number\tbytes\tpackage\tsource\n")
        for number, (path, real, size, package) in enumerate(chosen, 1):
            extension = os.path.splitext(path)[1].lower()
            copy = os.path.join(files_dir, f"{number:05d}{extension}")
            shutil.copyfile(real, copy)
            copies.append((copy, size))
            manifest.write(f"{number}\t{size}\t{package}\t{path}\n")
    concatenate([c[0] for c in copies], os.path.join(args.outdir, "corpus.html"))

    peer = spread([(c[0], c[0], c[1], "") for c in copies], args.peer_megabytes * 1e6)
    with open(os.path.join(args.outdir, "peer-files.txt"), "w") as listing:
        listing.writelines(os.path.abspath(p[0]) + "\n" for p in peer)
    concatenate([p[0] for p in peer], os.path.join(args.outdir, "peer-corpus.html"))

    with open(stamp_path, "w") as out:
        out.write(stamp)


if __name__ == "__main__":
    main()
