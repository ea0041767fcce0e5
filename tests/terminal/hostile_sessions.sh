#!/bin/bash
# Hostile sessions: the built program in a private tmux server at 80x25, given
# what a terminal or a careless hand gives it: escape sequences that end in a
# menu letter, keys at every kind of prompt that ask for none, UTF-8 text,
# overlong and empty lines, numbers no field can hold, Ctrl-C and Ctrl-Z
# anywhere, a terminal resized, closed or never there. A case checks that the
# program acts on no key it did not ask for, ends only as it was asked to,
# and always gives the terminal back.
#
# Usage: hostile_sessions.sh PROGRAM [CASE...] | --list (see terminal_lib.sh)
# Exit status: 0 all passed, 1 a case failed, 77 tmux is missing (skipped).

source "$(dirname "${BASH_SOURCE[0]}")/terminal_lib.sh"

# Text sent as the bytes of its UTF-8 encoding, whatever the locale.
send_utf8() { send_bytes $(printf '%s' "$1" | od -An -tx1); }
# The whole text at once, as a paste arrives.
paste_text() { tmx send-keys -t term -l "$1"; }

cursor_at_line_start() { [ "$(tmx display -p -t term '#{cursor_x}')" = 0 ]; }

# The CPU time the program has used, in clock ticks.
cpu_ticks() {
    local fields
    read -r -a fields <"/proc/$1/stat" || return 1
    # utime and stime; the command name in field 2 holds no blank here.
    echo $((fields[13] + fields[14]))
}
# A program waiting for a key sleeps. Half a second tells a wait from a
# loop; a loop would use nearly all of it. The program is the runner's child,
# or the shell's when it runs straight from the shell.
expect_idle() {
    local pid before after
    pid=$(running_program) || fail "no program to watch" || return 1
    before=$(cpu_ticks "$pid") || fail "the program has gone" || return 1
    sleep 0.5
    after=$(cpu_ticks "$pid") || fail "the program has gone" || return 1
    [ $((after - before)) -le 5 ] || fail "the program spins while it waits: $((after - before)) ticks in 0.5 s"
}

# --- the prompts, each reached from a fresh start -------------------------

reach_confirmation() { answer_dialogue b a 1.6; }
reach_po2_field() {
    reach_confirmation && press n && wait_prompt "Enter maximum desired PpO2 on decompression: "
}
reach_main_menu() { reach_confirmation && press y && main_menu_shown; }
reach_gas_choice() { reach_main_menu && press L && wait_for "i. 100% O2"; }
reach_depth_field() { reach_gas_choice && press a && wait_prompt "Depth="; }
reach_depth_typed() { reach_depth_field && type_text 12 && wait_prompt "Depth=12"; }
reach_deco_selection() {
    reach_main_menu && enter_segment a 150 25 "150ft / 25min Air" && press D && wait_for "(ENTER) when done"
}
reach_deco_marks() { reach_deco_selection && press f i && wait_marks "a f i" "black on grey"; }
reach_mid_plan() {
    reach_deco_marks && press Enter && wait_for " 10ft / 39min 100% O2" && main_menu_shown
}
reach_print_menu() { reach_main_menu && press P && wait_for "(T)op"; }
reach_gas_list() { reach_main_menu && press G && wait_for "x. Exit"; }
reach_optimise_question() { reach_gas_list && press c && wait_prompt "Optimize (y/n)?"; }
reach_percent_field() { reach_optimise_question && press n && wait_prompt "%O2="; }

# --- Ctrl-C at every kind of prompt -----------------------------------------

case_interrupt() {
    open_terminal && start_program && "$1" || return 1
    press C-c
    expect_status 130 && expect_quiet_stderr && expect_restored
}

# --- keys no prompt asked for -------------------------------------------------

