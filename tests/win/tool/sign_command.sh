#!/usr/bin/env bash
# setup-package.exe's --sign-command under Wine: the signer gets the exact
# path of the finished file, whatever the output's name holds ($(id), !, ^,
# &, parentheses, blanks), with %1 bare or in quotes; an output path with
# "%" (%USERNAME%) is refused before anything is built, since cmd could
# read it as a variable.
#
#   sign_command.sh WINE-RUN-SCRIPT setup-package.exe
source "$(dirname "$0")/tool_test.sh"
mkdir -p "$work/out"
printf 'uninstaller' >"$work/src/UnInstall.exe"

name='Setup-$(id) !x! ^& (a;b,c=d).exe'
bash "$run" "$exe" build --stub "$(win "$work/Install.exe")" --from "$(win "$work/src")" \
  --out "$(win "$work/out/$name")" --version 1.0.0.1 \
  --sign-command "copy %1 $(win "$work/bare") && copy \"%1\" $(win "$work/quoted") && dir /b %1 > $(win "$work/seen.txt")" \
  >"$work/build.txt" 2>&1 || fail "the build exited $?"
[ -f "$work/out/$name" ] || fail "no setup file under its name"
tr -d '\r' <"$work/seen.txt" | grep -qxE "$(printf '%s' "$name" | sed 's/[]$^&()!.*[]/\\&/g')\.partial-[0-9]+" \
  || fail "the signer did not get the temporary file's exact name"
cmp -s "$work/bare" "$work/out/$name" || fail "%1 did not name the finished file"
cmp -s "$work/quoted" "$work/out/$name" || fail "\"%1\" did not name the finished file"
[ "$(ls "$work/out")" = "$name" ] || fail "more than the setup file is left: $(ls "$work/out")"

bash "$run" "$exe" build --stub "$(win "$work/Install.exe")" --from "$(win "$work/src")" \
  --out "$(win "$work/out/Setup-%USERNAME%.exe")" --version 1.0.0.1 --sign-command "copy %1 $(win "$work/signed")" \
  >"$work/percent.txt" 2>&1
rc=$?
[ "$rc" = 1 ] || fail "an output name with % exited $rc"
grep -qF 'may not hold "%"' "$work/percent.txt" || fail "the refusal does not say why"
[ ! -e "$work/signed" ] || fail "the signer ran for a name it cannot get exactly"
[ "$(ls "$work/out")" = "$name" ] || fail "the refused build left files: $(ls "$work/out")"
echo "sign command ok"
