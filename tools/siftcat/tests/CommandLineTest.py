#!/usr/bin/env python3
"""siftcat end to end, as a table of command lines: the real program on real files with the real
plug-ins, natively or under Wine (through the emulator), each row checked for its standard output,
its error lines and its exit status. Then -o, -r and -j against one-by-one runs, and standard
input spooled without a trace.

Usage: CommandLineTest.py --siftcat PROGRAM [--emulator RUNNER] --failing-filter PLUGIN
       --source REPOSITORY --work FOLDER
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

OPTIONS = None
HERE = Path(__file__).resolve().parent

LETTER = ("Dear reader,\n\nthis letter was written in WordPerfect for the Slatefeed demo.\n"
          "Docsift turns it into plain text: each line end becomes one carriage\n"
          "return, and the caf\u00e9 keeps its accent.\n\n"
          "Best regards \u2013 the Slatefeed team\n")
ACCENTS = "\nCaf\u00e9 au lait \u00e9t\u00e9 na\u00efve\n"
CYRILLIC = "\n\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440\n"


def windows():
    return OPTIONS.siftcat.endswith(".exe")


def text(value):
    """The expected output for a text with "\\n" line ends: UTF-8, the platform's line ends."""
    return value.replace("\n", "\r\n" if windows() else "\n").encode("utf-8")


def work():
    return Path(OPTIONS.work)


def relative(path):
    return os.path.relpath(path, work())


def run(args, stdin=b"", env=None, cwd=None):
    command = ([OPTIONS.emulator] if OPTIONS.emulator else []) + [OPTIONS.siftcat] + args
    done = subprocess.run(command, input=stdin, capture_output=True, cwd=cwd or work(), env=env,
                          timeout=300)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def error_lines(stderr):
    return [line for line in stderr.splitlines() if line.startswith("siftcat:")]


def setUpModule():
    folder = work()
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name in ("page.html", "page.txt", "notes.xyz", "plain.wpd", "accents-utf8.html",
                 "accents-latin1.html", "cyrillic-1251.html", "cyrillic-koi8r.html"):
        shutil.copy(HERE / name, folder / name)
    subprocess.run([sys.executable, str(Path(OPTIONS.source) / "samples" / "make-letter-wpd.py"),
                    str(folder / "letter.wpd")], check=True)
    (folder / "folder.htm").mkdir()
    # Documents for the failing plug-in: the codes of its Create and of its first Read.
    for name, codes in (("create-14.htm", "14 0"), ("read-87.htm", "0 87"),
                        ("read-1.htm", "0 1"), ("create-30.htm", "30 0")):
        (folder / name).write_text(codes)
    # A name outside every ANSI code page.
    shutil.copy(HERE / "accents-utf8.html", folder / "\u03a9mega \u65e5\u672c.html")


