#!/bin/bash
# Real-terminal tests: the built program runs in a private tmux server, in an
# interactive shell on an 80x25 terminal, and is driven as a person drives it:
# each prompt is awaited on the screen before the next key is typed. A case
# checks what the screen shows, the exit status, standard error and that the
# terminal is given back (echo and canonical input on, cursor visible, the
# shell's own screen).
#
# Usage: run_terminal_tests.sh PROGRAM [CASE...] | --list (see terminal_lib.sh)
# Exit status: 0 all passed, 1 a case failed, 77 tmux is missing (skipped).

source "$(dirname "${BASH_SOURCE[0]}")/terminal_lib.sh"

# --- the start-up dialogue ----------------------------------------------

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

# ENTER ends a typed field however the terminal sends it; application keypad
# digits are the digits (2.345678, typed on the keypad, shows as 2.35).
enter_ways=(
    "carriage return    |1.5                           |C-m         |1.50"
    "line feed          |1.6                           |C-j         |1.60"
    "keypad Enter       |1.7                           |KPEnter     |1.70"
    "application keypad |1.8                           |raw 1b 4f 4d|1.80"
    "application digits |raw 1b 4f 71 1b 4f 6e 1b 4f 79|C-m         |1.90"
    "digits 2 to 8      |raw 1b 4f 72 1b 4f 6e 1b 4f 73 1b 4f 74 1b 4f 75 1b 4f 76 1b 4f 77 1b 4f 78|C-m|2.35"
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
    press_alone Escape || return 1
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
# without colour.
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
        marked=$(rendition_of "a. Air")
        plain=$(rendition_of "b. Nitrox 27")
        [ "$marked" = "$rendition" ] || fail "$name: the marked entry is $marked, not $rendition" || return 1
        [ "$plain" = plain ] || fail "$name: an unmarked entry is $plain" || return 1
        press C-c
        expect_status 130 && expect_modes || return 1
    done
}

# Without colours and reverse video a marked gas is in standout, bold or
# underline, whichever the terminal has, and with none of them it is marked
# by a "*" after it. The terminals are vt100 without some of its
# capabilities; the last has no attribute at all, as a VT52 has none.
terminal_entries='teskplan-bold|vt100 without reverse video or standout,
	rev@, smso@, rmso@, sgr@, use=vt100,
teskplan-underline|vt100 with underline only,
	bold@, blink@, use=teskplan-bold,
teskplan-plain|vt100 without any attribute,
	smul@, rmul@, use=teskplan-underline,'
# Each entry and how a marked gas shows on it: an attribute's parameter
# as tmux reports it, or the marker.
marked_ways=(
    "teskplan-bold      |attribute 1"
    "teskplan-underline |attribute 4"
    "teskplan-plain     |marker"
)
compile_entries() {
    printf '%s\n' "$terminal_entries" >"$work/entries" &&
        tic -o "$work/terminfo" "$work/entries" >/dev/null 2>&1 || fail "tic cannot compile the entries"
}
reach_deco_list() {
    answer_dialogue b a 1.6 && press y && main_menu_shown &&
        enter_segment a 30 10 " 30ft / 10min Air" && press D && wait_for "(ENTER) when done"
}
# The marks of the default deco gas list: the letters in $2 marked as $1
# says, the other entries plain and without the marker.
marks_shown_are() {
    local how="$1" entry letter attributes marked
    for entry in "${gas_entries[@]}"; do
        letter="${entry%%.*}"
        attributes=" $(attributes_of "$entry" | sort -u | tr '\n' ' ')"
        marked=no
        case "$how" in
        attribute*) [[ "$attributes" == *" ${how#attribute } "* ]] && marked=yes ;;
        marker) shows "$entry*" && marked=yes ;;
        esac
        if [[ " $2 " == *" $letter "* ]]; then
            [ "$marked" = yes ] || { marks_mismatch="\"$entry\" is not marked ($attributes)"; return 1; }
        else
            [ "$marked" = no ] || { marks_mismatch="\"$entry\" is marked"; return 1; }
        fi
        [ "$how" = marker ] || ! shows "$entry*" || { marks_mismatch="\"$entry\" has a marker"; return 1; }
        [[ "$attributes" != *" 7 "* ]] || { marks_mismatch="\"$entry\" is in reverse video"; return 1; }
    done
}
case_marks_without_reverse() {
    compile_entries || return 1
    local row entry how
    for row in "${marked_ways[@]}"; do
        IFS='|' read -r entry how <<<"$row"
        entry=$(trim "$entry")
        open_terminal && start_program "TERMINFO=$work/terminfo TERM=$entry" && reach_deco_list || return 1
        await "the marked gases" marks_shown_are "$how" "a" || fail "$entry: ${failure}: $marks_mismatch" || return 1
        press f i a
        await "the marked gases" marks_shown_are "$how" "f i" || fail "$entry: ${failure}: $marks_mismatch" ||
            return 1
        press C-c
        expect_status 130 && expect_modes || return 1
    done
}

