#!/usr/bin/env bash
# The setup program imports, the ordinary way, only DLLs that Windows always
# takes from the system folder (KnownDLLs); every other DLL it names (delay-
# loaded, or loaded by name) is one of a known set of system DLLs, loaded
# after the entry point has restricted the DLL search to the system folder.
# (oleacc answers screen readers.)
# Usage: check-imports.sh <Install.exe>
set -euo pipefail
exe=$1
allowed_imports='^(kernel32|msvcrt)\.dll$'
allowed_named='^(kernel32|msvcrt|user32|gdi32|shell32|ole32|oleaut32|advapi32|comdlg32|comctl32|uxtheme|msimg32|windowscodecs|oleacc|version)\.dll$'

dump=$(x86_64-w64-mingw32-objdump -p "$exe")
imports=$(awk '/^The Import Tables/ {on=1} /^The Delay Import Tables|^There is no delay|^The Export Tables|^The Function Table/ {on=0} on && /DLL Name:/ {print tolower($3)}' <<<"$dump")
# Delay-load descriptors and LoadLibrary calls name their DLLs as texts.
named=$( { strings -a "$exe"; strings -a -el "$exe"; } | grep -i -E '^[a-z0-9_]+\.dll$' | tr 'A-Z' 'a-z' | sort -u)

status=0
for dll in $imports; do
  grep -Eq "$allowed_imports" <<<"$dll" || { echo "not allowed as an ordinary import: $dll"; status=1; }
done
for dll in $named; do
  grep -Eq "$allowed_named" <<<"$dll" || { echo "not allowed to be loaded: $dll"; status=1; }
done
echo "imports: $(echo $imports)"
echo "named DLLs: $(echo $named)"
exit $status
