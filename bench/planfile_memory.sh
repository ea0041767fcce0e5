#!/usr/bin/env bash
# Peak memory and time of the plan-file front end on the costliest inputs of
# up to 1 MiB, in text and JSON, with and without --contingency:
#   one plan of `level a 9999 9999` / `deco` repeated to 1 MiB,
#   the same pair ended by `table` each time (one plan each),
#   as that, to 9989 ft for 9994 min, the deepest and longest whose default
#   contingencies stay within 9999 ft and min,
#   4,000 `gas` lines before 4,000 short plans.
# Usage: bench/planfile_memory.sh PROGRAM [KIB [INPUT...]]
#   KIB: the size of the files, 1024 by default; INPUT: oneplan, plans,
#   plans9989 or gases, all by default. The tables go to a pipe that counts
#   them (up to tens of GB in JSON); the program's own temporary file takes as
#   much in $TMPDIR.
# Each run is bounded by `ulimit -v` (TESKPLAN_BENCH_LIMIT_KB, 8 GiB by default),
# so that a run that would take more fails instead of swapping. Peak RSS is the
# kernel's VmHWM as GNU time reports it.
set -euo pipefail
program=${1:?usage: $0 PROGRAM [KIB]}
kib=${2:-1024}
shift $(($# > 1 ? 2 : 1))
inputs=${*:-oneplan plans plans9989 gases}
limit=${TESKPLAN_BENCH_LIMIT_KB:-8388608}
bytes=$((kib * 1024))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

repeat() {  # TEXT FILE: TEXT repeated to at most $bytes bytes
    local text=$1 out=$2
    local count=$((bytes / ${#text}))
    awk -v n="$count" -v t="$text" 'BEGIN { ORS = ""; for (i = 0; i < n; i++) print t }' > "$out"
}
repeat $'level a 9999 9999\ndeco\n' "$work/oneplan"
repeat $'level a 9999 9999\ndeco\ntable\n' "$work/plans"
repeat $'level a 9989 9994\ndeco\ntable\n' "$work/plans9989"
{
    for i in $(seq 4000); do echo "gas b $((21 + i % 30)) 0"; done
    for i in $(seq 4000); do printf 'level a 100 20\ndeco b\ntable\n'; done
} > "$work/gases"

printf '%-10s %-6s %-14s %10s %10s %8s %14s\n' input format contingency "peak KiB" seconds status "stdout bytes"
for input in $inputs; do
    for format in text json; do
        for contingency in "" --contingency; do
            status=0
            ( set -o pipefail; ulimit -v "$limit"; /usr/bin/time -f '%M %e' -o "$work/time" \
                "$program" --plan "$work/$input" --format "$format" $contingency 2> /dev/null | wc -c > "$work/bytes" ) ||
                status=$?
            read -r peak seconds < <(tail -n 1 "$work/time")
            printf '%-10s %-6s %-14s %10s %10s %8s %14s\n' "$input" "$format" "${contingency:-none}" "$peak" "$seconds" \
                "$status" "$(cat "$work/bytes")"
        done
    done
done
