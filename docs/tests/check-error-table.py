#!/usr/bin/python3
"""The guide's table of card error codes must agree with the simulated card library: every code
that VFSAPI.dll can answer (sim/include/palmsim/codes.h, namespace vfs, with the Palm name in its
comment) stands in INSTALL.txt with the same decimal number, hexadecimal number and name, so the
demo's HotSync log can be looked up in the guide.

Usage: check-error-table.py CODES_H INSTALL_TXT
"""

import re
import sys
from pathlib import Path


def main() -> int:
    codes_h, guide = Path(sys.argv[1]), Path(sys.argv[2])
    header = codes_h.read_text()
    block = header[header.index("namespace vfs {") : header.index("} // namespace vfs")]
    answered = {}
    for value, name in re.findall(r"=\s*(0x[0-9A-Fa-f]+);\s*//\s*(\w+)", block):
        answered[int(value, 16)] = name
    text = guide.read_text()
    faults = []
    for value, name in sorted(answered.items()):
        row = rf"\b{value}\s+0x{value:04X}\s+{name}\b"
        if name == "sysErrParamErr":
            row = rf"\b{value}\s+\(0x{value:04X},\s+{name}\)"
        if not re.search(row, text):
            faults.append(f"{guide.name} lacks {value} (0x{value:04X}) {name}, which {codes_h.name} answers")
    if not answered:
        faults.append(f"no codes found in {codes_h}")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"checked {len(answered)} codes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
