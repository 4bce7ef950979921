#!/usr/bin/env python3
"""Packs the release: dist/slatefeed-<version>.zip with the three DLLs and SlateQueue.exe of a
win32 build, the two filter DLLs of a win64 build under x64/, the install guide with its picture
of the settings dialog, README.txt, CHANGES.txt, LICENSE.txt and the filters' interface header,
all in one folder slatefeed-<version>/. The texts get CR LF line ends, for Notepad.

The version is the conduit's file version from conduit/shell/Slatefeed.rc, so the package is named
for what the DLL says it is. Usage: tools/make-dist.py [BUILD] [OUTPUT_FOLDER] [BUILD64]
(defaults build/win32, dist and build/win64).
"""

import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BINARIES = ["Slatefeed.dll", "Tagsift.dll", "Docsift.dll", "SlateQueue.exe"]
# The conduit is loaded by the 32-bit HotSync Manager only; the filters also by 64-bit hosts.
DLLS64 = ["Tagsift.dll", "Docsift.dll"]


def version() -> str:
    rc = (ROOT / "conduit" / "shell" / "Slatefeed.rc").read_text()
    found = re.search(r"^FILEVERSION\s+(\d+),\s*(\d+),\s*(\d+),\s*\d+", rc, re.MULTILINE)
    if not found:
        sys.exit("make-dist: no FILEVERSION in conduit/shell/Slatefeed.rc")
    return ".".join(found.groups())


def strip_tool(build: Path) -> str | None:
    """The toolchain's strip program, as the build's CMake cache names it."""
    cache = build / "CMakeCache.txt"
    if cache.is_file():
        found = re.search(r"^CMAKE_STRIP:FILEPATH=(.+)$", cache.read_text(), re.MULTILINE)
        if found and Path(found.group(1)).is_file():
            return found.group(1)
    return None


def release_copy(dll: Path, strip: str | None) -> bytes:
    """The library without its debugging information (the build keeps it for the tests)."""
    if strip is None:
        return dll.read_bytes()
    with tempfile.TemporaryDirectory() as folder:
        stripped = Path(folder) / dll.name
        subprocess.run([strip, "--strip-debug", "-o", str(stripped), str(dll)], check=True)
        return stripped.read_bytes()


def windows_text(path: Path) -> bytes:
    """The file with CR LF line ends, as Windows editors expect."""
    return path.read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def main() -> None:
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "win32"
    out_folder = Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "dist"
    build64 = Path(sys.argv[3]) if len(sys.argv) > 3 else ROOT / "build" / "win64"
    name = f"slatefeed-{version()}"

    members = {}
    strip = strip_tool(build)
    for dll in BINARIES:
        path = build / "bin" / dll
        if not path.is_file():
            sys.exit(f"make-dist: {path} is missing; build the win32 preset first")
        members[dll] = release_copy(path, strip)
    strip64 = strip_tool(build64)
    for dll in DLLS64:
        path = build64 / "bin" / dll
        if not path.is_file():
            sys.exit(f"make-dist: {path} is missing; build the win64 preset first")
        members[f"x64/{dll}"] = release_copy(path, strip64)
    for text in ["INSTALL.txt", "README.txt", "CHANGES.txt"]:
        members[text] = windows_text(ROOT / "docs" / text)
    members["LICENSE.txt"] = windows_text(ROOT / "LICENSE")
    members["settings-dialog.png"] = (ROOT / "docs" / "settings-dialog.png").read_bytes()
    members["FilteredStream.h"] = windows_text(ROOT / "filters" / "common" / "FilteredStream.h")

    out_folder.mkdir(parents=True, exist_ok=True)
    archive = out_folder / f"{name}.zip"
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as package:
        for member, data in members.items():
            package.writestr(f"{name}/{member}", data)
    print(f"make-dist: {archive}")
    for member, data in members.items():
        print(f"  {name}/{member:24} {len(data):9,} bytes")


if __name__ == "__main__":
    main()
