#!/bin/bash
# Real-terminal tests: the built program runs in a private tmux server, in an
# interactive shell on an 80x25 terminal, and is driven as a person drives it:
# each prompt is awaited on the screen before the next key is typed. A case
# checks what the screen shows, the exit status, standard error and that the
# terminal is given back (echo and canonical input on, cursor visible, the
# shell's own screen).
#
# Usage: run_terminal_tests.sh PROGRAM [CASE...]
# Exit status: 0 all passed, 1 a case failed, 77 tmux is missing (skipped).
set -u

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/teskplan [case...]" >&2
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
work="$(mktemp -d "${TMPDIR:-/tmp}/teskplan-terminal.XXXXXX")"
# A server of our own, never the user's: its own socket and no configuration.
socket="teskplan-test-$$-$RANDOM"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmx kill-server >/dev/null 2>&1
    # A program that failed to end when its terminal went away.
    local pid
    pid=$(program_pid) && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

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
# Raw bytes, in hexadecimal, sent at once as a terminal sends a sequence.
send_bytes() { tmx send-keys -t term -H "$@"; }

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
# and the terminal's modes once the program has gone.
start_program() {
    local prefix="${1:-}"
    type_text "$prefix bash $work/run.sh"
    press Enter
}
write_runner() {
    cat >"$work/run.sh" <<EOF
echo \$\$ >"$work/runner.pid"
"$program" 2>"$work/stderr"
status=\$?
stty -a </dev/tty >"$work/stty" 2>&1
echo "\$status" >"$work/status.new" && mv "$work/status.new" "$work/status"
EOF
}

# The program's process: the child of the runner.
program_pid() {
    local runner stat pid ppid
    runner=$(cat "$work/runner.pid" 2>/dev/null) || return 1
    for stat in /proc/[0-9]*/stat; do
        read -r pid _ _ ppid _ 2>/dev/null <"$stat" || continue
        if [ "$ppid" = "$runner" ]; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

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

case_dialogue() {
    open_terminal && start_program || return 1
    answer_dialogue b a 1.6 || return 1
    shows "16-Compartment Parallel" || fail "the chosen model is not echoed" || return 1
    press y
    main_menu_shown || return 1
    ! shows "Tesk Plan" || fail "the dialogue is not cleared for the planner" || return 1
    press Q
    expect_status 0 && expect_quiet_stderr && expect_restored
}

# The typed maximum PO2: refused values bring the prompt back, an accepted one
# is confirmed with two decimals; n asks again, y ends the loop.
case_reentry() {
    open_terminal && start_program || return 1
    answer_dialogue b d 1.4 || return 1
    press n
    local value
    for value in 0.39 3.01 deep; do
        wait_prompt "PpO2 on decompression: " || return 1
        type_text "$value"
        wait_prompt "PpO2 on decompression: $value" || return 1
        press Enter
        wait_prompt "PpO2 on decompression: " || return 1
        ! shows "Max PpO2 on decompression is: $value" || fail "$value was accepted" || return 1
    done
    type_text "1.45"
    press Enter
    wait_prompt "Max PpO2 on decompression is: 1.45      Is this correct?? (Y or N)" || return 1
    press n
    wait_prompt "PpO2 on decompression: " || return 1
    type_text "3"
    press Enter
    wait_prompt "Max PpO2 on decompression is: 3.00      Is this correct?? (Y or N)" || return 1
    press Y
    main_menu_shown || return 1
    press q
    expect_status 0 && expect_restored
}

# Keys as tmux names them, or raw bytes in hexadecimal after "raw".
send() {
    case "$1" in
    raw*) send_bytes ${1#raw } ;;
    *) press $1 ;;
    esac
}

