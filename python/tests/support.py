"""What the package's tests share: the checkout's folders, the plug-ins they test, the documents
of the siftcat comparison, and siftcat's text of a document."""
import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("SLATEFEED_NATIVE_BUILD", ROOT / "build" / "native"))
SIFTCAT = BUILD / "bin" / "siftcat"

# The tests convert with the plug-ins of this build, whatever else is installed.
os.environ["SLATEFEED_FILTERS_PATH"] = str(BUILD / "lib")
sys.path.insert(0, str(ROOT / "python"))

import slatefeed_filters  # noqa: E402

# The real WordPerfect documents, read in place; beside the clone under CI.
CORPUS = Path(os.environ.get("SLATEFEED_CORPUS_DIR") or ROOT.parent / "shared" / "corpus") / "wpd"

# The HTML pages committed in the repository.
COMMITTED_PAGES = sorted(
    p for folder in ("samples", "fuzz/seeds", "tools", "tests", "filters")
    for p in (ROOT / folder).rglob("*") if p.suffix.lower() in (".htm", ".html", ".xhtml")
)


def corpus_documents():
    if not CORPUS.is_dir():
        return []
    return sorted(p for p in CORPUS.iterdir() if slatefeed_filters.rules.type_by_name(p))


def siftcat(*arguments, stdin=None):
    """siftcat's standard output (bytes) for a command line; fails the caller on a nonzero
    exit status."""
    return subprocess.run([str(SIFTCAT), *map(str, arguments)], check=True, capture_output=True,
                          stdin=stdin, timeout=120).stdout


def siftcat_text(path, *options):
    """siftcat's text of a document, as str."""
    return siftcat(*options, path).decode("utf-8")
