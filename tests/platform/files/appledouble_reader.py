#!/usr/bin/env python3
"""Reads an AppleDouble file by the published layout and prints what it holds.

Output, one line: "<type> <creator> <flags hex> <resource fork length> <resource fork sha1>".
Exits non-zero on anything that does not follow the layout.
"""
import hashlib
import struct
import sys

data = open(sys.argv[1], "rb").read()
magic, version = struct.unpack_from(">II", data, 0)
if magic != 0x00051607 or version != 0x00020000:
    sys.exit("bad magic or version")
(count,) = struct.unpack_from(">H", data, 24)
entries = {}
for i in range(count):
    eid, off, length = struct.unpack_from(">III", data, 26 + 12 * i)
    if off + length > len(data):
        sys.exit("entry %d outside the file" % eid)
    entries[eid] = data[off:off + length]
finfo = entries.get(9, b"\0" * 32)
if len(finfo) < 32:
    sys.exit("short Finder info")
ftype, creator, flags = struct.unpack_from(">4s4sH", finfo, 0)
fork = entries.get(2, b"")
print(ftype.decode("latin-1"), creator.decode("latin-1"), "%04x" % flags, len(fork),
      hashlib.sha1(fork).hexdigest())