# A real VT52 entry, with no attribute at all. tmux does not speak the VT52's
# language, so the program runs under script(1) and its output is shown as a
# VT52 shows it: cursor addressing, erasing, the cursor moves and scrolling.
vt52_screen() {
    perl -e '
        local $/;
        open my $f, "<", $ARGV[0] or exit 1;
        my $d = <$f>;
        my ($w, $h, $r, $c, $i) = (80, 25, 0, 0, 0);
        my @s = map { " " x $w } 1 .. $h;
        sub clamp { my ($v, $top) = @_; $v < 0 ? 0 : $v > $top ? $top : $v }
        while ($i < length $d) {
            my $ch = substr($d, $i++, 1);
            if ($ch eq "\e") {
                my $k = substr($d, $i++, 1);
                if ($k eq "Y") {
                    $r = clamp(ord(substr($d, $i++, 1)) - 32, $h - 1);
                    $c = clamp(ord(substr($d, $i++, 1)) - 32, $w - 1);
                }
                elsif ($k eq "H") { ($r, $c) = (0, 0) }
                elsif ($k eq "J") { substr($s[$r], $c) = " " x ($w - $c); $s[$_] = " " x $w for $r + 1 .. $h - 1 }
                elsif ($k eq "K") { substr($s[$r], $c) = " " x ($w - $c) }
                elsif ($k eq "A") { $r = clamp($r - 1, $h - 1) }
                elsif ($k eq "B") { $r = clamp($r + 1, $h - 1) }
                elsif ($k eq "C") { $c = clamp($c + 1, $w - 1) }
                elsif ($k eq "D") { $c = clamp($c - 1, $w - 1) }
                elsif ($k eq "I") { if ($r > 0) { $r-- } else { pop @s; unshift @s, " " x $w } }
            }
            elsif ($ch eq "\r") { $c = 0 }
            elsif ($ch eq "\n") { if ($r < $h - 1) { $r++ } else { shift @s; push @s, " " x $w } }
            elsif ($ch eq "\b") { $c = clamp($c - 1, $w - 1) }
            elsif ($ch eq "\t") { $c = clamp(($c + 8) & ~7, $w - 1) }
            elsif (ord($ch) >= 32 && ord($ch) < 127) { substr($s[$r], $c, 1) = $ch; $c = clamp($c + 1, $w - 1) }
        }
        print "$_\n" for @s;' "$work/vt52.log"
}
vt52_shows() { vt52_screen | grep -qF -- "$1"; }
vt52_wait() { await "\"$1\" on the VT52" vt52_shows "$1"; }
vt52_marks_are() {
    local entry letter
    for entry in "${gas_entries[@]}"; do
        letter="${entry%%.*}"
        if [[ " $1 " == *" $letter "* ]]; then
            vt52_shows "$entry*" || { marks_mismatch="\"$entry\" has no marker"; return 1; }
        else
            ! vt52_shows "$entry*" || { marks_mismatch="\"$entry\" has a marker"; return 1; }
        fi
    done
}
case_marks_vt52() {
    open_terminal || return 1
    type_text "TERM=vt52 script -qfc '$program' '$work/vt52.log'"
    press Enter
    vt52_wait "     i.  1.0" && press c && vt52_wait "Sac Rate=0.4" && press b &&
        vt52_wait "Extra Conservative (-20%)" && press a && vt52_wait "Is this correct?" && press y &&
        vt52_wait "(Q)uit" && press L && vt52_wait "i. 100% O2" && press a && vt52_wait "Depth=" || return 1
    type_text 30
    press Enter
    vt52_wait "Time=" || return 1
    type_text 10
    press Enter
    vt52_wait " 30ft / 10min Air" && vt52_wait "(Q)uit" && press D && vt52_wait "(ENTER) when done" || return 1
    await "the marked gases" vt52_marks_are "a" || fail "${failure}: $marks_mismatch" || return 1
    press f i a
    await "the marked gases" vt52_marks_are "f i" || fail "${failure}: $marks_mismatch" || return 1
    press C-c
    wait_prompt "$prompt"
}

# --- whole sessions -----------------------------------------------------

main_menu_rows=("Main Menu" "----------" "" "(L)oad" "(D)eco" "(P)rint" "(R)eset" "(G)as Setup" "(Q)uit")
print_menu_rows=("Print" "----------" "" "(P)rint" "(T)op" "(D)own" "(Q)uit")
deco_menu_rows=("Choose Deco Mixes" "-----------" "" "${gas_entries[@]}" "" "" "(ENTER) when done")
graph_scale=("   0%       100%     200%" "   |---------|---------|")