# Sequences a terminal sends for keys that are not characters. Each holds,
# after its ESC, a letter that some prompt takes: F1 ends in P, F2 in Q,
# Left in D, Shift+Tab in Z, rxvt's Ctrl+arrows in a to d, Alt+letter in the
# letter itself, a mouse click in columns 70 and 68 (reported while mouse
# reporting is left on) in f and d; the rest are the Linux console's F4,
# xterm's Shift+F1 and Ctrl+Left, application-mode Left and the numbered
# form of F1.
function_keys=(F1 F2 F3 F4 F10 Left Right Up Down Home End PPage NPage IC DC BTab)
letter_sequences=(
    "1b 4f 61" "1b 4f 62" "1b 4f 63" "1b 4f 64"
    "1b 61" "1b 66" "1b 69" "1b 70" "1b 71" "1b 64" "1b 74" "1b 78" "1b 79" "1b 6e"
    "1b 5b 4d 20 66 21" "1b 5b 4d 20 64 21"
    "1b 5b 5b 44" "1b 5b 31 3b 32 50" "1b 5b 31 3b 35 44" "1b 4f 44" "1b 5b 31 31 7e"
)
send_sequences() {
    local sequence
    press "${function_keys[@]}"
    for sequence in "${letter_sequences[@]}"; do send_bytes $sequence; done
}
# Control characters that a line editor takes for editing or the end of
# input. They are keys all the same: where any key answers they answer, and
# everywhere else they are ignored; Ctrl-L only repaints the screen.
control_keys=(C-a C-d C-e C-u C-w C-l Tab)
send_unasked() {
    send_sequences
    press "${control_keys[@]}"
}

# The yes/no answer takes any key; none of these is one, so the n that
# follows is the answer, and nothing of them was echoed.
case_keys_at_confirmation() {
    open_terminal && start_program && reach_confirmation || return 1
    send_sequences
    press n
    wait_prompt "Enter maximum desired PpO2 on decompression: " || return 1
    local answer
    answer=$(screen_text | grep -F "Is this correct?")
    [ "$(squeeze "$answer")" = "Max PpO2 on decompression is: 1.6 Is this correct? (Y or N)n" ] ||
        fail "the answer row is not \"...(Y or N)n\": $answer" || return 1
    press C-c
    expect_status 130 && expect_restored
}

# In a typed field nothing but the typed characters is echoed or taken;
# Backspace stops at the start of the field, Esc alone is dropped.
case_keys_in_field() {
    open_terminal && start_program && reach_depth_field || return 1
    send_unasked
    press BSpace BSpace BSpace
    type_text 9
    press BSpace
    press_alone Escape || return 1
    expect_idle || return 1
    type_text 100
    wait_prompt "Depth=100" || fail "the field is not \"Depth=100\": $(before_cursor)" || return 1
    press Enter
    wait_prompt "Time=" || return 1
    send_unasked
    type_text 10
    press Enter
    wait_for "100ft / 10min Air" && main_menu_shown || return 1
    press Q
    expect_status 0 && expect_restored
}

# At the deco gas list rxvt's Ctrl+arrows end in a to d and Alt+f in f:
# none marks a gas. The b pressed after them is the only change.
case_keys_at_deco() {
    open_terminal && start_program && reach_deco_selection || return 1
    send_unasked
    press b
    wait_marks "a b" "black on grey" || return 1
    press b f i Enter
    wait_for " 10ft / 39min 100% O2" && main_menu_shown || return 1
    press Q
    expect_status 0 && expect_restored
}

# Gas setup: no Alt+letter leaves the list or chooses a gas; and at
# "Optimize (y/n)?", which takes any key, no sequence is an answer, Alt+y
# and Alt+n included.
case_keys_at_gas_setup() {
    open_terminal && start_program && reach_gas_list || return 1
    send_unasked
    press c
    wait_prompt "Optimize (y/n)?" || return 1
    send_sequences
    press y
    wait_prompt "Depth=" || fail "a sequence answered the question: $(before_cursor)" || return 1
    type_text "100 130 1.4"
    press Enter
    wait_for "c. Nitrox 35" || return 1
    press x
    main_menu_shown || return 1
    press Q
    expect_status 0 && expect_restored
}