class Rows(unittest.TestCase):
    def test_table(self):
        failing = relative(OPTIONS.failing_filter)
        letter = (work() / "letter.wpd").read_bytes()
        page_raw = (work() / "page.txt").read_bytes().replace(b"\n", b"\r")
        # name, arguments, standard input, exit status, standard output, error lines (patterns)
        rows = [
            # Decoding: UTF-8 where valid, else Windows-1252; Docsift's bytes as Windows-1252.
            ("UTF-8 page, literal and entity accents", ["accents-utf8.html"], b"", 0,
             text(ACCENTS), []),
            ("Latin-1 page", ["accents-latin1.html"], b"", 0, text(ACCENTS), []),
            ("Windows-1252 WordPerfect letter", ["letter.wpd"], b"", 0, text(LETTER), []),
            ("--input-encoding windows-1251", ["--input-encoding", "windows-1251",
                                               "cyrillic-1251.html"], b"", 0, text(CYRILLIC), []),
            ("--input-encoding KOI8-R", ["--input-encoding=KOI8-R", "cyrillic-koi8r.html"], b"",
             0, text(CYRILLIC), []),
            ("--input-encoding UTF-8 on a Latin-1 page",
             ["--input-encoding", "utf-8", "accents-latin1.html"], b"", 0,
             text(ACCENTS.replace("\u00e9", "\ufffd").replace("\u00ef", "\ufffd")), []),
            # Standard input: streamed for HTML, spooled for WordPerfect, typed by its first bytes.
            ("standard input, HTML", [], (work() / "accents-utf8.html").read_bytes(), 0,
             text(ACCENTS), []),
            ("standard input as -, WordPerfect", ["-"], letter, 0, text(LETTER), []),
            ("standard input, --type html", ["--type", "html"], b"plain words", 0,
             b"plain words", []),
            ("standard input, untyped", [], b"plain words", 1, b"",
             [r"siftcat: -: no filter for this file \(use --type\)"]),
            # --raw is the filter's bytes; --lf the default line ends; --type over the extension.
            ("--raw", ["--raw", "page.html"], b"", 0, page_raw, []),
            ("--raw, unrecognised WordPerfect file copied", ["--raw", "plain.wpd"], b"", 0,
             (work() / "plain.wpd").read_bytes(), []),
            # (The page's own LF is copied by Tagsift and stays; only the filter's CR line ends
            # become the platform's.)
            ("--lf, two files", ["--lf", "notes.xyz", "--type", "html", "notes.xyz"], b"", 0,
             b"Plain <text> under another name\n" * 2, []),
            ("--header", ["--header", "accents-utf8.html", "-"], b"<p>x", 0,
             text("==> accents-utf8.html <==\n" + ACCENTS + "\n==> standard input <==\n\nx\n"), []),
            ("any file name", ["\u03a9mega \u65e5\u672c.html"], b"", 0, text(ACCENTS), []),
            # Errors: one line each, the other files still converted, status 1.
            ("files that fail among good ones",
             ["missing.html", "accents-utf8.html", "notes.xyz", "folder.htm", "letter.wpd"],
             b"", 1, text(ACCENTS + LETTER),
             [r"siftcat: missing\.html: cannot open: \S.*", r"siftcat: notes\.xyz: no filter "
              r"for this file \(use --type\)", r"siftcat: folder\.htm: is a directory"]),
            ("filter codes", ["--filter", failing, "create-14.htm", "read-87.htm", "read-1.htm",
                              "create-30.htm"], b"", 1, text("partial\npartial\n"),
             [r"siftcat: create-14\.htm: \S+: out of memory",
              r"siftcat: read-87\.htm: \S+: stream not open",
              r"siftcat: read-1\.htm: \S+: internal error",
              r"siftcat: create-30\.htm: \S+: (?!internal|out of|stream)\S.*"]),
            # A wrong command line or no filter library: status 2, nothing converted.
            ("unknown option", ["--frobnicate", "page.html"], b"", 2, b"",
             [r"siftcat: unknown option --frobnicate"]),
            ("unknown type", ["--type", "pdf", "page.html"], b"", 2, b"",
             [r"siftcat: unknown type 'pdf' \(use html or wpd\)"]),
            ("unknown encoding", ["--input-encoding", "no-such-charset", "page.html"], b"", 2,
             b"", [r"siftcat: unknown encoding 'no-such-charset'"]),
            ("bad -j", ["-j", "0", "page.html"], b"", 2, b"", [r"siftcat: option -j needs .*"]),
            ("no such plug-in", ["--filter", "no-such-plugin", "page.html"], b"", 2, b"",
             [r"siftcat: .*no-such-plugin.*"]),
        ]
        if not windows():
            # A read that fails in the host: the system's text for the host's code.
            rows += [
                ("host read error, Tagsift", ["--type", "html", "/proc/self/mem"], b"", 1, b"",
                 [r"siftcat: /proc/self/mem: Tagsift: Input/output error"]),
                ("host read error, Docsift", ["--type", "wpd", "/proc/self/mem"], b"", 1, b"",
                 [r"siftcat: /proc/self/mem: Docsift: Input/output error"]),
            ]
        for name, args, stdin, status, stdout, errors in rows:
            with self.subTest(name):
                got_status, got_stdout, got_stderr = run(args, stdin)
                self.assertEqual(got_stdout, stdout, got_stderr)
                self.assertEqual(got_status, status, got_stderr)
                lines = error_lines(got_stderr)
                self.assertEqual(len(lines), len(errors), got_stderr)
                for line, pattern in zip(lines, errors):
                    self.assertRegex(line, "^" + pattern + "$")

    def test_help_and_version(self):
        status, stdout, _ = run(["--help"])
        self.assertEqual(status, 0)
        usage = stdout.decode()
        for option in ("-o, --output DIR", "-r, --recursive", "-j, --jobs N", "--type html|wpd",
                       "--input-encoding CHARSET", "--raw", "--lf", "--header", "--filter",
                       "--help", "--version", "Exit status"):
            self.assertIn(option, usage)
        # The man page documents the same options.
        manual = (HERE.parent / "siftcat.1").read_text()
        for option in ("output", "recursive", "jobs", "type", "input\\-encoding", "raw", "lf",
                       "header", "filter", "help", "version"):
            self.assertIn("\\-\\-" + option, manual)
        status, stdout, _ = run(["--version"])
        self.assertEqual(status, 0)
        self.assertRegex(stdout.decode(), r"^siftcat \(Slatefeed\) \d+\.\d+\.\d+\s*$")


