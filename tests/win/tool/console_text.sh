#!/usr/bin/env bash
# setup-package.exe under Wine: with its output redirected to files, Chinese
# in paths and tags comes out as UTF-8; on a console (Wine makes one for a
# terminal, here the pseudo-terminal of `script`) it is written as wide text,
# which Wine shows in the terminal's UTF-8, and the progress line is drawn. An
# --out folder that does not exist is named as such.
#
#   console_text.sh WINE-RUN-SCRIPT setup-package.exe
source "$(dirname "$0")/tool_test.sh"
mkdir -p "$work/输出"

bash "$run" "$exe" build --stub "$(win "$work/Install.exe")" --from "$(win "$work/src")" \
  --out "$(win "$work/输出/Setup-3_77.exe")" --tag 't03:游戏' --version 1.0.1000.0 >"$work/build.txt" 2>"$work/build-err.txt" \
  || fail "build exited $?"
grep -qF "wrote $(win "$work/输出/Setup-3_77.exe"): release 1.0.1000.0, 1 file, 5 bytes" "$work/build.txt" \
  || fail "the build's summary does not name the output in UTF-8"
# (Its only line is the warning that the payload has no UnInstall.exe.)
! grep -q -e $'\r' -e '^build:' "$work/build-err.txt" || fail "a redirected build drew a progress line"

bash "$run" "$exe" list "$(win "$work/输出/Setup-3_77.exe")" >"$work/list.txt" 2>&1 || fail "list exited $?"
grep -qx 'tag: t03:游戏' "$work/list.txt" || fail "list does not show the tag in UTF-8"

bash "$run" "$exe" build --stub "$(win "$work/Install.exe")" --from "$(win "$work/src")" \
  --out "$(win "$work/缺少/Setup.exe")" >"$work/missing.txt" 2>"$work/missing-err.txt"
rc=$?
[ "$rc" = 1 ] || fail "a build into a missing folder exited $rc"
grep -qxF "setup-package: $(win "$work/缺少"): the folder for --out does not exist" "$work/missing-err.txt" \
  || fail "the missing folder is not named"
# On a console. Wine draws the console with escape sequences of its own, so
# only the texts are looked for.
script -q -e -c "$(printf '%q ' bash "$run" "$exe" build --stub "$(win "$work/Install.exe")" \
    --from "$(win "$work/src")" --out "$(win "$work/输出/Setup-3_77.exe")" --version 1.0.1000.0)" "$work/console.txt" \
  </dev/null >/dev/null || fail "build on a console exited $?"
# (The console is 80 columns wide: the summary's end wraps.)
grep -qaF "wrote $(win "$work/输出/Setup-3_77.exe"): release 1.0.1000.0, 1 file" "$work/console.txt" \
  || fail "the console does not show the output's name"
grep -qaF "build: 0.0/0.0 MiB 100 %, 1/1 files" "$work/console.txt" || fail "no progress line on the console"
echo "console text ok"