# The warning, the 73 lines of the plan, and the form feed on a line of its own.
printed_lines_of() {
    [ "$(grep -c "" "$1" 2>/dev/null)" = "$2" ] && [ "$(tail -c 1 "$1" | od -An -tu1 | tr -d " ")" = 12 ]
}
printed_lines() { printed_lines_of "$work/printer" "$1"; }

# A plan of three pages in the Print menu: two dives to 600 ft, each with
# its ascent.
enter_long_plan() {
    local segment
    for segment in "600ft / 30min TMX 17%O2/17%He" "600ft / 1565min TMX 17%O2/17%He"; do
        enter_segment h 600 30 "$segment" && press D && wait_for "(ENTER) when done" || return 1
        # The plan has scrolled its heading away.
        press Enter
        wait_for "(G)as Setup" || return 1
    done
    wait_for " 10ft / 3436min TMX 17%O2/17%He"
}

# The Print menu with three pages. F1 would print, F2 leave and reset,
# Left page down: after them the first D shows the second page, nothing was
# printed, and the plan is still there to print.
case_keys_at_print_menu() {
    local second_page="110ft / 98min TMX 17%O2/17%He" third_page="200ft / 1582min TMX 17%O2/17%He"
    rm -f "$work/printer"
    open_terminal && start_program "TESKPLAN_PRINTER=$work/printer" && reach_main_menu || return 1
    enter_long_plan || return 1
    press P
    wait_for "(T)op" || return 1
    send_unasked
    press D
    wait_for "$second_page" || return 1
    ! shows "$third_page" || fail "a sequence paged down" || return 1
    [ ! -e "$work/printer" ] || fail "a sequence printed" || return 1
    press T
    wait_for "Dive plan" && wait_gone "$second_page" || return 1
    press P
    await "the printed table" printed_lines 76 || return 1
    press Q
    main_menu_shown && wait_gone "600ft / " || return 1
    press Q
    expect_status 0 && expect_restored
}

# A printer that would keep the program waiting, a FIFO with no reader, is a
# printer that cannot be opened: P prints nothing and the Print menu answers
# the next key at once, with the plan as it was. Once the FIFO has a reader,
# the same plan prints whole.
drain_printer() { dd if="$work/printer" iflag=nonblock bs=65536 status=none >>"$work/printed" 2>/dev/null || true; }
printed_through_fifo() { drain_printer && printed_lines_of "$work/printed" "$1"; }
case_printer_without_reader() {
    local second_page="110ft / 98min TMX 17%O2/17%He"
    rm -f "$work/printer" "$work/printed"
    mkfifo "$work/printer" || fail "no FIFO" || return 1
    open_terminal && start_program "TESKPLAN_PRINTER=$work/printer" && reach_main_menu || return 1
    enter_long_plan || return 1
    press P
    wait_for "(T)op" || return 1
    press P D
    wait_for "$second_page" || return 1
    press T
    wait_for "Dive plan" && wait_gone "$second_page" || return 1
    # A reader that never waits for a writer: the FIFO opened for reading and
    # writing, its contents taken as they come.
    local reader
    exec {reader}<>"$work/printer"
    press P
    await "the printed table" printed_through_fifo 76 || return 1
    exec {reader}>&-
    press Q
    main_menu_shown && wait_gone "600ft / " || return 1
    press Q
    expect_status 0 && expect_quiet_stderr && expect_restored
}

# --- UTF-8 text -------------------------------------------------------------

# Cyrillic, CJK and emoji. Without their top bit the bytes of "Пр" are P
# and Q, of "中文" d and f, of "€" b: each would act if a byte were cut to
# seven bits, or taken as a key at all.
case_utf8() {
    open_terminal && start_program && reach_main_menu || return 1
    send_utf8 "Привет 中文 € 😀"
    press L
    wait_for "i. 100% O2" || return 1
    send_utf8 "中€é"
    press a
    wait_for "  Air" && wait_prompt "Depth=" || return 1
    type_text 1
    send_utf8 "é"
    type_text 0
    send_utf8 "€中"
    type_text 0
    wait_prompt "Depth=100" || fail "the field is not \"Depth=100\": $(before_cursor)" || return 1
    press Enter
    wait_prompt "Time=" && type_text 10 && press Enter || return 1
    wait_for "100ft / 10min Air" && main_menu_shown || return 1
    press D
    wait_for "(ENTER) when done" || return 1
    send_utf8 "中文"
    press c
    wait_marks "a c" "black on grey" || return 1
    press C-c
    expect_status 130 && expect_quiet_stderr && expect_restored
}