class Folders(unittest.TestCase):
    """-o, -r and -j give the texts of one-by-one runs, under the names of the naming rule."""

    def setUp(self):
        tree = work() / "tree"
        shutil.rmtree(tree, ignore_errors=True)
        (tree / "sub" / "deeper").mkdir(parents=True)
        (tree / "b").mkdir()
        for source, target in (("accents-utf8.html", "a.html"), ("accents-latin1.html", "a.htm"),
                               ("letter.wpd", "sub/a.wpd"), ("page.html", "b/page.xhtml"),
                               ("letter.wpd", "sub/deeper/letter.WP6"),
                               ("notes.xyz", "notes.xyz"), ("page.html", "README")):
            shutil.copy(work() / source, tree / target)
        self.tree = tree

    def one_by_one(self, path):
        status, stdout, stderr = run([relative(path)])
        self.assertEqual(status, 0, stderr)
        return stdout

    def test_output_folder_walk_and_jobs(self):
        # Folder entries in byte order; a name taken by an earlier input gets -2, -3.
        expected = {
            "a.txt": self.tree / "a.htm", "a-2.txt": self.tree / "a.html",
            "b/page.txt": self.tree / "b/page.xhtml", "sub/a.txt": self.tree / "sub/a.wpd",
            "sub/deeper/letter.txt": self.tree / "sub/deeper/letter.WP6",
            "a-3.txt": self.tree / "a.html", "stdin.txt": work() / "letter.wpd",
        }
        for jobs in ("1", "4"):
            with self.subTest(jobs=jobs):
                out = work() / f"out-{jobs}"
                shutil.rmtree(out, ignore_errors=True)
                status, stdout, stderr = run(["-o", relative(out), "-r", "-j", jobs,
                                              relative(self.tree), relative(self.tree / "a.html"),
                                              "-"],
                                             stdin=(work() / "letter.wpd").read_bytes())
                self.assertEqual((status, stdout, error_lines(stderr)), (0, b"", []), stderr)
                written = sorted(str(p.relative_to(out)).replace(os.sep, "/")
                                 for p in out.rglob("*") if p.is_file())
                self.assertEqual(written, sorted(expected))
                for name, source in expected.items():
                    self.assertEqual((out / name).read_bytes(), self.one_by_one(source), name)

    def test_file_arguments_and_type(self):
        # A file argument gives DIR/<stem>.txt whatever its folder; with --type a walk takes
        # every file; a name without extension keeps its name.
        out = work() / "out-type"
        shutil.rmtree(out, ignore_errors=True)
        status, _, stderr = run(["-o", relative(out), "--type", "html", "-r",
                                 relative(self.tree / "README"), relative(self.tree / "b")])
        self.assertEqual(status, 0, stderr)
        self.assertEqual(sorted(p.name for p in out.iterdir()), ["README.txt", "page.txt"])

    def test_names_differing_in_case(self):
        # Windows' file names ignore case, so there the second is kept apart; Linux's do not.
        folder = work() / "cases"
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
        shutil.copy(work() / "accents-utf8.html", folder / "Page.html")
        shutil.copy(work() / "letter.wpd", folder / "PAGE.wpd")
        out = work() / "out-cases"
        shutil.rmtree(out, ignore_errors=True)
        status, _, stderr = run(["-o", relative(out), relative(folder / "Page.html"),
                                 relative(folder / "PAGE.wpd")])
        self.assertEqual(status, 0, stderr)
        second = "PAGE-2.txt" if windows() else "PAGE.txt"
        self.assertEqual((out / "Page.txt").read_bytes(), text(ACCENTS))
        self.assertEqual((out / second).read_bytes(), text(LETTER))

    def test_failures_leave_no_output_file(self):
        out = work() / "out-fail"
        shutil.rmtree(out, ignore_errors=True)
        status, _, stderr = run(["-o", relative(out), "--filter", relative(OPTIONS.failing_filter),
                                 "read-87.htm", "create-14.htm"])
        self.assertEqual(status, 1, stderr)
        self.assertEqual(len(error_lines(stderr)), 2, stderr)
        self.assertEqual(list(out.iterdir()), [])

    def test_standard_output_in_order(self):
        # Without -o the texts follow each other, in the walk's order, whatever -j.
        files = [self.tree / "a.htm", self.tree / "a.html", self.tree / "b/page.xhtml",
                 self.tree / "sub/a.wpd", self.tree / "sub/deeper/letter.WP6"]
        joined = b""
        for path in files:
            piece = self.one_by_one(path)
            joined += piece if piece.endswith(text("\n")) else piece + text("\n")
        for jobs in ("1", "3"):
            with self.subTest(jobs=jobs):
                status, stdout, stderr = run(["-r", "-j", jobs, relative(self.tree)])
                self.assertEqual(status, 0, stderr)
                self.assertEqual(stdout, joined)