# ENTER ends a typed field however the terminal sends it; application keypad
# digits are the digits.
enter_ways=(
    "carriage return    |1.5                           |C-m         |1.50"
    "line feed          |1.6                           |C-j         |1.60"
    "keypad Enter       |1.7                           |KPEnter     |1.70"
    "application keypad |1.8                           |raw 1b 4f 4d|1.80"
    "application digits |raw 1b 4f 71 1b 4f 6e 1b 4f 79|C-m         |1.90"
)
case_enter_keys() {
    open_terminal && start_program || return 1
    answer_dialogue b a 1.6 || return 1
    press n
    local row name typed enter shown
    for row in "${enter_ways[@]}"; do
        IFS='|' read -r name typed enter shown <<<"$row"
        wait_prompt "PpO2 on decompression: " || return 1
        case "$typed" in
        raw*) send "$typed" ;;
        *) type_text "$(trim "$typed")" ;;
        esac
        send "$enter"
        wait_prompt "Max PpO2 on decompression is: $shown      Is this correct?? (Y or N)" ||
            fail "$(trim "$name"): ${failure}" || return 1
        press n
    done
    press C-c
    expect_status 130
}

# Sequences a terminal sends for keys that are not characters, and some it
# might send that nobody knows; none of them, nor any byte of them, is a key.
# Several end in the letters that choose a rate.
escape_keys=(
    "F1          |F1"
    "F2          |F2"
    "F5          |F5"
    "arrows      |Left Right Up Down"
    "editing keys|Home End PPage NPage IC DC"
    "Alt+b       |raw 1b 62"
    "Alt+Up      |raw 1b 1b 5b 41"
    "Ctrl+Up rxvt|raw 1b 4f 61"
    "Ctrl+Left   |raw 1b 5b 31 3b 35 44"
    "console F1  |raw 1b 5b 5b 41"
    "unknown CSI |raw 1b 5b 39 39 3b 31 68"
    "unknown SS3 |raw 1b 4f 32 66"
)
case_escape_keys() {
    open_terminal && start_program || return 1
    rate_menu_shown || return 1
    local row name keys sent=""
    for row in "${escape_keys[@]}"; do
        IFS='|' read -r name keys <<<"$row"
        send "$keys"
        sent="$sent, $(trim "$name")"
    done
    press Escape
    # Esc alone is known only by the silence after it; nothing on the screen
    # can say it has been taken.
    sleep 0.3
    press c
    wait_for "Sac Rate=" || return 1
    shows "Sac Rate=0.4" ||
        fail "one of${sent#,}, Esc chose a rate: $(screen_text | grep 'Sac Rate')" || return 1
    press a
    wait_for "Bias:" || return 1
    shows "12-Compartment Parallel" || fail "one of${sent#,}, Esc chose the model" || return 1
    press C-c
    expect_status 130 && expect_restored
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

# At the main menu F1 ends in P (Print), F2 in Q (Quit), Left in D (Deco):
# none of them may act, and the next real key still does.
menu_escape_keys=(F1 F2 F3 F4 Left Right Up Down Home End PPage NPage IC DC)
case_menu_keys() {
    open_terminal && start_program || return 1
    answer_dialogue b a 1.6 && press y && main_menu_shown || return 1
    press "${menu_escape_keys[@]}"
    # Alt+q, Alt+d and Alt+p as a terminal sends them.
    send_bytes 1b 71 1b 64 1b 70
    enter_segment a 100 10 "100ft / 10min Air" || return 1
    if has_ended; then
        fail "a key sequence quit the program"
        return 1
    fi
    main_menu_shown || return 1
    press Q
    expect_status 0 && expect_restored
}

# A stop past the model's limit ends the program; its message is left on the
# shell's screen.
case_stop_time_limit() {
    local message="16HR Decompression stop time limit exceeded"
    open_terminal && start_program || return 1
    rate_menu_shown || return 1
    press e
    wait_for "Choose Decompression Model:" || return 1
    press a
    wait_for "Extra Conservative (-20%)" || return 1
    press b
    wait_prompt "Is this correct? (Y or N)" || return 1
    press y
    main_menu_shown || return 1
    enter_segment a 100 60 "100ft / 60min Air" || return 1
    press D
    wait_for "(ENTER) when done" || return 1
    press Enter
    expect_status 1 && expect_quiet_stderr && expect_modes || return 1
    shows "$message" || fail "the message is not left on the screen" || return 1
    ! shows "Main Menu" || fail "the program's screen is still shown"
}

# The marked deco gas is black on light grey in colour, reverse video
# without colour. The parameters of the attributes in front of a list entry,
# one per line.
attributes_of() {
    local row
    row=$(screen_attributes | grep -F -- "$1" | head -n 1)
    grep -oE $'\e\[[0-9;]*m' <<<"${row%%"$1"*}" | tr -d $'\e[m' | tr ';' '\n'
}
colour_ways=(
    "colour terminal     ||black on grey"
    "NO_COLOR set        |NO_COLOR=1|reverse"
    "NO_COLOR empty      |NO_COLOR=|black on grey"
    "terminal sans colour|TERM=vt100|reverse"
    "8-colour terminal   |TERM=screen|black on grey"
)
case_colours() {
    local row name prefix rendition marked plain
    for row in "${colour_ways[@]}"; do
        IFS='|' read -r name prefix rendition <<<"$row"
        name=$(trim "$name")
        open_terminal && start_program "$prefix" || return 1
        answer_dialogue b a 1.6 && press y && main_menu_shown || return 1
        enter_segment a 30 10 " 30ft / 10min Air" || return 1
        press D
        wait_for "(ENTER) when done" || return 1
        marked=$(attributes_of "a. Air" | sort -u | tr '\n' ' ')
        plain=$(attributes_of "b. Nitrox 27" | sort -u | tr '\n' ' ')
        case "$rendition" in
        reverse) [[ " $marked " == *" 7 "* && " $marked " != *" 47 "* ]] ;;
        *) [[ " $marked " == *" 30 "* && " $marked " == *" 47 "* && " $marked " != *" 7 "* ]] ;;
        esac || fail "$name: the marked entry is not $rendition: attributes $marked" || return 1
        [[ " $plain " != *" 7 "* && " $plain " != *" 47 "* ]] ||
            fail "$name: an unmarked entry is highlighted: attributes $plain" || return 1
        press C-c
        expect_status 130 && expect_modes || return 1
    done
}

