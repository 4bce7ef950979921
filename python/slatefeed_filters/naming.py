"""The output names of a conversion into a folder, as `siftcat -o DIR -r` gives them.

A file argument gives <stem>.txt (stem: the name without its last extension; a name without one
keeps its name). A file found by walking a folder argument gives its path relative to that
folder with the last extension replaced by .txt. Folders are walked in byte order of names,
arguments taken in the order given. A name already taken by an earlier input becomes
<stem>-2.txt, <stem>-3.txt, ... (the first free one). Names compare exactly, except on Windows,
where they compare case-insensitively.
"""
import os

from .rules import split_extension


def _sort_key(entry):
    return os.fsencode(entry.name)


def walk(folder):
    """Yields (path, relative path, None) for each file under `folder`, in byte order of names
    at every level, and (path, None, problem) for a folder that cannot be read; links to
    folders are not followed."""
    def visit(path, prefix):
        try:
            with os.scandir(path) as listing:
                entries = sorted(listing, key=_sort_key)
        except OSError as error:
            yield path, None, f"cannot open: {error.strerror or error}"
            return
        for entry in entries:
            relative = prefix + entry.name
            if entry.is_dir(follow_symlinks=False):
                yield from visit(entry.path, relative + "/")
            elif entry.is_file():
                yield entry.path, relative, None
    yield from visit(folder, "")


def _text_name(relative):
    return split_extension(relative)[0]


def _upper_case(name):
    # One character for one, as the Windows file system compares names ("ß" stays "ß").
    return "".join(c if len(c.upper()) != 1 else c.upper() for c in name)


class OutputNames:
    """Hands out output names (relative, with "/" between folders) in input order."""

    def __init__(self, case_insensitive=None):
        if case_insensitive is None:
            case_insensitive = os.name == "nt"
        self._fold = _upper_case if case_insensitive else (lambda name: name)
        self._taken = set()

    def take(self, relative):
        """The output name for an input whose path relative to its argument is `relative` (its
        bare file name for a file argument)."""
        stem = _text_name(relative)
        candidate = stem + ".txt"
        number = 1
        while self._fold(candidate) in self._taken:
            number += 1
            candidate = f"{stem}-{number}.txt"
        self._taken.add(self._fold(candidate))
        return candidate


def plan(arguments, wanted=lambda path: True, case_insensitive=None):
    """(input path, output name, None) for every input in order, or (path, None, problem) for
    a folder that cannot be read. Files found in folders are taken only when `wanted(path)`;
    file arguments always are."""
    names = OutputNames(case_insensitive)
    planned = []
    for argument in arguments:
        if os.path.isdir(argument):
            for path, relative, problem in walk(argument):
                if problem is not None:
                    planned.append((path, None, problem))
                elif wanted(path):
                    planned.append((path, names.take(relative), None))
        else:
            planned.append((argument, names.take(os.path.basename(argument)), None))
    return planned
