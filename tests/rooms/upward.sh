#!/usr/bin/env bash
# A room sees only itself and the rooms below it: on the room's include path
# a header of the room itself compiles, and a header of a room above is not
# found at all.
# Usage: upward.sh COMPILER OWN ABOVE INCLUDEPATH
#   OWN          a header of the room ("planning/run.h"), which must compile
#   ABOVE        a header of a room above ("writers/csv.h"), which must not be found
#   INCLUDEPATH  the room's include folders, separated by ":"
set -uo pipefail
compiler=${1:?usage: upward.sh COMPILER OWN ABOVE INCLUDEPATH}
own=${2:?}
above=${3:?}
IFS=: read -r -a folders <<<"${4:?}"
flags=()
for folder in "${folders[@]}"; do
    flags+=("-I$folder")
done

# The source in a folder of its own, where no room is beside it: a quoted
# include is looked for beside the source first.
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
compile() {
    printf '#include "%s"\n' "$1" >"$scratch/check.cpp"
    (cd "$scratch" && "$compiler" -std=c++20 -fsyntax-only "${flags[@]}" check.cpp 2>&1)
}

if ! out=$(compile "$own"); then
    echo "FAIL: $own does not compile on its own room's include path:"
    echo "$out"
    exit 1
fi
if out=$(compile "$above"); then
    echo "FAIL: $above compiles on the include path of a room below it"
    exit 1
fi
if ! grep -q "$above: No such file or directory" <<<"$out"; then
    echo "FAIL: $above failed for another reason than not being found:"
    echo "$out"
    exit 1
fi
echo "$above is out of reach, as it should be"
