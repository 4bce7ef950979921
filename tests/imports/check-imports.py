#!/usr/bin/python3
"""Reads the import tables of the binaries that ship and fails when one of them could not load on
the oldest Windows the release supports: Windows XP SP3 for 32-bit binaries, Windows XP x64 /
Server 2003 for 64-bit ones.

For each binary it checks
- the PE header: operating system and subsystem version no higher than that Windows;
- every imported function (also delay-loaded ones) against NewerWindowsFunctions.txt, the
  functions and libraries that Windows added later, with the version that added each;
- every imported function against the binary's section of AllowedImports.txt, the imports that
  were looked up and found on that Windows; a new one fails until it is reviewed and listed.

Usage: check-imports.py [--list] BINARY...
  --list  prints each binary's imports in the form of AllowedImports.txt instead of checking.
"""

import argparse
import fnmatch
import sys
from pathlib import Path

import pefile

HERE = Path(__file__).resolve().parent
NEWER = HERE / "NewerWindowsFunctions.txt"
ALLOWED = HERE / "AllowedImports.txt"

# The oldest Windows per machine type: (version, name).
FLOORS = {
    pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]: ((5, 1), "Windows XP SP3", "i386"),
    pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]: ((5, 2), "Windows XP x64 / Server 2003", "x64"),
}


def version(text: str) -> tuple[int, int]:
    major, minor = text.split(".")
    return int(major), int(minor)


def read_newer() -> dict[tuple[str, str], tuple[tuple[int, int], str]]:
    """(library pattern, function or '*') -> (version that added it, that Windows' name)."""
    newer = {}
    for number, line in enumerate(NEWER.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split(None, 3)
        if len(fields) != 4:
            sys.exit(f"{NEWER.name}:{number}: want LIBRARY FUNCTION VERSION WINDOWS")
        library, function, added, windows = fields
        newer[(library.lower(), function)] = (version(added), windows)
    return newer


def read_allowed() -> dict[str, set[tuple[str, str]]]:
    """'<machine> <file name>' (lower case) -> {(library, function)}."""
    allowed: dict[str, set[tuple[str, str]]] = {}
    section = None
    for number, line in enumerate(ALLOWED.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1].strip().lower()
            allowed.setdefault(section, set())
            continue
        fields = line.split()
        if section is None or len(fields) != 2:
            sys.exit(f"{ALLOWED.name}:{number}: want [MACHINE FILE] or LIBRARY FUNCTION")
        allowed[section].add((fields[0].lower(), fields[1]))
    return allowed


def imports(pe: pefile.PE) -> set[tuple[str, str]]:
    """(library in lower case, function name or '#ordinal') of the import and delay-import tables."""
    found = set()
    for table in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        for entry in getattr(pe, table, []):
            library = entry.dll.decode("ascii", "replace").lower()
            for symbol in entry.imports:
                name = symbol.name.decode("ascii", "replace") if symbol.name else f"#{symbol.ordinal}"
                found.add((library, name))
    return found


def added_by(newer, library: str, function: str):
    """The (version, Windows) that added the function, when the list has it or its library."""
    for (pattern, name), added in newer.items():
        if fnmatch.fnmatchcase(library, pattern) and name in (function, "*"):
            return added
    return None


def check(path: Path, newer, allowed) -> list[str]:
    pe = pefile.PE(str(path), fast_load=True)
    pe.parse_data_directories(
        directories=[
            pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
            pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"],
        ]
    )
    if pe.FILE_HEADER.Machine not in FLOORS:
        return [f"{path.name}: machine type {pe.FILE_HEADER.Machine:#x} has no oldest Windows here"]
    floor, floor_name, machine = FLOORS[pe.FILE_HEADER.Machine]
    header = pe.OPTIONAL_HEADER
    faults = []
    for field, asked in (
        ("OS version", (header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion)),
        ("subsystem version", (header.MajorSubsystemVersion, header.MinorSubsystemVersion)),
    ):
        if asked > floor:
            faults.append(
                f"{machine} {path.name}: the PE header asks for {field} {asked[0]}.{asked[1]}, "
                f"above {floor_name} ({floor[0]}.{floor[1]})"
            )
    listed = allowed.get(f"{machine} {path.name}".lower(), set())
    for library, function in sorted(imports(pe)):
        added = added_by(newer, library, function)
        if added and added[0] > floor:
            faults.append(
                f"{machine} {path.name}: imports {library} {function}, which {added[1]} "
                f"({added[0][0]}.{added[0][1]}) added; {floor_name} does not have it"
            )
        elif (library, function) not in listed:
            faults.append(
                f"{machine} {path.name}: new import {library} {function}: look up the oldest "
                f"Windows that has it in Microsoft's documentation, then add it to "
                f"{ALLOWED.name} (present on {floor_name}) or to {NEWER.name} (added later)"
            )
    return faults


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("binaries", nargs="+", type=Path)
    arguments = parser.parse_args()

    if arguments.list:
        for path in arguments.binaries:
            pe = pefile.PE(str(path))
            print(f"[{FLOORS[pe.FILE_HEADER.Machine][2]} {path.name}]")
            for library, function in sorted(imports(pe)):
                print(f"{library} {function}")
            print()
        return 0

    newer, allowed = read_newer(), read_allowed()
    # The two lists must agree: an allowed import that a later Windows added is a mistake.
    floors = {label: floor for floor, _, label in FLOORS.values()}
    faults = [
        f"{ALLOWED.name} [{section}] allows {library} {function}, which {NEWER.name} lists"
        for section, entries in allowed.items()
        for library, function in sorted(entries)
        if (added := added_by(newer, library, function))
        and added[0] > floors.get(section.split()[0], (5, 1))
    ]
    for path in arguments.binaries:
        if not path.is_file():
            faults.append(f"{path}: missing")
            continue
        faults += check(path, newer, allowed)
        print(f"checked {path.name}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
