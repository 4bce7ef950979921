"""The batch converter on a local Dask cluster of two worker processes: the real WordPerfect
corpus and the committed HTML pages, every text compared with siftcat's."""
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from tests.support import COMMITTED_PAGES, CORPUS, ROOT, SIFTCAT, siftcat_text
from slatefeed_filters.naming import plan
from slatefeed_filters.rules import type_by_name

try:
    import distributed  # noqa: F401
    HAVE_DASK = True
except ImportError:
    HAVE_DASK = False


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
                 "--local", "2"], env=env, capture_output=True, text=True, timeout=300)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)

            planned = plan(sources, lambda path: type_by_name(path) is not None)
            converted = [(src, name) for src, name, _ in planned if src not in (missing, unknown)]
            self.assertIn(f"{len(converted)} of {len(planned)} files converted", run.stdout)
            self.assertIn(f"{missing}: cannot open: No such file or directory", run.stdout)
            self.assertIn(f"{unknown}: no filter for this file (use --type)", run.stdout)
            self.assertIn("on 2 worker(s)", run.stdout)
            self.assertFalse(os.path.exists(os.path.join(target, "missing.txt")))

            for source, name in converted:
                with self.subTest(name):
                    with open(os.path.join(target, name), encoding="utf-8", newline="") as out:
                        self.assertEqual(out.read(), siftcat_text(source))
            texts = sum(len(files) for _, _, files in os.walk(target))
            self.assertEqual(texts, len(converted))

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


if __name__ == "__main__":
    unittest.main()
