"""The subjects of the benchmark: the limit plug-ins, the filters and their fast paths, the
Windows builds, and the peer programs."""
import os

# The repository: this file is bench/benchrun/subjects.py.
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MIB = 1 << 20

# name, native library, Windows DLL
LIMITS = [("byte-copy limit", "libbytecopy.so", "ByteCopy.dll"),
          ("memcpy limit", "libmemcopy.so", "MemCopy.dll")]
FILTERS = {"html": ("Tagsift", "libtagsift.so", "Tagsift.dll"),
           "wpd": ("Docsift", "libdocsift.so", "Docsift.dll")}

# The fast paths SLATEFEED_FILTERS_ISA forces; a path the processor lacks falls back to the best
# it has, so such rows are left out.
PATHS = ["portable", "sse2", "avx2"]

# The Windows builds whose DLLs run under Wine: preset name, build tree.
WINDOWS_BUILDS = [("win32", os.path.join(ROOT, "build", "win32")),
                  ("win64", os.path.join(ROOT, "build", "win64"))]

PEERS = {
    # name, command, whether one process takes all files
    "html": [("html2text", ["html2text"], True), ("w3m -dump", ["w3m", "-dump"], True),
             ("lynx -dump", ["lynx", "-dump"], True)],
    "wpd": [("wpd2text", ["wpd2text"], False)],
}

# What the chart needs (for /usr/bin/python3).
CHART_PACKAGES = ["python3-matplotlib"]

# What the peers come in, and the documentation whose HTML makes the corpus (about 107 MB).
PEER_PACKAGES = ["html2text", "w3m", "lynx", "libwpd-tools"]
DOC_PACKAGES = ["python3.11-doc", "postgresql-doc-15", "git-doc", "python-django-doc",
                "debian-reference-en"]


def supported_paths():
    """The paths this processor runs, from the flags Linux reports (it shows avx2 only when the
    system saves the vector registers)."""
    flags = set()
    if os.path.exists("/proc/cpuinfo"):
        for line in open("/proc/cpuinfo"):
            if line.startswith("flags"):
                flags = set(line.split(":", 1)[1].split())
                break
    return [p for p in PATHS if p == "portable" or p in flags]