# One dive per model from the start-up to the printed table: rate c (0.4),
# bias a, one bottom segment on air, the ascent on the marked gases. The
# screens are those of the same keys on the scripted console; the table is
# the worked dive's with these keys.
sixteen=(worked=sixteen_default_po2 model=b depth=150 time=25 marks="f i")
sixteen_at_rest=("${graph_scale[@]}"
    "  1|" "  2|" "  3|" "  4|" "  5|" "  6|" "  7|" "  8|" "  9|" " 10|" " 11|" " 12|" " 13|" " 14|" " 15|" " 16|"
    "" "Ceiling=0.00ft")
sixteen_loaded=("${graph_scale[@]}"
    "  1|**********####" "  2|**********#######" "  3|**********########" "  4|**********#######"
    "  5|**********#####" "  6|**********####" "  7|**********##" "  8|*********" "  9|*******"
    " 10|*****" " 11|****" " 12|****" " 13|****" " 14|***" " 15|**" " 16|*" "" "Ceiling=33.18ft")
sixteen_ascended=("${graph_scale[@]}"
    "  1|" "  2|***" "  3|******" "  4|********" "  5|*********" "  6|**********" "  7|*********"
    "  8|*******" "  9|******" " 10|*****" " 11|****" " 12|***" " 13|***" " 14|**" " 15|**" " 16|*"
    "" "Ceiling=0.00ft")
sixteen_stops=4

twelve=(worked=twelve_bottom_gas_only model=a depth=100 time=20 marks="")
twelve_at_rest=("${graph_scale[@]}"
    "  1|" "  2|" "  3|" "  4|" "  5|" "  6|" "  7|" "  8|" "  9|" " 10|" " 11|" " 12|" "" "Ceiling=0.00ft")
twelve_loaded=("${graph_scale[@]}"
    "  1|**********#" "  2|**********#" "  3|**********" "  4|**********" "  5|********" "  6|*******"
    "  7|******" "  8|*****" "  9|****" " 10|***" " 11|**" " 12|*" "" "Ceiling=0.74ft")
twelve_ascended=("${graph_scale[@]}"
    "  1|*********" "  2|**********" "  3|**********" "  4|*********" "  5|********" "  6|*******"
    "  7|******" "  8|*****" "  9|****" " 10|***" " 11|**" " 12|*" "" "Ceiling=0.00ft")
twelve_stops=1

printed_whole() { [ "$(tail -c 1 "$work/printer" 2>/dev/null | od -An -tu1 | tr -d ' ')" = 12 ]; }