class Spooling(unittest.TestCase):
    def setUp(self):
        if windows() or OPTIONS.emulator:
            self.skipTest("TMPDIR names the temporary folder on Linux only")

    def test_spool_file_is_gone_and_its_failure_reported(self):
        spool = work() / "tmp"
        shutil.rmtree(spool, ignore_errors=True)
        spool.mkdir()
        env = dict(os.environ, TMPDIR=str(spool))
        letter = (work() / "letter.wpd").read_bytes()
        status, stdout, _ = run([], stdin=letter, env=env)
        self.assertEqual((status, stdout), (0, text(LETTER)))
        self.assertEqual(list(spool.iterdir()), [])
        # No room for the spool file: a clear error line, status 1.
        env["TMPDIR"] = str(work() / "no-such-folder")
        status, _, stderr = run([], stdin=letter, env=env)
        self.assertEqual(status, 1)
        self.assertRegex(error_lines(stderr)[0], r"^siftcat: -: cannot spool standard input: .+")


class Progress(unittest.TestCase):
    """The progress line shows only on a terminal, and only while converting to a folder."""

    def setUp(self):
        if windows() or OPTIONS.emulator:
            self.skipTest("the pseudo-terminal is a Linux one")

    def stderr_on_terminal(self, args):
        import pty
        leader, follower = pty.openpty()
        with subprocess.Popen([OPTIONS.siftcat] + args, cwd=work(), stdout=subprocess.DEVNULL,
                              stderr=follower) as process:
            os.close(follower)
            seen = b""
            while True:
                try:
                    piece = os.read(leader, 4096)
                except OSError:  # the terminal closes with the program
                    break
                if not piece:
                    break
                seen += piece
            process.wait()
        os.close(leader)
        return process.returncode, seen.decode("utf-8", "replace")

    def test_files_done_throughput_and_time_left(self):
        out = work() / "out-progress"
        shutil.rmtree(out, ignore_errors=True)
        status, seen = self.stderr_on_terminal(["-o", relative(out), "missing.html",
                                                "accents-utf8.html", "letter.wpd"])
        self.assertEqual(status, 1)
        # Redrawn a few times a second at most, and always for the last document.
        self.assertRegex(seen, r"\rsiftcat: 3/3 files, [0-9.]+ MB/s, ETA \d+:\d\d\x1b\[K")
        # The error line starts on a clean line, and the line is cleared at the end.
        self.assertIn("\r\x1b[Ksiftcat: missing.html: cannot open:", seen)
        self.assertTrue(seen.endswith("\r\x1b[K"), repr(seen[-40:]))
        status, seen = self.stderr_on_terminal(["accents-utf8.html", "letter.wpd"])
        self.assertEqual((status, seen), (0, ""))


def main():
    global OPTIONS
    parser = argparse.ArgumentParser()
    parser.add_argument("--siftcat", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--failing-filter", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
