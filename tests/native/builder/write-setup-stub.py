#!/usr/bin/env python3
"""Writes what the builder takes for the bare setup program: an x86-64 GUI
program (headers and one resource section holding a version resource of
release 1.2.1121.0 whose FileDescription is "VEvored Setup"). It never runs;
tests use it as --stub."""
import struct
import sys


def node(key, kind, value=b"", children=()):
    out = bytearray(6) + key.encode("utf-16-le") + b"\0\0"
    out += bytes(-len(out) % 4) + value
    for child in children:
        out += bytes(-len(out) % 4) + child
    struct.pack_into("<HHH", out, 0, len(out), len(value) // 2 if kind == 1 else len(value), kind)
    return bytes(out)


def text(key, value):
    return node(key, 1, (value + "\0").encode("utf-16-le"))


fixed = struct.pack("<13I", 0xFEEF04BD, 0x10000, 0x00010002, 0x04610000, 0x00010002, 0x04610000,
                    0x3F, 0, 0x40004, 1, 0, 0, 0)
strings = [text("CompanyName", "Lorvane"), text("FileDescription", "VEvored Setup"),
           text("FileVersion", "1.2.1121.0"), text("ProductVersion", "1.2.1121.0")]
block = node("VS_VERSION_INFO", 0, fixed, [
    node("StringFileInfo", 1, b"", [node("080404b0", 1, b"", strings)]),
    node("VarFileInfo", 1, b"", [node("Translation", 0, struct.pack("<HH", 0x0804, 1200))])])

rva = 0x1000
tree = bytearray(0x58)
struct.pack_into("<HII", tree, 0x0E, 1, 16, 0x80000018)           # types: RT_VERSION
struct.pack_into("<HII", tree, 0x18 + 0x0E, 1, 1, 0x80000030)     # names: 1
struct.pack_into("<HII", tree, 0x30 + 0x0E, 1, 0x0804, 0x48)      # languages
struct.pack_into("<II", tree, 0x48, rva + 0x58, len(block))       # the data entry
rsrc = bytes(tree) + block
raw = (len(rsrc) + 0x100 + 0x1FF) & ~0x1FF

image = bytearray(b"\x90" * (0x200 + raw))
image[0:2] = b"MZ"
struct.pack_into("<I", image, 0x3C, 0x40)
image[0x40:0x44] = b"PE\0\0"
struct.pack_into("<HHIIIHH", image, 0x44, 0x8664, 1, 0, 0, 0, 240, 0x0022)
optional = 0x58
struct.pack_into("<H", image, optional, 0x20B)                    # PE32+
struct.pack_into("<II", image, optional + 32, 0x1000, 0x200)      # section and file alignment
struct.pack_into("<H", image, optional + 68, 2)                   # GUI
struct.pack_into("<I", image, optional + 108, 16)                 # data directories
image[optional + 112:optional + 240] = bytes(128)
struct.pack_into("<II", image, optional + 112 + 16, rva, len(rsrc))
section = optional + 240
image[section:section + 40] = bytes(40)
image[section:section + 6] = b".rsrc\0"
struct.pack_into("<IIII", image, section + 8, len(rsrc) + 0x100, rva, raw, 0x200)
image[0x200:0x200 + raw] = rsrc + bytes(raw - len(rsrc))
with open(sys.argv[1], "wb") as out:
    out.write(image)
