#!/usr/bin/env bash
# The hardening of a built program, read from its ELF headers: a
# position-independent executable, relocations resolved at start (BIND_NOW)
# in a read-only segment (RELRO), stack protectors and fortified calls.
# Usage: hardening.sh PROGRAM
set -uo pipefail
program=${1:?usage: hardening.sh PROGRAM}
command -v readelf >/dev/null || { echo "SKIP: readelf (binutils) is not installed"; exit 77; }
[ -f "$program" ] || { echo "FAIL: no program $program"; exit 1; }

failures=0
fail() { echo "FAIL: $program: $*"; failures=$((failures + 1)); }

header=$(readelf -hW "$program") || exit 1
dynamic=$(readelf -dW "$program") || exit 1
segments=$(readelf -lW "$program") || exit 1
# The C library's functions it calls: imported by a dynamic program, linked in
# (and named in the symbol table) by a static one.
if grep -Eq '^ *INTERP ' <<<"$segments"; then
    calls=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
else
    calls=$(readelf -sW "$program" | awk '$4 == "FUNC" { print $8 }')
    [ -n "$calls" ] || fail "a stripped static program names no function; check it before stripping"
fi

grep -Eq '^ *Type: +DYN ' <<<"$header" || fail "not a position-independent executable: $(grep Type: <<<"$header")"
grep -Eq '\(FLAGS_1\) +Flags:.* PIE' <<<"$dynamic" || fail "no PIE flag in the dynamic section"
grep -Eq '\(FLAGS\) +.*BIND_NOW' <<<"$dynamic" || fail "no BIND_NOW: symbols are bound lazily"
grep -Eq '\(FLAGS_1\) +Flags:.* NOW' <<<"$dynamic" || fail "no NOW flag in the dynamic section"
grep -Eq '^ *GNU_RELRO ' <<<"$segments" || fail "no GNU_RELRO segment"
grep -qx '__stack_chk_fail' <<<"$calls" || fail "no stack protector (__stack_chk_fail is never called)"
fortified=$(grep -E '^__[a-z]+_chk$' <<<"$calls" | grep -vx '__stack_chk_fail' | sort | paste -sd ' ')
[ -n "$fortified" ] || fail "no fortified call (no __*_chk function)"

[ "$failures" = 0 ] && echo "hardening: PIE, BIND_NOW, RELRO, stack protector, fortified: $fortified"
exit $((failures > 0))
