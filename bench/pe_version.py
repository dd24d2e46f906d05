#!/usr/bin/env python3
"""Sets a program's file and product version in its VS_FIXEDFILEINFO (the
numbers Windows and the setup program read), in a copy.

    python3 bench/pe_version.py IN OUT a.b.c.d
"""
import struct
import sys


def fixed_info(data):
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        sys.exit("the program has no version resource")
    return at


def read_version(data):
    at = fixed_info(data)
    ms, ls = struct.unpack_from("<II", data, at + 8)
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def set_version(data, version):
    at = fixed_info(data)
    data = bytearray(data)
    ms, ls = version[0] << 16 | version[1], version[2] << 16 | version[3]
    struct.pack_into("<IIII", data, at + 8, ms, ls, ms, ls)  # file version, product version
    return bytes(data)


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        image = f.read()
    with open(sys.argv[2], "wb") as f:
        f.write(set_version(image, tuple(int(n) for n in sys.argv[3].split("."))))
