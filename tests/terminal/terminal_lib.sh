# What the real-terminal test scripts share: a private tmux server, the
# program's runner, keys typed as a person types them, waits for what the
# screen shows, the checks made on every way out, and the loop over a table
# of cases. Sourced by a script run as
#
#   SCRIPT PROGRAM [CASE...]   runs the cases named, or all of them
#   SCRIPT --list              names its cases, one a line
#
# Adding a case: write a function `case_NAME` that returns 0 when it passes
# (or calls `fail "why"` and returns 1), and add a row "NAME | case_NAME
# [words]" to the script's `cases` table. CTest makes a test of each row,
# SCRIPT.NAME (without a leading "run_"), on the next build. A script of new
# cases here, ending in `run_cases "$@"` as these do, is found the same way.
#
# Each case runs on a tmux server of its own, with a work folder of its own,
# both removed when the case ends, fails or runs past `case_limit` seconds,
# and by a reaper of their own should the script itself be killed. A case
# never sleeps for a fixed time to let the program catch up: it waits for
# what the screen shows, or for the program to take a key that shows nothing
# (`press_alone`).
set -u

if [ "${1:-}" = --list ]; then
    run_cases() {
        local row
        for row in "${cases[@]}"; do echo "${row%%[ |]*}"; done
    }
    return 0
fi
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/teskplan [case...] | --list" >&2
    exit 2
fi
if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: the real-terminal tests are skipped" >&2
    exit 77
fi
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift

# Run from inside a tmux session, tmux would otherwise refuse to start another.
unset TMUX
# The server and work folder of the case running; a server of our own, never
# the user's: its own socket and no configuration.
work=""
socket=""
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    [ -n "${case_pid:-}" ] && kill -TERM "$case_pid" 2>/dev/null
    [ -n "$socket" ] || return 0
    tmx kill-server >/dev/null 2>&1
    # A program that failed to end when its terminal went away.
    local pid
    pid=$(program_pid) && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
    socket=""
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# A case's longest run; CTest's own timeout for a case is longer, so that a
# case that overruns is reported with its screen and cleaned up here.
case_limit=${TESKPLAN_CASE_LIMIT:-60}

# Long enough for a loaded machine; a passing case never waits for it.
patience=10
prompt='shell> '

# --- the terminal -------------------------------------------------------

# The screen as text, one line per row, trailing blanks dropped.
screen_text() { tmx capture-pane -p -t term; }
# The screen with its colours and attributes as escape sequences.
screen_attributes() { tmx capture-pane -p -e -t term; }
# All rows run together, each padded to the width, so that a text the
# terminal wrapped onto the next row is found whole.
screen_flat() {
    local width
    width=$(tmx display -p -t term '#{pane_width}')
    screen_text | while IFS= read -r row; do printf '%-*s' "$width" "$row"; done
}
# The cursor's row up to the cursor, trailing blanks dropped: where a
# prompt stands while the program waits for its answer.
before_cursor() {
    local x y row
    read -r x y <<<"$(tmx display -p -t term '#{cursor_x} #{cursor_y}')"
    row=$(tmx capture-pane -p -t term -S "$y" -E "$y")
    trim "${row:0:x}"
}

failure=""
fail() {
    failure="$1"
    return 1
}

