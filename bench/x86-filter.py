#!/usr/bin/env python3
"""Writes IN with xz's x86 branch filter applied: the 32-bit relative targets
of E8/E9 calls and jumps rewritten as absolute addresses, so that code that
only moved reads the same in two releases. This is the cheap form of an
executable-aware transform (the filter is its own inverse's encoder; liblzma
decodes it). The filter only exists in front of a compressor, so the file is
compressed through [x86, LZMA2 preset 0] and read back through LZMA2 alone,
which leaves the filtered bytes.

    python3 bench/x86-filter.py IN OUT
"""
import lzma
import sys

with open(sys.argv[1], "rb") as f:
    data = f.read()
packed = lzma.compress(data, format=lzma.FORMAT_RAW,
                       filters=[{"id": lzma.FILTER_X86}, {"id": lzma.FILTER_LZMA2, "preset": 0}])
filtered = lzma.decompress(packed, format=lzma.FORMAT_RAW, filters=[{"id": lzma.FILTER_LZMA2, "preset": 0}])
if len(filtered) != len(data):
    sys.exit("the filter changed the size")
with open(sys.argv[2], "wb") as f:
    f.write(filtered)
