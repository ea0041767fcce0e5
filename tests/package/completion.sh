#!/usr/bin/env bash
# The bash completion as installed under PREFIX (make install, or the
# package's tree): bash-completion finds it by the program's name, and it
# completes the options, --format's values and file names after --plan.
# Usage: completion.sh PREFIX   (PREFIX/bin/teskplan and its completion)
set -uo pipefail
prefix=$(cd "${1:?usage: completion.sh PREFIX}" && pwd) || exit 1
helpers=/usr/share/bash-completion/bash_completion
[ -f "$helpers" ] || { echo "SKIP: bash-completion is not installed"; exit 77; }
program=$prefix/bin/teskplan

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Only the installed tree may provide the completion.
export XDG_DATA_DIRS=$prefix/share BASH_COMPLETION_USER_DIR=/nonexistent
# shellcheck disable=SC1090
. "$helpers"
__load_completion teskplan || fail "bash-completion finds no completion under $prefix/share"
registered=$(complete -p teskplan 2>/dev/null)
[[ $registered =~ -F\ ([^ ]+) ]] || { fail "no completion function for teskplan: '$registered'"; exit 1; }
function=${BASH_REMATCH[1]}
# bash-completion also looks beside itself; the function must be the prefix's.
installed=$prefix/share/bash-completion/completions/teskplan
origin=$(shopt -s extdebug && declare -F "$function")
[ "${origin#* * }" = "$installed" ] || fail "$function comes from '${origin#* * }', not $installed"

# What bash offers for LINE with the cursor at its end: the line is cut into
# words at blanks and around '=', as readline does with COMP_WORDBREAKS.
completions() {
    local line=$1 word blankwords
    read -ra blankwords <<<"$line"
    COMP_WORDS=()
    for word in "${blankwords[@]}"; do
        while [[ $word == *=* ]]; do
            [ -n "${word%%=*}" ] && COMP_WORDS+=("${word%%=*}")
            COMP_WORDS+=("=")
            word=${word#*=}
        done
        [ -n "$word" ] && COMP_WORDS+=("$word")
    done
    [[ $line == *[\ =] ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    "$function" teskplan "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# Every option the program's own help names, in its own words.
options=$("$program" --help | grep -oE '^  --[a-z]+' | tr -d ' ' | sort | tr '\n' ' ' | sed 's/ $//')
[ -n "$options" ] || fail "$program --help names no option"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch dive.plan deep.plan
mkdir old

# line | offered
cases=(
    "teskplan --f|--format"
    "teskplan --p|--plan --print"
    "teskplan --contingency --l|--longer"
    "teskplan |$options"
    "teskplan --|$options"
    "teskplan --format |csv json text"
    "teskplan --format=j|json"
    "teskplan --plan x.plan --format t|text"
    "teskplan --plan |deep.plan dive.plan old"
    "teskplan --plan di|dive.plan"
    "teskplan --plan=o|old"
    "teskplan --format csv --plan de|deep.plan"
    "teskplan --deeper |"
    "teskplan --longer=|"
)
for entry in "${cases[@]}"; do
    line=${entry%%|*}
    want=${entry#*|}
    got=$(completions "$line")
    [ "$got" = "$want" ] || fail "'$line<Tab>' offers '$got', not '$want'"
done

[ "$failures" = 0 ] && echo "completion: ${#cases[@]} cases pass"
exit $((failures > 0))
