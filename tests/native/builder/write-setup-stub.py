#!/usr/bin/env python3
"""Writes what the builder's stub check takes for the bare setup program: an
x86-64 GUI program (headers and one resource section holding the version text
"VEvored Setup" in UTF-16). It never runs; tests use it as --stub."""
import struct
import sys

image = bytearray(b"\x90" * 0x400)
image[0:2] = b"MZ"
struct.pack_into("<I", image, 0x3C, 0x40)
image[0x40:0x44] = b"PE\0\0"
struct.pack_into("<HHIIIHH", image, 0x44, 0x8664, 1, 0, 0, 0, 240, 0x0022)
struct.pack_into("<H", image, 0x58, 0x20B)          # PE32+
struct.pack_into("<H", image, 0x58 + 68, 2)         # GUI
image[0x58 + 112:0x58 + 240] = bytes(128)           # no data directories
section = 0x58 + 240
image[section:section + 40] = bytes(40)
image[section:section + 6] = b".rsrc\0"
struct.pack_into("<II", image, section + 16, 0x200, 0x200)
text = "VEvored Setup".encode("utf-16-le")
image[0x210:0x210 + len(text)] = text
with open(sys.argv[1], "wb") as out:
    out.write(image)