case_session() {
    local -n dive="$1"
    local colour="${2:-}"
    local -n rows_at_rest="${1}_at_rest" loaded="${1}_loaded" ascended="${1}_ascended" stops="${1}_stops"
    local worked model depth time marks setting
    for setting in "${dive[@]}"; do local "$setting"; done
    local rendition="black on grey"
    [ -n "$colour" ] && rendition=reverse
    # The plan window shows the table from its heading on.
    local table
    read_dive "$worked" || return 1
    dive_table_lines 0 table
    table=("${table[@]:3}")
    local plan_heading=("${table[@]:0:2}") segment=("${table[@]:0:3}") ascent=("${table[@]:0:$((3 + stops))}")

    rm -f "$work/printer"
    open_terminal && start_program "$colour TESKPLAN_PRINTER=$work/printer" || return 1
    answer_dialogue "$model" a 1.6 && press y && main_menu_shown || return 1
    wait_screen main_menu_rows rows_at_rest plan_heading || return 1
    enter_segment a "$depth" "$time" "${table[2]}" || return 1
    wait_screen main_menu_rows loaded segment || return 1

    press D
    wait_for "(ENTER) when done" || return 1
    local letter
    for letter in $marks; do press "$letter"; done
    wait_marks "a $marks" "$rendition" || return 1
    wait_screen deco_menu_rows loaded segment || return 1
    press Enter
    wait_for "${ascent[-1]}" && main_menu_shown || return 1
    wait_screen main_menu_rows ascended ascent || return 1

    press P
    wait_for "(T)op" || return 1
    wait_screen print_menu_rows ascended table || return 1
    press P
    await "the printed table" printed_whole || return 1
    dive_last_printed >"$work/expected"
    cmp -s "$work/expected" "$work/printer" ||
        fail "the printed table differs: $(diff <(cat -A "$work/expected") <(cat -A "$work/printer"))" || return 1
    wait_screen print_menu_rows ascended table || return 1

    press Q
    wait_gone "${table[2]}" && main_menu_shown || return 1
    wait_screen main_menu_rows rows_at_rest plan_heading || return 1
    press Q
    expect_status 0 && expect_quiet_stderr && expect_restored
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

# A crash signal gives the terminal back, then ends the program as the
# signal itself does, so that the shell sees the signal (and a core dump may
# be written). The runner records how the program ended.
write_crash_runner() {
    cat >"$work/crash.sh" <<EOF
trap : HUP TERM
ulimit -c 0
echo \$\$ >"$work/runner.pid"
perl -e '\$s = system @ARGV; open my \$f, ">", "$work/signal" or die; print \$f \$s & 127;
    exit(\$s & 127 ? 128 + (\$s & 127) : \$s >> 8)' "$program" 2>"$work/stderr"
status=\$?
stty -a </dev/tty >"$work/stty" 2>&1
echo "\$status" >"$work/status.new" && mv "$work/status.new" "$work/status"
EOF
}
case_crash() {
    local signal="$1" number="$2" perl
    write_crash_runner
    open_terminal || return 1
    type_text "bash $work/crash.sh"
    press Enter
    rate_menu_shown || return 1
    perl=$(program_pid) || fail "no runner" || return 1
    kill -s "$signal" "$(child_of "$perl")" || fail "no program to signal" || return 1
    expect_status $((128 + number)) && expect_quiet_stderr && expect_restored || return 1
    [ "$(cat "$work/signal")" = "$number" ] || fail "the program ended with a status, not by SIG$signal"
}

# A terminal without an alternate screen keeps the program's screen when it
# ends: the shell's prompt must come on a fresh line below it, never inside
# it, and capability strings go out as terminfo means them (vt100's "$<2>"
# is a delay, not text).
restore_ways=(
    "Quit    |press Q     |0"
    "Ctrl-C  |press C-c   |130"
    "SIGTERM |signal TERM |143"
    "SIGUSR1 |signal USR1 |138"
)
# The program's last screen, whole, on the rows just above the cursor (those
# scrolled off included), and the prompt alone on the cursor's row.
prompt_below() {
    local -n shown_last="$1"
    local y rows i
    y=$(tmx display -p -t term '#{cursor_y}')
    mapfile -t rows < <(tmx capture-pane -p -t term -S $((y - 25)) -E "$y")
    [ "${#rows[@]}" = 26 ] || return 1
    for ((i = 0; i < 25; i++)); do
        [ "$(trim "${rows[i]}")" = "$(trim "${shown_last[i]}")" ] || return 1
    done
    [ "$(trim "${rows[25]}")" = "$(trim "$prompt")" ]
}
case_restore_on() {
    local setting="$1" row name way status last_screen
    for row in "${restore_ways[@]}"; do
        IFS='|' read -r name way status <<<"$row"
        name=$(trim "$name") way=$(trim "$way")
        open_terminal && start_program "$setting" && answer_dialogue b a 1.6 && press y && main_menu_shown &&
            enter_segment a 100 10 "100ft / 10min Air" && main_menu_shown || return 1
        mapfile -t last_screen < <(screen_text)
        case "$way" in
        press*) press ${way#press } ;;
        signal*) kill -s ${way#signal } "$(program_pid)" || fail "no program to signal" || return 1 ;;
        esac
        expect_status "$(trim "$status")" && expect_quiet_stderr && expect_modes || fail "$name: ${failure}" ||
            return 1
        ! shows '$<' || fail "$name: padding written as text" || return 1
        await "the prompt below the program's screen" prompt_below last_screen || fail "$name: ${failure}" ||
            return 1
    done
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
    "session16          |case_session sixteen"
    "session16_no_colour|case_session sixteen NO_COLOR=1"
    "session12          |case_session twelve"
    "sigint             |case_signal key C-c 130"
    "sigquit            |case_signal key C-\\ 131"
    "sigterm            |case_signal kill TERM 143"
    "sighup             |case_signal kill HUP 129"
    "sigusr1            |case_signal kill USR1 138"
    "sigusr2            |case_signal kill USR2 140"
    "sigalrm            |case_signal kill ALRM 142"
    "sigpipe            |case_signal kill PIPE 141"
    "sigsegv            |case_crash SEGV 11"
    "sigbus             |case_crash BUS 7"
    "sigfpe             |case_crash FPE 8"
    "sigill             |case_crash ILL 4"
    "sigabrt            |case_crash ABRT 6"
    "restore_vt100      |case_restore_on TERM=vt100"
    "restore_vt220      |case_restore_on TERM=vt220"
    "restore_linux      |case_restore_on TERM=linux"
    "marks_sans_reverse |case_marks_without_reverse"
    "marks_vt52         |case_marks_vt52"
    "input_closed       |case_input_closed"
    "input_ends_later   |case_input_ends_later"
    "terminal_lost      |case_terminal_lost"
    "small_terminal     |case_small_terminal"
    "stale_size         |case_stale_size_variables"
    "large_terminal     |case_large_terminal"
    "suspend            |case_suspend"
)

suite="terminal tests"
run_cases "$@"
