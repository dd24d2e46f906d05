#!/usr/bin/env python3
"""Makes the next release of a game-like payload, the same bytes on every run.

    python3 bench/make-next-release.py OLD NEW

OLD is a release folder (the bench payload with the product's programs); NEW
must not exist. NEW is a copy of OLD with about a tenth of its files changed,
as a weekly game update changes them: a third patched in a few bytes, a third
partly rewritten (assets: a run of new bytes in place; text: lines replaced
by a different number of lines, so that what follows moves), a third written
anew; six files removed and six added; VazErevor.exe's file and product
version raised by one in the third part (its VS_FIXEDFILEINFO), which makes
it the next release. Changed and added files get a later time stamp.
"""
import os
import random
import shutil
import sys

from pe_version import read_version, set_version

SEED = 20261218
STAMP = 1719835200  # 2024-07-01 12:00:00 UTC
WORDS = ("actor arena banner blade castle cloud dragon forest glow guild hero knight magic "
         "portal potion quest realm river rune shadow shield spell storm sword tower village").split()
TEXT = (".lua", ".ini", ".txt")


def text_lines(rng, count):
    return b"".join(b"  local %s_%d = %s(%d)\r\n" % (rng.choice(WORDS).encode(), rng.randrange(10000),
                                                    rng.choice(WORDS).encode(), rng.randrange(100000))
                    for _ in range(count))


def patch_few_bytes(rng, data, is_text):
    data = bytearray(data)
    for _ in range(rng.randint(1, 4)):
        at = rng.randrange(max(1, len(data) - 16))
        if is_text:  # a number or a word changed, the length kept
            piece = str(rng.randrange(10 ** 7)).encode()
        else:
            piece = rng.randbytes(rng.randint(1, 16))
        data[at:at + len(piece)] = piece
    return bytes(data)


def rewrite_part(rng, data, is_text):
    if is_text:
        lines = data.splitlines(keepends=True)
        start = rng.randrange(len(lines))
        end = min(len(lines), start + max(1, len(lines) * rng.randint(5, 30) // 100))
        return b"".join(lines[:start]) + text_lines(rng, rng.randint(1, 2 * (end - start))) + b"".join(lines[end:])
    length = len(data) * rng.randint(5, 30) // 100
    at = rng.randrange(len(data) - length + 1)
    return data[:at] + rng.randbytes(length) + data[at + length:]


def rewrite_whole(rng, data, is_text):
    size = max(1, len(data) * rng.randint(80, 120) // 100)
    if is_text:
        out = text_lines(rng, size // 30 + 1)
        return out[:size]
    return rng.randbytes(size)


def main():
    old, new = sys.argv[1], sys.argv[2]
    if os.path.exists(new):
        sys.exit(f"{new} exists")
    shutil.copytree(old, new, symlinks=True)
    rng = random.Random(SEED)
    names = sorted(os.path.relpath(os.path.join(d, f), new)
                   for d, _, files in os.walk(new) for f in files)
    assets = [n for n in names if os.path.dirname(n)]  # the programs at the top stay as they are
    chosen = rng.sample(assets, len(names) // 10 + 12)
    removed, changed = chosen[:6], chosen[6:]
    kinds = (patch_few_bytes, rewrite_part, rewrite_whole)
    counts = {k.__name__: 0 for k in kinds}
    for n, name in enumerate(changed):
        path = os.path.join(new, name)
        kind = kinds[n % 3]
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(kind(rng, data, name.endswith(TEXT)))
        os.utime(path, (STAMP, STAMP))
        counts[kind.__name__] += 1
    for name in removed:
        os.remove(os.path.join(new, name))
    added = ["Data/Textures/world/set07/tex%03d.dds" % (601 + i) for i in range(3)] + \
            ["Data/Sounds/voice/snd%03d.ogg" % (201 + i) for i in range(2)] + ["Scripts/mod11/event001.lua"]
    for name in added:
        path = os.path.join(new, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text_lines(rng, 900) if name.endswith(TEXT) else rng.randbytes(rng.randint(32, 256) * 1024))
        os.utime(path, (STAMP, STAMP))
    program = os.path.join(new, "VazErevor.exe")
    with open(program, "rb") as f:
        data = f.read()
    major, minor, build, revision = read_version(data)
    data = set_version(data, (major, minor, build + 1, revision))
    with open(program, "wb") as f:
        f.write(data)
    os.utime(program, (STAMP, STAMP))
    print(f"{len(names)} files: {counts['patch_few_bytes']} patched in a few bytes, {counts['rewrite_part']} "
          f"partly rewritten, {counts['rewrite_whole']} written anew, {len(removed)} removed, {len(added)} added, "
          "VazErevor.exe's version raised")


if __name__ == "__main__":
    main()