# --- every way out ------------------------------------------------------

# How the signal reaches the program: typed as its key, or sent by kill.
case_signal() {
    local how="$1" signal="$2" status="$3"
    open_terminal && start_program || return 1
    rate_menu_shown || return 1
    case "$how" in
    key) press "$signal" ;;
    kill) kill -s "$signal" "$(program_pid)" || fail "no program to signal" || return 1 ;;
    esac
    expect_status "$status" && expect_quiet_stderr && expect_restored
}

case_input_closed() {
    open_terminal && start_program "</dev/null" || return 1
    expect_status 2 && expect_stderr_line "input has ended" && expect_restored
}

# Keys from a pipe: the dialogue is answered, then the input ends.
case_input_ends_later() {
    open_terminal && start_program "printf c |" || return 1
    expect_status 2 && expect_stderr_line "input has ended" && expect_restored
}

lost_shows_banner() { tmx capture-pane -p -t lost | grep -qF "Tesk Plan - Version 1.02"; }
# The terminal goes away under a program that ignores the hangup: reading
# fails, and the program ends instead of spinning on the dead terminal.
case_terminal_lost() {
    rm -f "$work"/status "$work"/stderr "$work"/runner.pid
    tmx new-session -d -s lost -x 80 -y 25 "trap '' HUP; bash '$work/run.sh'"
    await "the banner" lost_shows_banner || return 1
    tmx kill-pane -t lost
    expect_status 2 && expect_stderr_line "cannot read the keyboard"
}

