#!/usr/bin/env bash
# Demo: builds everything, makes a setup program for a small sample product
# and installs it under Wine, then shows what the install did.
#
#   scripts/demo.sh            unattended install (package marker YXZQAZFS:2)
#   scripts/demo.sh wizard     the wizard window (on $DISPLAY, or on a private
#                              Xvfb display with screenshots in build/demo/)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-unattended}
bash scripts/build.sh >/dev/null
echo "Built dist/ (setup program, package builder, stand-in product)."

demo=$PWD/build/demo
rm -rf "$demo"
mkdir -p "$demo/product/data/maps" "$demo/product/docs"
cp dist/product/*.exe "$demo/product/"
printf '[zqwebuserInfo]\r\nareaID=0\r\n[client]\r\nlanguage=zh-CN\r\n' > "$demo/product/config.ini"
head -c 300000 /dev/urandom > "$demo/product/data/maps/world.map"
printf 'VEvored sample data\r\n' > "$demo/product/docs/readme.txt"

setup=$demo/Setup-9_1001.exe
case $mode in
  wizard) dist/setup-package build --stub dist/Install.exe --from "$demo/product" --out "$setup" --mode 1 ;;
  *) dist/setup-package build --stub dist/Install.exe --from "$demo/product" --out "$setup" --mode 2 --tag t01:9 ;;
esac
dist/setup-package list "$setup"

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((150 + RANDOM % 50))
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  trap 'kill $! 2>/dev/null || true' EXIT
  sleep 1
fi

export VX_WINE_ROOT=$demo/wine VX_KEEP_PREFIX=1
echo "Running the setup program under Wine ..."
set +e
if [ "$mode" = wizard ]; then
  ( sleep 8; import -window root "$demo/wizard.png" 2>/dev/null ) &
fi
cmake/wine-run.sh "$setup"
rc=$?
set -e
prefix=$(ls -d "$demo"/wine/runs/prefix.* | head -n 1)
program_files="$prefix/drive_c/Program Files/ZORozizir"

echo
echo "Setup program exit code: $rc"
echo "== Installed files (C:\\Program Files\\ZORozizir):"
(cd "$program_files" 2>/dev/null && find . -type f | sort | sed 's|^\./|  |') || echo "  (none)"
echo "== config.ini:"; sed 's/^/  /' "$program_files/config.ini" 2>/dev/null || true
echo "== Links:"; (cd "$prefix/drive_c/users" && find . -name '*.lnk' | sed 's|^\./|  |')
echo "== Registry (32-bit view):"
awk '/^\[/ { show = /Wow6432Node\\\\(ZORozizir|Microsoft\\\\Windows\\\\CurrentVersion\\\\(Uninstall\\\\ZORozizir|Run))\]/ }
     show && /^(\[|")/ { print "  " $0 }' "$prefix/system.reg"
echo "== Programs started by the setup program:"
sed 's/^/  /' "$prefix/drive_c/ProgramData/VEvoredStandIns/launches.log" 2>/dev/null || echo "  (none)"
[ -f "$demo/wizard.png" ] && echo "Screenshot: $demo/wizard.png"
echo "The Wine prefix of this demo stays in $prefix"
