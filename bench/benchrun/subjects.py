"""The subjects of the benchmark: the limit plug-ins, the filters and the peer programs."""
import os

# The repository: this file is bench/benchrun/subjects.py.
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MIB = 1 << 20

LIMITS = [("byte-copy limit", "libbytecopy.so"), ("memcpy limit", "libmemcopy.so")]
FILTERS = {"html": ("Tagsift", "libtagsift.so"), "wpd": ("Docsift", "libdocsift.so")}
PEERS = {
    # name, command, whether one process takes all files
    "html": [("html2text", ["html2text"], True), ("w3m -dump", ["w3m", "-dump"], True),
             ("lynx -dump", ["lynx", "-dump"], True)],
    "wpd": [("wpd2text", ["wpd2text"], False)],
}

# What the peers come in, and the documentation whose HTML makes the corpus (about 107 MB).
PEER_PACKAGES = ["html2text", "w3m", "lynx", "libwpd-tools"]
DOC_PACKAGES = ["python3.11-doc", "postgresql-doc-15", "git-doc", "python-django-doc",
                "debian-reference-en"]