# --- terminal size and suspension -----------------------------------------

size_request() { wait_for "needs a terminal of at least 80x25" && wait_for "This one is $1"; }

case_small_terminal() {
    open_terminal 80 24 && start_program || return 1
    size_request 80x24 || return 1
    tmx resize-window -t term -x 80 -y 25
    rate_menu_shown || return 1
    ! shows "needs a terminal" || fail "the size request stays on the screen" || return 1
    press c
    wait_for "Sac Rate=0.4" || return 1
    tmx resize-window -t term -x 79 -y 25
    size_request 79x25 || return 1
    tmx resize-window -t term -x 80 -y 25
    wait_for "Sac Rate=0.4" && wait_for "Choose Decompression Model:" || return 1
    press C-c
    expect_status 130 && expect_restored
}

# A size exported by a shell in another window does not hide the real one,
# at start or after a resize.
case_stale_size_variables() {
    open_terminal && start_program "LINES=24 COLUMNS=70" || return 1
    rate_menu_shown || return 1
    tmx resize-window -t term -x 79 -y 25
    size_request 79x25 || return 1
    tmx resize-window -t term -x 80 -y 25
    rate_menu_shown || return 1
    press C-c
    expect_status 130
}

case_large_terminal() {
    open_terminal 100 30 && start_program || return 1
    rate_menu_shown || return 1
    [ "$(screen_text | head -n 1)" = "Tesk Plan - Version 1.02" ] ||
        fail "the screen is not at the top left: $(screen_text | head -n 1)" || return 1
    press C-c
    expect_status 130
}

# Run straight from the shell, not through the runner: a shell between the
# two would be reported stopped, and its prompt drawn, before the program has
# given the screen back.
case_suspend() {
    open_terminal || return 1
    type_text "'$program' 2>'$work/stderr'"
    press Enter
    rate_menu_shown || return 1
    press C-z
    wait_for "Stopped" || return 1
    wait_prompt "$prompt" || return 1
    if has_ended; then
        fail "the program ended on suspension"
        return 1
    fi
    type_text "fg"
    press Enter
    rate_menu_shown || return 1
    press c
    wait_for "Sac Rate=0.4" || return 1
    press C-c
    wait_prompt "$prompt" || return 1
    type_text "status=\$?; stty -a >'$work/stty'; echo \$status >'$work/status'"
    press Enter
    expect_status 130 && expect_restored
}

# --- the table of cases ---------------------------------------------------

cases=(
    "dialogue           |case_dialogue"
    "reentry            |case_reentry"
    "enter_keys         |case_enter_keys"
    "escape_keys        |case_escape_keys"
    "menu_keys          |case_menu_keys"
    "stop_time_limit    |case_stop_time_limit"
    "colours            |case_colours"
    "sigint             |case_signal key C-c 130"
    "sigquit            |case_signal key C-\\ 131"
    "sigterm            |case_signal kill TERM 143"
    "sighup             |case_signal kill HUP 129"
    "input_closed       |case_input_closed"
    "input_ends_later   |case_input_ends_later"
    "terminal_lost      |case_terminal_lost"
    "small_terminal     |case_small_terminal"
    "stale_size         |case_stale_size_variables"
    "large_terminal     |case_large_terminal"
    "suspend            |case_suspend"
)

# Sessions come and go; the server stays until the end.
tmx start-server \; set-option -g exit-empty off
write_runner
passed=0
failed=0
for row in "${cases[@]}"; do
    IFS='|' read -r name run <<<"$row"
    name="${name%% *}"
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
        continue
    fi
    failure=""
    if $run; then
        passed=$((passed + 1))
        echo "ok    $name"
    else
        failed=$((failed + 1))
        echo "FAIL  $name: ${failure:-failed}"
        echo "----- screen at the failure"
        screen_text 2>/dev/null
        echo "-----"
    fi
done
echo "terminal tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
