#!/usr/bin/env bash
# Demo: builds everything, makes a setup program for a small sample product
# and installs it under Wine, then shows what the install did.
#
#   scripts/demo.sh            unattended install (package marker YXZQAZFS:2)
#   scripts/demo.sh wizard     the wizard: on your $DISPLAY to click through
#                              yourself, or, without a display, clicked through
#                              on a private Xvfb display with a screenshot of
#                              each page saved in build/demo/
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
head -c 40000000 /dev/urandom > "$demo/product/data/maps/world.map"
printf 'VEvored sample data\r\n' > "$demo/product/docs/readme.txt"

setup=$demo/Setup-9_1001.exe
case $mode in
  wizard) dist/setup-package build --stub dist/Install.exe --from "$demo/product" --out "$setup" --mode 1 ;;
  *) dist/setup-package build --stub dist/Install.exe --from "$demo/product" --out "$setup" --mode 2 --tag t01:9 ;;
esac
dist/setup-package list "$setup"

own_display=0
if [ -z "${DISPLAY:-}" ]; then
  own_display=1
  export DISPLAY=:$((150 + RANDOM % 50))
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  trap 'kill $! 2>/dev/null || true' EXIT
  sleep 1
fi

# Clicks through the wizard on the private display (the window is centred on
# the 1280 x 800 screen: its client area starts at 344, 204) and saves a
# screenshot of each page.
click_through() {
  local x0=344 y0=204
  shot() { import -window root -crop 591x391+$x0+$y0 "$demo/page-$1.png" 2>/dev/null; }
  click() { xdotool mousemove $((x0 + $1 - 10)) $((y0 + $2)) sleep 0.2 mousemove $((x0 + $1)) $((y0 + $2)) \
            sleep 0.2 click 1; }
  xdotool search --sync --onlyvisible --name VEvored >/dev/null; sleep 1.5; shot 1-welcome
  click 476 178; sleep 1; shot 2-options      # custom
  click 294 332; sleep 0.4; shot 3-progress   # install
  sleep 8; shot 4-finish
  click 294 332                               # start the program, which ends the wizard
}

# The Wine template prefix is kept between demos (it takes a while to make).
export VX_WINE_ROOT=$PWD/build/demo-wine VX_KEEP_PREFIX=1
rm -rf "$VX_WINE_ROOT/runs"
echo "Running the setup program under Wine ..."
set +e
if [ "$mode" = wizard ] && [ "$own_display" = 1 ]; then
  click_through &
fi
cmake/wine-run.sh "$setup"
rc=$?
set -e
prefix=$(ls -d "$VX_WINE_ROOT"/runs/prefix.* | head -n 1)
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

if [ "$rc" = 0 ] && [ -f "$program_files/UnInstall.exe" ]; then
  echo "== Uninstall, as the uninstall entry's QuietUninstallString does it (/S):"
  set +e
  WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    /usr/lib/wine/wine64 'C:\Program Files\ZORozizir\UnInstall.exe' /S
  echo "  uninstaller exit code: $?"
  set -e
  echo "  left in C:\\Program Files\\ZORozizir: $( (cd "$program_files" 2>/dev/null && find . -type f | sort | tr '\n' ' ') || echo nothing, the folder is gone)"
fi
ls "$demo"/page-*.png 2>/dev/null | sed 's/^/Screenshot: /' || true
echo "The Wine prefix of this demo stays in $prefix"
