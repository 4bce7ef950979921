#!/usr/bin/env python3
"""Writes a small WordPerfect document (the header generation with major version 2) for the demo.

Usage: make-letter-wpd.py OUT.wpd

The file holds what Docsift reads: the 0xFF "WPC" header with the document area's offset, the
major version and the declared file size; an index area at offset 512 whose one packet names the
document's character set; and a document area of text codes: letters and punctuation as
themselves, 0x80 for a space, a 0xD0 group for each line end and 0xF0 groups for characters
outside ASCII.
"""
import struct
import sys

INDEX_OFFSET = 512
DOCUMENT_OFFSET = 768  # must lie beyond the index area

LETTER = [
    "Dear reader,",
    "",
    "this letter was written in WordPerfect for the Slatefeed demo.",
    "Docsift turns it into plain text: each line end becomes one carriage",
    "return, and the caf\u00e9 keeps its accent.",
    "",
    "Best regards \u2013 the Slatefeed team",
]

# Characters outside ASCII as (character set, character number) of a 0xF0 group.
EXTENDED = {
    "\u00e9": (1, 41),  # e acute
    "\u2013": (4, 33),  # en dash
}


def line_end():
    """A 0xD0 group: code, subcode, 16-bit size of the whole group, contents, size, code."""
    size = 9
    return bytes([0xD0, 0x01]) + struct.pack("<H", size) + bytes(2) + struct.pack("<H", size) + b"\xd0"


def text_codes(line):
    out = bytearray()
    for char in line:
        if char == " ":
            out.append(0x80)
        elif char in EXTENDED:
            charset, number = EXTENDED[char]
            out += bytes([0xF0, number, charset, 0xF0])
        elif 0x21 <= ord(char) <= 0x7E:
            out.append(ord(char))
        else:
            raise ValueError(f"no code for {char!r}")
    return bytes(out)


def index_area():
    """Entry 0 gives the entry count; entry 1 points at a type-6 packet naming the character set."""
    name = "Latin"
    packet_offset = INDEX_OFFSET + 2 * 14
    packet_name = b"".join(bytes([ord(c), 0]) for c in name) + b"\0\0"
    packet = bytearray(7) + packet_name
    struct.pack_into("<H", packet, 0, len(packet))
    header = bytearray(14)
    struct.pack_into("<H", header, 2, 2)
    entry = bytearray(14)
    entry[1] = 6
    struct.pack_into("<II", entry, 6, len(packet), packet_offset)
    return bytes(header + entry + packet)


def document():
    body = b"".join(text_codes(line) + line_end() for line in LETTER)
    index = index_area()
    assert INDEX_OFFSET + len(index) <= DOCUMENT_OFFSET
    total = DOCUMENT_OFFSET + len(body)
    header = bytearray(INDEX_OFFSET)
    header[0:4] = b"\xffWPC"
    struct.pack_into("<I", header, 4, DOCUMENT_OFFSET)
    header[8] = 1    # product: WordPerfect
    header[9] = 10   # file type: document
    header[10] = 2   # major version
    header[11] = 1   # minor version
    struct.pack_into("<H", header, 14, INDEX_OFFSET)
    struct.pack_into("<I", header, 20, total)
    gap = bytes(DOCUMENT_OFFSET - INDEX_OFFSET - len(index))
    return bytes(header) + index + gap + body


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    with open(sys.argv[1], "wb") as out:
        out.write(document())


if __name__ == "__main__":
    main()
