# The start of every setup-package.exe test under Wine, sourced with
# WINE-RUN-SCRIPT and setup-package.exe as $1 and $2: $run and $exe, a
# scratch folder $work (gone on exit) holding a bare stub Install.exe and a
# payload folder src/ with VazErevor.exe, fail (shows $work/*.txt) and win
# (a Linux path as Wine's Z: path).
set -u
run=$1
exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; for f in "$work"/*.txt; do echo "--- $f" >&2; cat "$f" >&2; done; exit 1; }
# Wine takes the command line in the locale's character set.
export LC_ALL=C.UTF-8
win() { local p=${1//\//\\}; echo "Z:$p"; }

mkdir -p "$work/src"
python3 "$(dirname "${BASH_SOURCE[0]}")/../../native/builder/write-setup-stub.py" "$work/Install.exe"
printf 'hello' >"$work/src/VazErevor.exe"