# --- typed values -----------------------------------------------------------

# Depths are whole feet read as atoi reads them: the digits at the start.
# ENTER alone is no answer; the field waits on a row of its own.
depth_values=(
    "-0  |  0ft / 10min Air"
    "1e99|  1ft / 20min Air"
    "nan |  0ft / 30min Air"
    "+7  |  7ft / 40min Air"
)
case_typed_depths() {
    open_terminal && start_program && reach_main_menu || return 1
    local row typed line
    for row in "${depth_values[@]}"; do
        IFS='|' read -r typed line <<<"$row"
        typed=$(trim "$typed")
        press L
        wait_for "i. 100% O2" && press a && wait_prompt "Depth=" || return 1
        expect_waiting || return 1
        type_text "$typed"
        wait_prompt "$typed" && press Enter || return 1
        wait_prompt "Time=" || fail "\"$typed\": ${failure}" || return 1
        type_text 10
        press Enter
        wait_for "$line" || fail "\"$typed\": ${failure}" || return 1
        main_menu_shown || return 1
    done
    press Q
    expect_status 0 && expect_restored
}

# ENTER alone ends an empty line, which answers nothing: the field waits at
# the start of the next row.
expect_waiting() {
    press Enter
    await "the empty line to end" cursor_at_line_start || return 1
    [ -z "$(before_cursor)" ] || fail "an empty line was answered: $(before_cursor)"
}

# Typed text refused by a field brings its prompt back; a 200-character line
# is refused whole. Its last four characters are unlike the rest and stay on
# one row wherever it wraps, so that its echo is known to be complete.
long_line="$(printf '1%.0s' {1..192})23456789"
po2_refused=("1e99" "nan" "inf" "-0" "0x1" "$long_line")
percent_refused=("1e99" "nan" "-inf" "2$long_line")

