#!/usr/bin/env bash
# Peak memory and time of the plan-file front end on the costliest inputs of
# up to 1 MiB, in every format, with and without --contingency:
#   one plan of `level a 9999 9999` / `deco` repeated to 1 MiB,
#   the same pair ended by `table` each time (one plan each),
#   as that, to 9989 ft for 9994 min, the deepest and longest whose default
#   contingencies stay within 9999 ft and min,
#   4,000 `gas` lines before 4,000 short plans,
#   `deco` alone repeated to 1 MiB, the most directives a file holds, and
#   `reserve none` likewise, the most gas plan directives,
#   a table book of 720 plans: trimix 18/45 from 60 to 350 ft every 10 ft for
#   5 to 120 min every 5 min, each with Nitrox 50 and oxygen (21 KB whatever
#   KIB is).
# Usage: bench/planfile_memory.sh PROGRAM [KIB [INPUT...]]
#   KIB: the size of the files, 1024 by default; INPUT: oneplan, plans,
#   plans9989, gases, decos, reserves or book, all by default. TESKPLAN_BENCH_FORMATS: the
#   formats, all eight by default; "print" is the slate sent to the printer
#   (TESKPLAN_PRINTER, a file in the work folder). The tables go to a pipe that
#   counts them (up to tens of GB); the program's own temporary files take as
#   much in $TMPDIR.
# Each run is bounded by `ulimit -v` (TESKPLAN_BENCH_LIMIT_KB, 8 GiB by default),
# so that a run that would take more fails instead of swapping, and by
# TESKPLAN_BENCH_SECONDS (900 by default), after which it is stopped (status
# 124). Peak RSS is the kernel's VmHWM as GNU time reports it.
set -euo pipefail
program=${1:?usage: $0 PROGRAM [KIB]}
kib=${2:-1024}
shift $(($# > 1 ? 2 : 1))
inputs=${*:-oneplan plans plans9989 gases decos reserves book}
formats=${TESKPLAN_BENCH_FORMATS:-text csv json svg html slate uddf ssrf print}
limit=${TESKPLAN_BENCH_LIMIT_KB:-8388608}
seconds=${TESKPLAN_BENCH_SECONDS:-900}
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
repeat $'deco\n' "$work/decos"
repeat $'reserve none\n' "$work/reserves"
{
    for i in $(seq 4000); do echo "gas b $((21 + i % 30)) 0"; done
    for i in $(seq 4000); do printf 'level a 100 20\ndeco b\ntable\n'; done
} > "$work/gases"
{
    echo "gas h 18 45"
    for depth in $(seq 60 10 350); do
        for minutes in $(seq 5 5 120); do
            printf 'level h %d %d\ndeco f i\ntable\n' "$depth" "$minutes"
        done
    done
} > "$work/book"

printf '%-10s %-6s %-14s %10s %10s %8s %14s\n' input format contingency "peak KiB" seconds status "stdout bytes"
for input in $inputs; do
    for format in $formats; do
        if [ "$format" = print ]; then
            how=(--print --format slate)
        else
            how=(--format "$format")
        fi
        for contingency in "" --contingency; do
            status=0
            rm -f "$work/printer"
            ( set -o pipefail; ulimit -v "$limit"; export TESKPLAN_PRINTER=$work/printer
              /usr/bin/time -f '%M %e' -o "$work/time" timeout "$seconds" \
                "$program" --plan "$work/$input" "${how[@]}" $contingency 2> /dev/null | wc -c > "$work/bytes" ) ||
                status=$?
            if [ "$format" = print ]; then
                if [ -e "$work/printer" ]; then wc -c < "$work/printer"; else echo 0; fi > "$work/bytes"
            fi
            read -r peak took < <(tail -n 1 "$work/time")
            printf '%-10s %-6s %-14s %10s %10s %8s %14s\n' "$input" "$format" "${contingency:-none}" "$peak" "$took" \
                "$status" "$(cat "$work/bytes")"
        done
    done
done
