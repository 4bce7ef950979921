#!/usr/bin/env python3
"""Builds Slatefeed.dll, the simulated desktop and conduit_bench in a win32 tree of its own and
prints the install-run table: HotSyncs with queues of 10 to 2,000 small files under Wine.
`make bench` runs it after the filter table; BENCH_CONDUIT=0 skips it.

Usage: run-conduit-bench.py [--build DIR] [conduit_bench options...]
  --build DIR   the win32 build tree (default build/condbench-win32); conduit_bench itself is
                built in DIR/conduit-bench.
Other options go to conduit_bench (--sizes, --runs, --file-bytes, --journal-lines, ...).
"""
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def windows_path(path):
    # Wine's drive Z: is the unix root.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def quiet(command, what):
    """Runs a build step, showing its output only when it fails."""
    done = subprocess.run(command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    if done.returncode != 0:
        sys.stdout.write(done.stdout)
        sys.exit(f"run-conduit-bench: {what} failed")


def main():
    args = sys.argv[1:]
    build = os.path.join(ROOT, "build", "condbench-win32")
    if args[:1] == ["--build"] and len(args) > 1:
        build, args = os.path.abspath(args[1]), args[2:]
    elif args[:1] in (["-h"], ["--help"]):
        print(__doc__)
        return
    host = os.path.join(build, "conduit-bench")
    jobs = str(os.cpu_count() or 4)
    started = time.perf_counter()

    print("== building Slatefeed.dll, the simulated desktop and conduit_bench (win32, errors "
          "only) ==", flush=True)
    quiet(["cmake", "--preset", "win32", "-B", build], "configuring " + build)
    quiet(["cmake", "--build", build, "-j", jobs, "--target", "Slatefeed", "palmsim"],
          "building Slatefeed and palmsim")
    quiet(["cmake", "-S", os.path.join(ROOT, "bench", "conduit"), "-B", host,
           "--toolchain", os.path.join(ROOT, "cmake", "mingw-i686.cmake"),
           "-DCMAKE_BUILD_TYPE=Release"], "configuring conduit_bench")
    quiet(["cmake", "--build", host, "-j", jobs], "building conduit_bench")

    work = os.path.join(build, "condbench-work")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        command = [os.path.join(build, "wine-run"), os.path.join(host, "conduit_bench.exe"),
                   "--conduit", windows_path(os.path.join(build, "bin", "Slatefeed.dll")),
                   "--sim", windows_path(os.path.join(build, "palmsim")),
                   "--work", windows_path(work)] + args
        status = subprocess.run(command).returncode
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"Conduit benchmark took {time.perf_counter() - started:.0f} s.")
    sys.exit(status)


if __name__ == "__main__":
    main()
