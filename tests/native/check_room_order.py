#!/usr/bin/env python3
"""Fails when a source file includes from a room above its own or beside it.

The rooms and their levels are the table of docs/architecture.md; the
includes are read from the sources themselves, so neither can go stale:
    python3 tests/native/check_room_order.py [REPO]
"""
import os
import re
import sys

ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`([\w./-]+)/`\s*\|")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE = (".h", ".hpp", ".c", ".cc", ".cpp")
# Folders whose files may include any room, or that hold no code of a room.
OUTSIDE = ("tests/", "build/", "dist/", ".git/", "resources/", "cmake/", "scripts/", "bench/", "docs/")


def rooms_of(table_file):
    rooms = {}
    with open(table_file, encoding="utf-8") as table:
        for line in table:
            match = ROW.match(line)
            if match:
                rooms[match.group(2)] = int(match.group(1))
    return rooms


def room_of(path, rooms):
    """The deepest room the path lies in, or None."""
    best = None
    for room in rooms:
        if path.startswith(room + "/") and (best is None or len(room) > len(best)):
            best = room
    return best


def main():
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    rooms = rooms_of(os.path.join(repo, "docs", "architecture.md"))
    if not rooms:
        print("docs/architecture.md has no table of rooms")
        return 1
    faults = []
    for folder, subfolders, files in os.walk(repo):
        relative_folder = os.path.relpath(folder, repo).replace(os.sep, "/")
        relative_folder = "" if relative_folder == "." else relative_folder + "/"
        if relative_folder.startswith(OUTSIDE):
            subfolders[:] = []
            continue
        for name in sorted(files):
            if not name.endswith(SOURCE):
                continue
            path = relative_folder + name
            room = room_of(path, rooms)
            if room is None:
                faults.append(f"{path}: its folder is in no room of docs/architecture.md")
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as source:
                text = source.read()
            for included in INCLUDE.findall(text):
                target = included if "/" in included else relative_folder + included
                other = room_of(target, rooms)
                if other is None or other == room:
                    continue
                if rooms[other] >= rooms[room]:
                    where = "beside" if rooms[other] == rooms[room] else "above"
                    faults.append(f'{path}: includes "{included}", from {other}/ (level {rooms[other]}), '
                                  f"{where} its own room {room}/ (level {rooms[room]})")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) against the order of the rooms" if faults else "rooms in order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
