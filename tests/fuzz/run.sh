#!/usr/bin/env bash
# Builds the fuzz harnesses, replays the kept regression inputs, then fuzzes
# each harness for the given seconds (default 20) on a fresh copy of the
# seeds (fuzz_png also on the wizard's small pictures), one after the other.
# Exits non-zero on any crash or broken invariant.
# Prints per harness: executions, final coverage (cov, ft), corpus and findings.
# Working folders: $FUZZ_WORK/<harness>/{corpus,findings} (default
# build/fuzz/work), each with its own copy of the harness, so a long run and
# a smoke run can share the build. FUZZ_HARNESSES picks harnesses.
set -uo pipefail
seconds=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$root/build/fuzz
harnesses=(${FUZZ_HARNESSES:-fuzz_trailer fuzz_manifest fuzz_package fuzz_png})

cxx=${CXX_FUZZ:-clang++}
command -v "$cxx" >/dev/null || { echo "FAIL: $cxx not found: the fuzz harnesses need clang (run scripts/deps.sh)" >&2; exit 1; }

"$here/build.sh" || { echo "FAIL: fuzz harnesses do not build" >&2; exit 1; }

status=0
for h in "${harnesses[@]}"; do
    work=${FUZZ_WORK:-$out/work}/$h
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/findings"
    cp "$out/$h" "$work/$h"

    # Regressions first: every input once, no fuzzing.
    regressions=("$here/regressions/$h"/*)
    if [[ -e ${regressions[0]} ]]; then
        if ! "$work/$h" -runs=1 "${regressions[@]}" > "$work/regressions.log" 2>&1; then
            echo "FAIL: $h: a kept regression input crashes again (see ${work#"$root"/}/regressions.log)" >&2
            status=1
            continue
        fi
        echo "$h: ${#regressions[@]} regression inputs pass"
    fi

    cp "$here/corpus/$h"/* "$work/corpus/"
    dict=$here/package.dict
    if [[ $h == fuzz_png ]]; then
        # The wizard's own pictures too, those that fit within -max_len.
        find "$root/resources/art" -name '*.png' -size -4097c -exec cp {} "$work/corpus/" \;
        dict=$here/png.dict
    fi
    "$work/$h" "$work/corpus" -dict="$dict" -max_total_time="$seconds" -max_len=4096 \
        -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 \
        -artifact_prefix="$work/findings/" > "$work/fuzz.log" 2>&1
    rc=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/fuzz.log")
    last=$(grep -E '^#[0-9]+' "$work/fuzz.log" | tail -1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$last")
    corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<< "$last")
    findings=$(find "$work/findings" -type f | wc -l)
    echo "$h: ${seconds}s, executions ${execs:-?} (${rate:-?}/s), cov ${cov:-?}, ft ${ft:-?}, corpus ${corp:-?}, findings $findings"
    if [[ $rc -ne 0 || $findings -ne 0 ]]; then
        echo "FAIL: $h exited $rc; log ${work#"$root"/}/fuzz.log, findings in ${work#"$root"/}/findings/" >&2
        grep -m3 -E 'ERROR:|runtime error|invariant broken' "$work/fuzz.log" >&2
        status=1
    fi
done
exit $status