# Types `typed`, waits for its echo, ends the line and waits for the prompt
# that follows: the same one again when the value is refused.
answer() {
    local typed="$1" next="$2"
    if [ ${#typed} -gt 20 ]; then paste_text "$typed"; else type_text "$typed"; fi
    wait_prompt "${typed: -4}" || return 1
    press Enter
    wait_prompt "$next" || fail "\"${typed:0:20}\" is not followed by \"$next\": $(before_cursor)"
}

case_typed_po2() {
    open_terminal && start_program && reach_po2_field || return 1
    local typed
    expect_waiting || return 1
    type_text 1.4
    press Enter
    wait_prompt "Is this correct?? (Y or N)" || return 1
    press n
    wait_prompt "PpO2 on decompression: " || return 1
    for typed in "${po2_refused[@]}"; do
        answer "$typed" "PpO2 on decompression: " || return 1
    done
    type_text 1.5
    press Enter
    wait_prompt "Max PpO2 on decompression is: 1.50      Is this correct?? (Y or N)" || return 1
    press y
    main_menu_shown || return 1
    press Q
    expect_status 0 && expect_restored
}

# A typed -0 is the percentage 0: the gas is named with 0, never "-0".
case_typed_percentages() {
    open_terminal && start_program && reach_percent_field || return 1
    local typed
    expect_waiting || return 1
    for typed in "${percent_refused[@]}"; do
        answer "$typed" "%O2=" || return 1
    done
    answer "-0" "%He=" || return 1
    answer "nan" "%O2=" || return 1
    type_text "-0 -0"
    press Enter
    wait_for "c. Nitrox  0" || return 1
    press x
    main_menu_shown || return 1
    press Q
    expect_status 0 && expect_restored
}

# A 200-character depth wraps and scrolls inside the menu window only; the
# graph and the plan beside it stay as they were.
right_of_menu() { screen_text | while IFS= read -r row; do echo "${row:21}"; done; }
case_long_depth() {
    open_terminal && start_program && reach_main_menu || return 1
    enter_segment a 100 10 "100ft / 10min Air" || return 1
    main_menu_shown || return 1
    local beside
    beside=$(right_of_menu)
    press L
    wait_for "i. 100% O2" && press a && wait_prompt "Depth=" || return 1
    answer "$long_line" "Depth=" || return 1
    [ "$(right_of_menu)" = "$beside" ] || fail "the typed line reached the graph or the plan" || return 1
    type_text 60
    press Enter
    wait_prompt "Time=" && type_text 10 && press Enter || return 1
    wait_for " 60ft / 20min Air" || return 1
    press Q
    expect_status 0 && expect_restored
}

# --- a plan interrupted ------------------------------------------------------

# Where a plan is interrupted: how to get there, a key that would act there,
# and how to carry on.
places=(
    "mid_plan   |reach_mid_plan   |Q|resume_mid_plan"
    "deco_marks |reach_deco_marks |b|resume_deco_marks"
    "depth_typed|reach_depth_typed|0|resume_depth_typed"
    "confirmation|reach_confirmation|n|resume_confirmation"
    "optimise   |reach_optimise_question|y|resume_optimise"
)
place() {
    local row name
    for row in "${places[@]}"; do
        IFS='|' read -r name reach key resume <<<"$row"
        if [ "$(trim "$name")" = "$1" ]; then
            reach=$(trim "$reach") resume=$(trim "$resume")
            return 0
        fi
    done
    return 1
}
resume_mid_plan() { press P && wait_for "  CNS Oxygen Dose = 23%"; }
resume_deco_marks() { wait_marks "a f i" "black on grey" && press Enter && wait_for " 10ft / 39min 100% O2"; }
resume_depth_typed() {
    type_text 5 && wait_prompt "Depth=125" && press Enter && wait_prompt "Time=" &&
        type_text 10 && press Enter && wait_for "125ft / 10min Air"
}
resume_confirmation() { press n && wait_prompt "Enter maximum desired PpO2 on decompression: "; }
resume_optimise() { press y && wait_prompt "Depth="; }

# The screen with its colours, to compare with itself later.
same_screen() { [ "$(screen_attributes)" = "$1" ]; }

# Too small a terminal hides the plan behind a request; a key typed then is
# not taken, and the plan comes back whole when the size does.
case_resize_at() {
    local reach key resume
    place "$1" || fail "no place $1" || return 1
    open_terminal && start_program && "$reach" || return 1
    local before
    before=$(screen_attributes)
    tmx resize-window -t term -x 20 -y 2
    await "the small size to be seen" shows "Tesk Plan needs" || return 1
    tmx resize-window -t term -x 60 -y 20
    size_request 60x20 || return 1
    press "$key"
    expect_idle || return 1
    tmx resize-window -t term -x 80 -y 25
    await "the plan to come back" same_screen "$before" || return 1
    ! has_ended || fail "a key typed while the terminal was small ended the program" || return 1
    "$resume" || return 1
    press C-c
    expect_status 130 && expect_restored
}

# Run straight from the shell, as the terminal cases on suspension are: a
# shell between the two would be reported stopped, and its prompt drawn,
# before the program has given the screen back.
start_directly() {
    type_text "${1:+$1 }'$program' 2>'$work/stderr'"
    press Enter
}
# The status and the modes as the shell has them once the program is gone.
record_directly() {
    wait_prompt "$prompt" || return 1
    type_text "status=\$?; stty -a >'$work/stty'; echo \$status >'$work/status'"
    press Enter
}
suspend() {
    press C-z
    wait_for "Stopped" && wait_prompt "$prompt"
}
bring_back() {
    type_text "fg"
    press Enter
}

# Suspended and brought back with fg, the program shows the same screen,
# colours and all, and carries on where it was.
case_suspend_at() {
    local reach key resume
    place "$1" || fail "no place $1" || return 1
    open_terminal && start_directly && "$reach" || return 1
    local before
    before=$(screen_attributes)
    suspend && bring_back || return 1
    await "the plan to come back" same_screen "$before" && expect_idle || return 1
    "$resume" || return 1
    press C-c
    record_directly && expect_status 130 && expect_quiet_stderr && expect_restored
}

# The terminal made smaller while the program is stopped, and larger again
# after fg: the window-size signal of the first change went to the shell,
# and the program learns of it on its way back, before any key.
case_suspend_resized() {
    local reach key resume
    place "$1" || fail "no place $1" || return 1
    open_terminal && start_directly && "$reach" || return 1
    local before
    before=$(screen_attributes)
    suspend || return 1
    tmx resize-window -t term -x 60 -y 20
    bring_back
    size_request 60x20 || return 1
    tmx resize-window -t term -x 80 -y 25
    await "the plan to come back" same_screen "$before" || return 1
    "$resume" || return 1
    press C-c
    record_directly && expect_status 130 && expect_quiet_stderr && expect_restored
}

# --- the terminal goes away ------------------------------------------------

has_gone() { [ ! -e "/proc/$1" ]; }

# Closing the terminal hangs up the shell, which hangs up its jobs; the
# program ends as a hangup ends it, with nothing to say and nothing left
# running.
case_hangup_at() {
    local reach key resume pid
    place "$1" || fail "no place $1" || return 1
    open_terminal && start_program && "$reach" || return 1
    pid=$(program_pid) || fail "no program" || return 1
    tmx kill-window -t term
    expect_status 129 && expect_quiet_stderr || return 1
    await "the program to go" has_gone "$pid"
}

is_stopped() { [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = T ]; }

# A program stopped by Ctrl-Z when the terminal closes: the shell wakes it
# to take the hangup, and it must not stay behind stopped. The shell may
# report the runner stopped before the program is, so the program's own
# state is awaited.
case_hangup_stopped() {
    local pid
    open_terminal && start_program && reach_mid_plan || return 1
    pid=$(program_pid) || fail "no program" || return 1
    press C-z
    await "the program to stop" is_stopped "$pid" || return 1
    tmx kill-window -t term
    expect_status 129 && expect_quiet_stderr || return 1
    await "the program to go" has_gone "$pid"
}

# A terminal left non-blocking by another program answers a read at once
# with no key; the program waits for its keys all the same.
case_non_blocking() {
    local nonblocking="perl -MFcntl -e 'fcntl(STDIN, F_SETFL, fcntl(STDIN, F_GETFL, 0) | O_NONBLOCK)';"
    open_terminal && start_program "$nonblocking" && reach_main_menu || return 1
    expect_idle || return 1
    enter_segment a 100 10 "100ft / 10min Air" || return 1
    press Q
    expect_status 0 && expect_quiet_stderr && expect_restored
}

# A terminal type that is unknown, unset or cannot place the cursor: a
# one-line message and status 2, with the terminal as it was.
terminal_types=(
    "unknown |TERM=no-such-terminal|unknown terminal type \"no-such-terminal\""
    "unset   |TERM=                |TERM is not set"
    "dumb    |TERM=dumb            |this terminal cannot place the cursor"
)
case_unusable_terminal() {
    local row name setting message
    for row in "${terminal_types[@]}"; do
        IFS='|' read -r name setting message <<<"$row"
        open_terminal && start_program "$(trim "$setting")" || return 1
        expect_status 2 && expect_stderr_line "$message" && expect_modes ||
            fail "$(trim "$name"): ${failure}" || return 1
    done
}

# Standard input closed, a directory, opened for writing only, or a file that
# ends inside a typed field: a one-line message, status 2, and at once; a
# program that spun on the failed read would be gone much later or never.
input_ways=(
    "closed       |<&-          |cannot read the keyboard"
    "directory    |</           |cannot read the keyboard"
    "write only   |0>/dev/null  |cannot read the keyboard"
    "ends in field|<\$work/keys |input has ended"
)
case_input_unusable() {
    local row name redirection message
    printf cbayLa1 >"$work/keys"
    for row in "${input_ways[@]}"; do
        IFS='|' read -r name redirection message <<<"$row"
        redirection=$(trim "$redirection")
        open_terminal && start_program "${redirection/'$work'/$work}" || return 1
        await "the runner" test -s "$work/runner.pid" || return 1
        local patience=2
        expect_status 2 || fail "$(trim "$name"): ${failure}" || return 1
        patience=10
        expect_stderr_line "$message" && expect_restored || fail "$(trim "$name"): ${failure}" || return 1
    done
}

# --- terminal replies and sequences cut by a resize ---------------------------

# Replies a terminal sends to queries another program made: a DCS reply to a
# request for the current rendition, and a background-colour report (OSC 11)
# ended by ST or by BEL. Their letters would choose bias b and answer the
# PpO2 question, and at the main menu reset the plan, open the gas setup and
# type into its fields.
dcs_reply="1b 50 31 24 72 30 6d 1b 5c"
colour_reply="1b 5d 31 31 3b 72 67 62 3a 30 30 30 30 2f 30 30 30 30 2f 30 30 30 30 1b 5c"
colour_reply_bel="1b 5d 31 31 3b 72 67 62 3a 30 30 30 30 2f 30 30 30 30 2f 30 30 30 30 07"
# Each reply whole, then split across reads: after ESC, after the
# introducer, in the middle of the text, between ESC and its backslash. The
# wait for the rest of a sequence (ESCDELAY) is long enough for each part to
# be watched being read, however slow the machine.
send_replies() {
    local reply
    for reply in "$dcs_reply" "$colour_reply" "$colour_reply_bel"; do
        send_read $reply || return 1
    done
    send_read 1b && send_read 50 31 24 && send_read 72 30 6d 1b && send_read 5c || return 1
    send_read 1b 5d && send_read 31 31 3b 72 67 && send_read 62 3a 30 30 30 30 2f 30 30 30 30 2f &&
        send_read 30 30 30 30 07
}
reach_main_plan() { reach_main_menu && enter_segment a 100 10 "100ft / 10min Air" && main_menu_shown; }
# L still opens the gas choice, and the plan is still there.
plan_untouched() {
    press L
    wait_for "Choose Mix" || fail "$1 acted: ${failure}" || return 1
    shows "100ft / 10min Air" || fail "$1 changed the plan"
}

case_replies() {
    open_terminal && start_program "ESCDELAY=5000" && rate_menu_shown || return 1
    press c
    wait_for "     b. 16-Compartment Parallel" && press b && wait_for "Extra Conservative (-20%)" || return 1
    send_replies || return 1
    press a
    wait_prompt "Max PpO2 on decompression is: 1.6      Is this correct? (Y or N)" ||
        fail "a reply answered the bias menu: ${failure}" || return 1
    send_replies || return 1
    press y
    main_menu_shown || fail "a reply answered the PpO2 question: ${failure}" || return 1
    enter_segment a 100 10 "100ft / 10min Air" && main_menu_shown || return 1
    send_replies || return 1
    plan_untouched "a reply" || return 1
    press C-c
    expect_status 130 && expect_quiet_stderr && expect_restored
}

# A resize or a resume after Ctrl-Z in the middle of a sequence: its rest
# is still part of it. F2 (ESC O Q) ends in Q, Quit, and Left (ESC [ D) in
# D, Deco. The wait for the rest of a sequence (ESCDELAY) is long enough for
# the screen to be watched; a resume starts it again, so the program may stay
# stopped for longer than that.
case_sequence_resized() {
    open_terminal && start_program "ESCDELAY=5000" && reach_main_plan || return 1
    local before
    before=$(screen_attributes)
    send_read 1b || return 1
    tmx resize-window -t term -x 60 -y 20
    size_request 60x20 || return 1
    tmx resize-window -t term -x 80 -y 25
    await "the plan to come back" same_screen "$before" || return 1
    send_read "$@" || return 1
    plan_untouched "ESC, a resize and $*" || return 1
    press C-c
    expect_status 130 && expect_restored
}
case_sequence_suspended() {
    open_terminal && start_directly "ESCDELAY=4000" && reach_main_plan || return 1
    local before
    before=$(screen_attributes)
    send_read 1b || return 1
    suspend || return 1
    # Stopped for longer than the wait.
    sleep 4.5
    bring_back
    await "the plan to come back" same_screen "$before" || return 1
    send_read 4f 51 || return 1
    plan_untouched "ESC, Ctrl-Z, fg and O Q" || return 1
    press C-c
    record_directly && expect_status 130 && expect_quiet_stderr && expect_restored
}

# --- repainting ------------------------------------------------------------------

cursor_position() { tmx display -p -t term '#{cursor_x} #{cursor_y}'; }
# Text another program writes over the screen stays until Ctrl-L, which
# repaints the whole screen with the cursor where it was, and changes
# nothing else: a typed field keeps its text, a question still waits.
case_repaint_at() {
    local reach key resume
    place "$1" || fail "no place $1" || return 1
    open_terminal && start_program && "$reach" || return 1
    local before cursor
    before=$(screen_attributes)
    cursor=$(cursor_position)
    write_over $'\e[3;25HMessage from root: the boat leaves at noon\e[20;2H#####'
    wait_for "the boat leaves at noon" || return 1
    press C-l
    await "the screen to be repainted" same_screen "$before" || return 1
    [ "$(cursor_position)" = "$cursor" ] || fail "the cursor is at $(cursor_position), not $cursor" || return 1
    "$resume" || return 1
    press C-c
    expect_status 130 && expect_restored
}

# --- the table of cases -------------------------------------------------------

cases=(
    "interrupt_confirmation |case_interrupt reach_confirmation"
    "interrupt_po2_field    |case_interrupt reach_po2_field"
    "interrupt_main_menu    |case_interrupt reach_main_menu"
    "interrupt_gas_choice   |case_interrupt reach_gas_choice"
    "interrupt_depth_field  |case_interrupt reach_depth_typed"
    "interrupt_deco         |case_interrupt reach_deco_marks"
    "interrupt_print_menu   |case_interrupt reach_print_menu"
    "interrupt_gas_list     |case_interrupt reach_gas_list"
    "interrupt_optimise     |case_interrupt reach_optimise_question"
    "interrupt_percent      |case_interrupt reach_percent_field"
    "keys_at_confirmation   |case_keys_at_confirmation"
    "keys_in_field          |case_keys_in_field"
    "keys_at_deco           |case_keys_at_deco"
    "keys_at_gas_setup      |case_keys_at_gas_setup"
    "keys_at_print_menu     |case_keys_at_print_menu"
    "printer_without_reader |case_printer_without_reader"
    "utf8                   |case_utf8"
    "typed_depths           |case_typed_depths"
    "typed_po2              |case_typed_po2"
    "typed_percentages      |case_typed_percentages"
    "long_depth             |case_long_depth"
    "resize_mid_plan        |case_resize_at mid_plan"
    "resize_deco            |case_resize_at deco_marks"
    "resize_depth_field     |case_resize_at depth_typed"
    "suspend_mid_plan       |case_suspend_at mid_plan"
    "suspend_deco           |case_suspend_at deco_marks"
    "suspend_depth_field    |case_suspend_at depth_typed"
    "suspend_resized        |case_suspend_resized mid_plan"
    "hangup_mid_plan        |case_hangup_at mid_plan"
    "hangup_depth_field     |case_hangup_at depth_typed"
    "hangup_stopped         |case_hangup_stopped"
    "input_unusable         |case_input_unusable"
    "unusable_terminal      |case_unusable_terminal"
    "non_blocking           |case_non_blocking"
    "replies                |case_replies"
    "resized_f2             |case_sequence_resized 4f 51"
    "resized_left           |case_sequence_resized 5b 44"
    "suspended_f2           |case_sequence_suspended"
    "repaint_mid_plan       |case_repaint_at mid_plan"
    "repaint_deco           |case_repaint_at deco_marks"
    "repaint_depth_field    |case_repaint_at depth_typed"
    "repaint_confirmation   |case_repaint_at confirmation"
    "repaint_optimise       |case_repaint_at optimise"
)

suite="hostile sessions"
run_cases "$@"
