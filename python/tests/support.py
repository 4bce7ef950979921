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
from slatefeed_filters.rules import LineEnds, text_decoder  # noqa: E402

# The real WordPerfect documents, read in place; beside the clone under CI.
CORPUS = Path(os.environ.get("SLATEFEED_CORPUS", ROOT.parent / "shared" / "corpus")) / "wpd"

# The HTML pages committed in the repository.
COMMITTED_PAGES = sorted(
    p for folder in ("samples", "fuzz/seeds", "tools", "tests", "filters")
    for p in (ROOT / folder).rglob("*") if p.suffix.lower() in (".htm", ".html", ".xhtml")
)


def corpus_documents():
    if not CORPUS.is_dir():
        return []
    return sorted(p for p in CORPUS.iterdir() if slatefeed_filters.rules.type_by_name(p))


def siftcat_raw(path):
    """The filter's bytes for a document, as siftcat writes them."""
    plugin = BUILD / "lib" / slatefeed_filters._plugins.PLUGIN_FILES[
        slatefeed_filters.rules.type_by_name(path)]
    return subprocess.run([str(SIFTCAT), "--raw", "--filter", str(plugin), str(path)], check=True,
                          capture_output=True, timeout=120).stdout


def decoded(raw, type):
    """The text that the decoding rules make of a filter's bytes, decoded in one piece."""
    return LineEnds().convert(text_decoder(type).decode(raw, final=True))


def siftcat_text(path):
    type = slatefeed_filters.rules.type_by_name(path)
    return decoded(siftcat_raw(path), type)