trim() {
    local text="$1"
    echo "${text%"${text##*[! ]}"}"
}

# Waits until `test_command` succeeds, polling the screen.
await() {
    local what="$1"
    shift
    local deadline=$((SECONDS + patience))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "waited in vain for $what"
            return 1
        fi
        sleep 0.05
    done
}
shows() { screen_flat | grep -qF -- "$1"; }
# Runs of blanks count as one, so a prompt need not spell out where a tab
# stop falls.
squeeze() { tr -s ' ' <<<"$1"; }
cursor_row_ends() { [[ "$(squeeze "$(before_cursor)")" == *"$(squeeze "$(trim "$1")")" ]]; }
# Waits for a text anywhere on the screen.
wait_for() { await "\"$1\"" shows "$1"; }
# Waits for a prompt: the text just before the cursor.
wait_prompt() { await "the prompt \"$1\"" cursor_row_ends "$1"; }

# Key names as tmux knows them (Enter, F1, Left, C-c ...), one by one.
press() {
    local key
    for key in "$@"; do tmx send-keys -t term "$key"; done
}
# Text typed character by character. A lone ";" would end the tmux command.
type_text() {
    local i char
    for ((i = 0; i < ${#1}; i++)); do
        char="${1:i:1}"
        [ "$char" = ";" ] && char='\;'
        tmx send-keys -t term -l "$char"
    done
}
# The program's bytes read so far and the times it has gone to sleep.
reads_and_sleeps() {
    local rchar switches
    rchar=$(awk '$1 == "rchar:" { print $2 }' "/proc/$1/io" 2>/dev/null)
    switches=$(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$1/status" 2>/dev/null)
    [ -n "$rchar" ] && [ -n "$switches" ] && echo "$rchar $switches"
}
is_asleep() { [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = S ]; }
# Asleep, and not in the timed wait for the rest of a sequence: the kernel
# names that wait after poll, and a wait for the next key after the read.
# A sleep of another kind on the way (a busy terminal, a page to load) may
# count as one of the two sleeps; this one may not.
in_timed_wait() { [[ "$(cat "/proc/$1/wchan" 2>/dev/null)" == *poll* ]]; }
has_taken() {
    local now
    now=$(reads_and_sleeps "$1") || return 1
    read -r -a now <<<"$now"
    [ "${now[0]}" -gt "$2" ] && [ "${now[1]}" -ge $(($3 + 2)) ] && is_asleep "$1" && ! in_timed_wait "$1"
}
# A key that shows nothing, pressed and taken: Esc alone, which the program
# knows only by the silence after it. Asleep before the key, it wakes to read
# it, sleeps in its wait for the rest of a sequence and, after that wait,
# sleeps again for the next key, which is then a key of its own however slow
# the machine.
press_alone() {
    local pid before
    pid=$(running_program) || fail "no program to press $1 to" || return 1
    await "the program to wait for a key" is_asleep "$pid" || return 1
    before=$(reads_and_sleeps "$pid") || fail "cannot watch the program" || return 1
    read -r -a before <<<"$before"
    press "$1"
    await "the program to take $1" has_taken "$pid" "${before[0]}" "${before[1]}"
}

# Raw bytes, in hexadecimal, sent at once as a terminal sends a sequence.
send_bytes() { tmx send-keys -t term -H "$@"; }

has_read() {
    local now
    now=$(reads_and_sleeps "$1") || return 1
    read -r -a now <<<"$now"
    [ "${now[0]}" -ge "$2" ] && is_asleep "$1"
}
# Raw bytes sent and read by the program, which then waits again: one part
# of a sequence split across reads.
send_read() {
    local pid before
    pid=$(running_program) || fail "no program to send to" || return 1
    await "the program to wait for a key" is_asleep "$pid" || return 1
    before=$(reads_and_sleeps "$pid") || fail "cannot watch the program" || return 1
    read -r -a before <<<"$before"
    send_bytes "$@"
    await "the program to read $*" has_read "$pid" $((before[0] + $#))
}

# Text written to the terminal by another program, over the program's screen.
write_over() { printf '%s' "$1" >"$(tmx display -p -t term '#{pane_tty}')"; }

# A fresh interactive shell (job control on) on a terminal of this size.
open_terminal() {
    local width="${1:-80}" height="${2:-25}"
    tmx kill-session -t term >/dev/null 2>&1
    rm -f "$work"/status "$work"/status.new "$work"/stty "$work"/stderr "$work"/runner.pid
    tmx new-session -d -s term -x "$width" -y "$height" \
        "env -u NO_COLOR HISTFILE= PS1='$prompt' bash --norc --noprofile -i"
    wait_prompt "$prompt"
}

# Types the command that runs the program, with words in front of it
# (variables, a redirection) when given; the runner records the exit status
# and the terminal's modes once the program has gone. Closing the terminal
# hangs up the runner as well as the program, and the shell ends a stopped
# job with SIGTERM too; the runner's own traps let it outlive both to record
# the status, while the program starts with the default actions. Once the
# program has gone, the runner's own commands ignore both: a hangup that
# arrives late would otherwise end them before the status is recorded.
start_program() {
    local prefix="${1:-}"
    type_text "$prefix bash $work/run.sh"
    press Enter
}
write_runner() {
    cat >"$work/run.sh" <<EOF
trap : HUP TERM
echo \$\$ >"$work/runner.pid"
"$program" 2>"$work/stderr"
status=\$?
trap '' HUP TERM
stty -a </dev/tty >"$work/stty" 2>&1
echo "\$status" >"$work/status.new" && mv "$work/status.new" "$work/status"
EOF
}

# The first child of a process.
child_of() {
    local stat pid ppid
    for stat in /proc/[0-9]*/stat; do
        read -r pid _ _ ppid _ 2>/dev/null <"$stat" || continue
        if [ "$ppid" = "$1" ]; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}
# The program's process: the child of the runner.
program_pid() {
    local runner
    runner=$(cat "$work/runner.pid" 2>/dev/null) || return 1
    child_of "$runner"
}

# The program, run by the runner or straight from the shell.
running_program() { program_pid || child_of "$(tmx display -p -t term '#{pane_pid}')"; }

has_ended() { [ -s "$work/status" ]; }
expect_status() {
    await "the program to end" has_ended || return 1
    local status
    status=$(cat "$work/status")
    [ "$status" = "$1" ] || fail "exit status $status, expected $1"
}
# The terminal as the shell needs it: line editing and echo back, the
# cursor visible, the normal screen with the shell's prompt under the
# command that ran the program, and none of the program's screen left.
expect_modes() {
    grep -Eq '(^|[ ;])icanon([ ;]|$)' "$work/stty" || fail "canonical input not restored" || return 1
    grep -Eq '(^|[ ;])echo([ ;]|$)' "$work/stty" || fail "echo not restored" || return 1
    await "the shell's prompt" cursor_row_ends "$prompt"
}
expect_restored() {
    expect_modes || return 1
    [ "$(tmx display -p -t term '#{alternate_on}')" = 0 ] || fail "still on the alternate screen" || return 1
    [ "$(tmx display -p -t term '#{cursor_flag}')" = 1 ] || fail "cursor left hidden" || return 1
    shows "$work/" || fail "the shell's screen, with the command typed, is not back" || return 1
    ! shows "Tesk Plan" || fail "the program's screen is still shown"
}
expect_quiet_stderr() {
    [ ! -s "$work/stderr" ] || fail "unexpected standard error: $(head -c 200 "$work/stderr")"
}
expect_stderr_line() {
    [ "$(wc -l <"$work/stderr")" = 1 ] && grep -qF -- "$1" "$work/stderr" ||
        fail "standard error is not the one line \"$1\": $(head -c 200 "$work/stderr")"
}

# --- the start-up dialogue ----------------------------------------------

rate_menu_shown() {
    wait_for "Tesk Plan - Version 1.02" &&
        wait_for "generates with this program are experimental and potentially unsafe." &&
        wait_for "certified technical divers." &&
        wait_for "     a.  0.2" && wait_for "     i.  1.0"
}

# Rate c, the given model and bias; stops at the PO2 confirmation.
answer_dialogue() {
    local model="$1" bias="$2" maxo2="$3"
    rate_menu_shown || return 1
    press c
    wait_for "Sac Rate=0.4" && wait_for "     b. 16-Compartment Parallel" || return 1
    press "$model"
    wait_for "Extra Conservative (-20%)" || return 1
    press "$bias"
    wait_prompt "Max PpO2 on decompression is: $maxo2      Is this correct? (Y or N)"
}

main_menu_shown() {
    wait_for "Main Menu" && wait_for "(G)as Setup" && wait_for "(Q)uit" &&
        wait_for "Dive plan" && wait_for "Ceiling="
}

# Keys as tmux names them, or raw bytes in hexadecimal after "raw".
send() {
    case "$1" in
    raw*) send_bytes ${1#raw } ;;
    *) press $1 ;;
    esac
}

# One bottom segment, typed once each prompt is up: the planner drops keys
# typed ahead of the depth.
enter_segment() {
    local gas="$1" depth="$2" time="$3" line="$4"
    press L
    wait_for "Choose Mix" || return 1
    press "$gas"
    wait_prompt "Depth=" || return 1
    type_text "$depth"
    press Enter
    wait_prompt "Time=" || return 1
    type_text "$time"
    press Enter
    wait_for "$line"
}

# The parameters of the attributes in front of the first row holding a
# text, one per line.
attributes_of() {
    local row
    row=$(screen_attributes | grep -F -- "$1" | head -n 1)
    grep -oE $'\e\[[0-9;]*m' <<<"${row%%"$1"*}" | tr -d $'\e[m' | tr ';' '\n'
}

# The marking of a list entry: "black on grey", "reverse", "plain", or the
# attributes found when they are none of these.
rendition_of() {
    local found
    found=" $(attributes_of "$1" | sort -u | tr '\n' ' ')"
    if [[ "$found" == *" 30 "* && "$found" == *" 47 "* && "$found" != *" 7 "* ]]; then
        echo "black on grey"
    elif [[ "$found" == *" 7 "* && "$found" != *" 47 "* ]]; then
        echo "reverse"
    elif [[ "$found" != *" 7 "* && "$found" != *" 47 "* ]]; then
        echo "plain"
    else
        echo "attributes$found"
    fi
}

gas_entries=("a. Air" "b. Nitrox 27" "c. Nitrox 32" "d. Nitrox 36" "e. Nitrox 40" "f. Nitrox 50"
    "g. Nitrox 60" "h. TMX 17%O2/17%He" "i. 100% O2")
# The marks of the default deco gas list, entry by entry: the letters given
# in `rendition`, every other entry plain. The first entry that differs is
# left in `marks_mismatch`.
marks_mismatch=""
marks_are() {
    local marked="$1" rendition="$2" entry letter want got
    for entry in "${gas_entries[@]}"; do
        letter="${entry%%.*}"
        want=plain
        [[ " $marked " == *" $letter "* ]] && want="$rendition"
        got=$(rendition_of "$entry")
        if [ "$got" != "$want" ]; then
            marks_mismatch="\"$entry\" is $got, expected $want"
            return 1
        fi
    done
}
wait_marks() {
    await "the marked gases" marks_are "$@" || fail "$failure: $marks_mismatch"
}

# The screen as the program draws it: rows built from the menu, graph and
# plan windows' texts (arrays named by the three arguments), column 48
# blank. The first row that differs is left in `screen_mismatch`.
screen_mismatch=""
screen_is() {
    local -n menu_rows="$1" graph_rows="$2" plan_rows="$3"
    local shown want row
    mapfile -t shown < <(screen_text)
    for ((row = 0; row < 25; row++)); do
        printf -v want '%-21s%-26s %s' "${menu_rows[row]:-}" "${graph_rows[row]:-}" "${plan_rows[row]:-}"
        want=$(trim "$want")
        if [ "${shown[row]:-}" != "$want" ]; then
            screen_mismatch="row $((row + 1)) is \"${shown[row]:-}\", expected \"$want\""
            return 1
        fi
    done
}
# Waits for the whole screen; a screen is drawn in one go, but the terminal
# may show it before the last of it has arrived.
wait_screen() {
    await "the screen" screen_is "$@" || fail "$failure: $screen_mismatch"
}
hides() { ! shows "$1"; }
wait_gone() { await "\"$1\" to go" hides "$1"; }

size_request() { wait_for "needs a terminal of at least 80x25" && wait_for "This one is $1"; }

# --- the worked dives ----------------------------------------------------

# The dives every layer's tests read, one file a dive (tests/dives.h tells
# the format).
dives_folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/../dives" && pwd)"

# Reads the dive NAME: its keys as written (blanks group them, \r is ENTER)
# into dive_keys, how the session ends into dive_status, and each table's
# lines, LF after each, into the array dive_tables; the terminal has no use
# for the plan file.
read_dive() {
    local file="$dives_folder/$1.dive" line section=header
    [ -f "$file" ] || fail "no dive $1 in $dives_folder" || return 1
    dive_keys="" dive_status=0 dive_tables=()
    while IFS= read -r line; do
        case "$line" in
        "== plan") section=plan && continue ;;
        "== table") section=table && dive_tables+=("") && continue ;;
        esac
        case "$section:$line" in
        table:*) dive_tables[-1]+="$line"$'\n' ;;
        "header:keys: "*) dive_keys="${line#keys: }" ;;
        "header:status: "*) dive_status="${line#status: }" ;;
        esac
    done <"$file"
}
# The lines of the dive's table N (from 0) into the array named by $2.
dive_table_lines() {
    local -n lines="$2"
    mapfile -t lines <<<"${dive_tables[$1]%$'\n'}"
}
# What a file named as the printer holds after the dive's session: its last
# table's lines with CR LF and a form feed, since each job empties the file
# first; nothing when the session printed nothing.
dive_last_printed() {
    [ ${#dive_tables[@]} -eq 0 ] || printf '%s\f' "${dive_tables[-1]//$'\n'/$'\r\n'}"
}

# Whether the program has taken a key since it had read $2 bytes and gone to
# sleep $3 times: it has read more, slept since, and waits for the next key
# (as has_taken, with the shell's own reads: it polls often); or it has
# ended.
took_key() {
    has_ended && return 0
    local name value rchar=0 switches=0 state="" wchan=""
    {
        while read -r name value; do [ "$name" = rchar: ] && rchar=$value; done <"/proc/$1/io"
        while read -r name value; do [ "$name" = voluntary_ctxt_switches: ] && switches=$value; done <"/proc/$1/status"
        read -r _ _ state _ <"/proc/$1/stat"
        read -r wchan <"/proc/$1/wchan"
    } 2>/dev/null
    [ "$rchar" -gt "$2" ] && [ "$switches" -gt "$3" ] && [ "$state" = S ] && [[ "$wchan" != *poll* ]]
}
# Types a dive's keys one by one, each once the program waits for it: the
# planner drops keys typed ahead of a prompt. A key is taken in a few
# milliseconds, so the wait polls more often than `await`.
type_keys() {
    local keys="$1" i key pid before deadline
    pid=$(running_program) || fail "no program to type to" || return 1
    await "the program to wait for a key" is_asleep "$pid" || return 1
    for ((i = 0; i < ${#keys}; i++)); do
        key="${keys:i:1}"
        [ "$key" = " " ] && continue
        ! has_ended || fail "the program ended before the keys \"${keys:i}\"" || return 1
        before=$(reads_and_sleeps "$pid") || fail "cannot watch the program" || return 1
        read -r -a before <<<"$before"
        if [ "${keys:i:2}" = '\r' ]; then
            press Enter
            i=$((i + 1))
        else
            type_text "$key"
        fi
        deadline=$((SECONDS + patience))
        until took_key "$pid" "${before[0]}" "${before[1]}"; do
            [ "$SECONDS" -lt "$deadline" ] || fail "waited in vain for the program to take the key before \"${keys:i+1}\"" ||
                return 1
            sleep 0.01
        done
    done
}

# A process outside the script's process tree, which outlives a kill of the
# script and its children (as CTest kills a test that overruns): once the
# script has gone it removes the case's server and folder.
start_reaper() {
    setsid -f bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done
        tmux -L "$2" -f /dev/null kill-server; rm -rf "$3"' reaper "$$" "$socket" "$work" \
        </dev/null >/dev/null 2>&1
}

# Runs one case on a server of its own and reports it; a case still running
# after `case_limit` seconds is stopped and fails.
case_pid=""
run_case() {
    local name="$1" run="$2"
    work="$(mktemp -d "${TMPDIR:-/tmp}/teskplan-terminal.XXXXXX")"
    socket="teskplan-test-$$-$RANDOM"
    start_reaper
    # Sessions come and go; the server stays until the case ends.
    tmx start-server \; set-option -g exit-empty off
    write_runner
    (
        failure=""
        if $run; then
            echo "ok    $name"
            exit 0
        fi
        echo "FAIL  $name: ${failure:-failed}"
        echo "----- screen at the failure"
        screen_text 2>/dev/null
        echo "-----"
        exit 1
    ) &
    case_pid=$!
    sleep "$case_limit" >/dev/null 2>&1 &
    local alarm=$! status
    wait -n "$case_pid" "$alarm"
    if kill -0 "$case_pid" 2>/dev/null; then
        kill -TERM "$case_pid"
        wait "$case_pid"
        echo "FAIL  $name: still running after $case_limit s"
        echo "----- screen at the failure"
        screen_text 2>/dev/null
        echo "-----"
        status=1
    else
        kill "$alarm"
        wait "$case_pid"
        status=$?
    fi
    wait "$alarm" 2>/dev/null
    case_pid=""
    cleanup
    return "$status"
}

# Runs the cases of the table `cases` ("name | function and its words"),
# or only those named on the command line; reports each and the total.
run_cases() {
    local passed=0 failed=0 row name run
    for row in "${cases[@]}"; do
        IFS='|' read -r name run <<<"$row"
        name="${name%% *}"
        if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
            continue
        fi
        if run_case "$name" "$run"; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
        fi
    done
    echo "$suite: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
