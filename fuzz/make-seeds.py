#!/usr/bin/env python3
"""Writes a fuzz target's seed corpus: every input is a zero control prefix plus a document.

usage: make-seeds.py KIND CONTROL OUTDIR SEEDDIR CORPUSDIR [HTML...]
  KIND html: the committed HTML samples in SEEDDIR/html and the HTML files given
  KIND wpd:  generated WordPerfect documents covering every code range, plus the real
             documents under CORPUSDIR/wpd when that folder exists (read in place)
  CONTROL:   the length of the target's control prefix, in bytes
"""
import os
import struct
import sys

def wpd(codes, packet_name=None, declared_extra=0, doc_offset=0x240):
    """A minimal WordPerfect document: header, index area, optional type-6 packet, codes."""
    entries = [bytearray(14)]
    packet = b""
    packet_offset = 0x220
    if packet_name is not None:
        name = b"".join(bytes([c, 0]) for c in packet_name.encode("latin-1")) + b"\0\0"
        packet = struct.pack("<H", 7 + len(name)) + bytes(5) + name
        entry = bytearray(14)
        entry[1] = 6
        entry[6:10] = struct.pack("<I", len(packet))
        entry[10:14] = struct.pack("<I", packet_offset)
        entries.append(entry)
    entries[0][2:4] = struct.pack("<H", len(entries))
    size = doc_offset + len(codes) + declared_extra
    header = bytearray(512)
    header[0:4] = b"\xffWPC"
    header[4:8] = struct.pack("<I", doc_offset)
    header[10] = 2
    header[14:16] = struct.pack("<H", 0x200)
    header[20:24] = struct.pack("<I", size)
    body = bytearray(header + b"".join(entries))
    body += bytes(packet_offset - len(body)) + packet
    body += bytes(doc_offset - len(body))
    return bytes(body + codes)


def wpd_seeds():
    text = b"Hello, world."
    every_single = bytes(range(0x00, 0xD0)) + b"\xff"
    group = lambda code, content: bytes([code, 0]) + struct.pack("<H", 4 + len(content)) + content
    extended = b"".join(bytes([0xF0, n, s, 0xF0]) for s in (0, 1, 4, 8, 10, 3) for n in (0, 5, 77, 254, 255))
    suppressed = b"\xf1\x00\x00\x00\x00" + text + b"\xf1\x01\x00\x00\x00" + text
    fixed = b"".join(bytes([c]) + bytes(n - 1) for c, n in zip(range(0xF2, 0xFF), (3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 8, 8)))
    yield "text", wpd(text + b"\xd0\x00\x04\x00" + text)
    yield "singles", wpd(every_single)
    yield "groups", wpd(group(0xD0, b"abc") + group(0xE0, bytes(100)) + group(0xD5, b"") + b"\xd1\x00\x01\x00" + text)
    yield "extended", wpd(extended)
    yield "suppressed", wpd(suppressed + fixed)
    yield "cyrillic", wpd(bytes(range(1, 0x7F)), packet_name="Cyrillic")
    yield "declared", wpd(text * 10, declared_extra=-40)
    yield "raw", b"not a WordPerfect document\r\n"


def main():
    kind, control, outdir, seeddir, corpusdir = sys.argv[1:6]
    os.makedirs(outdir, exist_ok=True)
    seeds = []
    if kind == "html":
        htmldir = os.path.join(seeddir, "html")
        paths = [os.path.join(htmldir, name) for name in sorted(os.listdir(htmldir))]
        for path in paths + sys.argv[6:]:
            with open(path, "rb") as f:
                seeds.append((os.path.basename(path), f.read()))
    else:
        seeds.extend(wpd_seeds())
        realdir = os.path.join(corpusdir, "wpd")
        if os.path.isdir(realdir):
            for name in sorted(os.listdir(realdir)):
                path = os.path.join(realdir, name)
                if name.endswith((".wpd", ".wp", ".wpt")) and os.path.getsize(path) <= 200000:
                    with open(path, "rb") as f:
                        seeds.append((name, f.read()))
    prefix = bytes(int(control))
    for name, data in seeds:
        with open(os.path.join(outdir, name + ".seed"), "wb") as f:
            f.write(prefix + data)

if __name__ == "__main__":
    main()
