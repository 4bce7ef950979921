"""The batch converter on a local Dask cluster of two worker processes: the real WordPerfect
corpus and the committed HTML pages, every text compared with siftcat's."""
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from tests.support import COMMITTED_PAGES, CORPUS, ROOT, SIFTCAT
from slatefeed_filters.batch import convert_batch

try:
    import distributed  # noqa: F401
    HAVE_DASK = True
except ImportError:
    HAVE_DASK = False


class TaskFailures(unittest.TestCase):
    def test_each_failure_worded_as_siftcat_words_it(self):
        with tempfile.TemporaryDirectory(prefix="slatefeed-batch-test-") as work:
            page = str(COMMITTED_PAGES[0])
            Path(work, "folder.html").mkdir()
            Path(work, "a-file").write_bytes(b"")
            # (source, target, message expected; None for a text written)
            cases = [
                (page, os.path.join(work, "out", "deep", "page.txt"), None),
                (os.path.join(work, "missing.html"), os.path.join(work, "out", "m.txt"),
                 "cannot open: No such file or directory"),
                (os.path.join(work, "folder.html"), os.path.join(work, "out", "f.txt"),
                 "is a directory"),
                (os.path.join(work, "notes.xyz"), os.path.join(work, "out", "n.txt"),
                 "no filter for this file (use --type)"),
                (page, os.path.join(work, "a-file", "page.txt"),
                 f"cannot write {os.path.join(work, 'a-file', 'page.txt')}: Not a directory"),
            ]
            results = convert_batch([(source, target) for source, target, _ in cases])
            for (source, target, expected), (done, _, message) in zip(cases, results):
                with self.subTest(expected):
                    self.assertEqual(done, source)
                    self.assertEqual(message, expected)
                    self.assertEqual(os.path.isfile(target), expected is None)


@unittest.skipUnless(HAVE_DASK, "Dask distributed is not installed")
@unittest.skipUnless(SIFTCAT.exists(), "siftcat is not built")
class LocalCluster(unittest.TestCase):
    def test_two_workers_convert_as_siftcat_does(self):
        with tempfile.TemporaryDirectory(prefix="slatefeed-batch-test-") as work:
            missing = os.path.join(work, "missing.html")
            unknown = os.path.join(work, "notes.xyz")
            Path(unknown).write_bytes(b"<p>no filter by this name</p>")
            sources = [str(p) for p in COMMITTED_PAGES]
            if CORPUS.is_dir():
                sources.append(str(CORPUS))
            sources += [missing, unknown]
            target = os.path.join(work, "texts")
            env = dict(os.environ, PYTHONPATH=str(ROOT / "python"))
            run = subprocess.run(
                [sys.executable, "-m", "slatefeed_filters.batch", *sources, target,
                 "--local", "2", "--progress"], env=env, capture_output=True, text=True,
                timeout=300)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertRegex(run.stderr, r"\[#{30}\] (\d+)/\1 files")  # the bar, at its end

            # siftcat names and converts the same inputs; its failures are the same two.
            expected = os.path.join(work, "siftcat")
            siftcat_run = subprocess.run([str(SIFTCAT), "-o", expected, "-r", *sources],
                                         capture_output=True, text=True, timeout=300)
            self.assertEqual(siftcat_run.returncode, 1, siftcat_run.stderr)
            texts = _tree(expected)
            self.assertGreaterEqual(len(texts), len(COMMITTED_PAGES))
            self.assertEqual(sorted(_tree(target)), sorted(texts))
            for name, data in _tree(target).items():
                with self.subTest(name):
                    self.assertEqual(data, texts[name])

            self.assertIn(f"{len(texts)} of {len(texts) + 2} files converted", run.stdout)
            self.assertIn("on 2 worker(s)", run.stdout)
            for line in (f"{missing}: cannot open: No such file or directory",
                         f"{unknown}: no filter for this file (use --type)"):
                self.assertIn(line, run.stdout)
                self.assertIn(f"siftcat: {line}", siftcat_run.stderr)

    def test_workers_that_cannot_load_the_plug_ins_stop_the_batch(self):
        with tempfile.TemporaryDirectory(prefix="slatefeed-batch-test-") as work:
            broken = Path(work, "plugins")
            broken.mkdir()
            (broken / "libtagsift.so").write_bytes(b"not a shared library")
            env = dict(os.environ, PYTHONPATH=str(ROOT / "python"),
                       SLATEFEED_FILTERS_PATH=str(broken))
            run = subprocess.run(
                [sys.executable, "-m", "slatefeed_filters.batch", str(COMMITTED_PAGES[0]),
                 os.path.join(work, "texts"), "--local", "1"],
                env=env, capture_output=True, text=True, timeout=300)
            self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
            self.assertIn("cannot load the plug-ins", run.stderr)
            self.assertIn("libtagsift.so", run.stderr)
            self.assertFalse(os.path.exists(os.path.join(work, "texts")))


def _tree(folder):
    """Every file below folder by its relative name, with its bytes."""
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, folder)] = file.read()
    return files


if __name__ == "__main__":
    unittest.main()
