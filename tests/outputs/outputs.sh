#!/usr/bin/env bash
# The outputs of the plan-file front end, one line each: the SHA-256 of what
# standard output (or, for --print, the printer's file) got, its exit status
# and how it was made, for every plan file of tests/dives/ and fuzz/planseeds/
# and a table book of 15 plans, in every format, with and without
# --contingency, and the slate and text printed; with --whole-book also a
# table book of 720 plans (gigabytes of output, a minute).
# Usage: tests/outputs/outputs.sh [--whole-book] PROGRAM          the lines
#        tests/outputs/outputs.sh [--whole-book] PROGRAM FILE     the lines
#            against FILE's (those of the whole book only with --whole-book),
#            the ones that differ shown
set -euo pipefail
whole=false
if [ "${1:-}" = --whole-book ]; then
    whole=true
    shift
fi
program=${1:?usage: $0 [--whole-book] PROGRAM [FILE]}
accepted=${2:-}
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"

# A dive's plan file: the lines of its "== plan" section, with CR LF line
# ends when its header says so.
for dive in "$source"/tests/dives/*.dive; do
    awk '/^line ends: crlf$/ { crlf = 1 }
         /^== / { inplan = ($0 == "== plan"); next }
         inplan { printf "%s%s", $0, (crlf ? "\r\n" : "\n") }' "$dive" > "$work/in/dive-$(basename "$dive" .dive)"
done
for seed in "$source"/fuzz/planseeds/*; do
    cp "$seed" "$work/in/seed-$(basename "$seed")"
done
book() {  # DEPTHSTEP MINUTESTEP: a plan per depth from 60 to 350 ft and time from 5 to 120 min
    echo "gas h 18 45"
    for depth in $(seq 60 "$1" 350); do
        for minutes in $(seq 5 "$2" 120); do
            printf 'level h %d %d\ndeco f i\ntable\n' "$depth" "$minutes"
        done
    done
}
book 70 40 > "$work/in/smallbook"
if $whole; then
    book 10 5 > "$work/in/book"
fi

run() {  # INPUT HOW...: one line for the program run on INPUT with HOW
    local input=$1 status=0
    shift
    "$program" --plan "$work/in/$input" "$@" > "$work/out" 2> /dev/null || status=$?
    printf '%s %s %s %s\n' "$(sha256sum < "$work/out" | cut -d' ' -f1)" "$status" "$input" "$*"
}

{
    for input in $(ls "$work/in"); do
        for format in text csv json svg html slate uddf ssrf; do
            run "$input" --format "$format"
            run "$input" --format "$format" --contingency
        done
        for format in text slate; do
            for contingency in "" --contingency; do
                status=0
                TESKPLAN_PRINTER=$work/printer "$program" --plan "$work/in/$input" --print --format "$format" \
                    $contingency > /dev/null 2>&1 || status=$?
                [ -e "$work/printer" ] || echo "no printer's file" > "$work/printer"
                printf '%s %s %s %s\n' "$(sha256sum < "$work/printer" | cut -d' ' -f1)" "$status" "$input" \
                    "--print --format $format${contingency:+ $contingency}"
                rm -f "$work/printer"
            done
        done
    done
} > "$work/lines"

if [ -z "$accepted" ]; then
    cat "$work/lines"
elif ! diff <(if $whole; then cat "$accepted"; else grep -v '^[^ ]* [^ ]* book ' "$accepted"; fi) "$work/lines"; then
    echo "outputs differ from $accepted (< accepted, > now)" >&2
    exit 1
fi
