#!/usr/bin/env bash
# The Windows builder makes an update setup of the same bytes as the Linux
# builder (the suffix sorting and matching are our own code, the same on
# both), and its `extract --base` gives the new release's files.
#
#   update_same_bytes.sh WINE-RUN-SCRIPT setup-package.exe LINUX-SETUP-PACKAGE
set -u
run=$1
exe=$2
native=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TZ=UTC LC_ALL=C.UTF-8
win() { local p=${1//\//\\}; echo "Z:$p"; }

python3 "$(dirname "$0")/../../native/builder/write-setup-stub.py" "$work/Install.exe"
python3 - "$work" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(7)
program = bytearray()
while len(program) < 600000:
    program += b"\x48\x8b\x05" + rng.randrange(0x401000, 0x501000).to_bytes(4, "little") + b"\xe8\x10\x20\x00\x00\x90"
new = bytearray(program)
for at in range(11, len(new), 4093):
    new[at] = (new[at] + 4) % 256
new[300000:300000] = b"inserted code" * 50
files = {"a": {"VazErevor.exe": program, "same.txt": b"same", "gone.txt": b"gone"},
         "b": {"VazErevor.exe": new, "same.txt": b"same", "sub/new.txt": b"new"}}
for release, content in files.items():
    for name, data in content.items():
        path = os.path.join(root, release, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        os.utime(path, (1353401716, 1353401716))
PY
"$native" build --stub "$work/Install.exe" --from "$work/a" --out "$work/A.exe" --version 1.0.0.1 --quiet >/dev/null 2>&1 || fail "base build exited $?"
"$native" build --stub "$work/Install.exe" --from "$work/b" --base "$work/A.exe" --out "$work/U-linux.exe" --version 1.0.0.2 --quiet \
  >/dev/null 2>&1 || fail "Linux update build exited $?"
bash "$run" "$exe" build --stub "$(win "$work/Install.exe")" --from "$(win "$work/b")" --base "$(win "$work/A.exe")" \
  --out "$(win "$work/U-windows.exe")" --version 1.0.0.2 --quiet >/dev/null 2>&1 || fail "Windows update build exited $?"
cmp -s "$work/U-linux.exe" "$work/U-windows.exe" || fail "the two builders' update setups differ"
bash "$run" "$exe" extract "$(win "$work/U-windows.exe")" "$(win "$work/applied")" --base "$(win "$work/A.exe")" \
  >/dev/null 2>&1 || fail "extract --base exited $?"
diff -r "$work/b" "$work/applied" >/dev/null || fail "the applied update is not the new release"
echo "update same bytes ok"
