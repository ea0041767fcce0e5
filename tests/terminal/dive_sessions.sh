#!/bin/bash
# Worked dives in a real terminal: the built program in a private tmux server
# at 80x25 is given a dive's keys (tests/dives/), each once it waits for one,
# and prints to the file named by TESKPLAN_PRINTER. The file holds the
# dive's last table as the other layers' tests expect it (each job empties
# it first), the session ends as the dive says, and the terminal is given
# back. A few dives only, each
# showing what no other terminal case types: the planner's slower layers are
# tested on every dive elsewhere.
#
# Usage: dive_sessions.sh PROGRAM [CASE...] | --list (see terminal_lib.sh)
# Exit status: 0 all passed, 1 a case failed, 77 tmux is missing (skipped).

source "$(dirname "${BASH_SOURCE[0]}")/terminal_lib.sh"

case_dive() {
    read_dive "$1" || return 1
    open_terminal && start_program "TESKPLAN_PRINTER=$work/printer" || return 1
    rate_menu_shown || return 1
    type_keys "$dive_keys" || return 1
    expect_status "$dive_status" && expect_quiet_stderr || return 1
    dive_last_printed >"$work/expected"
    # A session that printed nothing never made the file.
    touch "$work/printer"
    cmp -s "$work/expected" "$work/printer" ||
        fail "the printed tables differ: $(diff <(cat -A "$work/expected") <(cat -A "$work/printer") | head -n 20)" ||
        return 1
    if [ "$dive_status" = 1 ]; then
        expect_modes || return 1
        shows "16HR Decompression stop time limit exceeded" || fail "the message is not left on the screen"
    else
        expect_restored
    fi
}

# Gas setup by percentages, a trimix bottom, two deco gases marked; two plans
# on 12 compartments with gas setup between, the file holding the second; a
# stop that never clears after a printed plan.
cases=(
    "trimix_sixteen_bottom                 |case_dive trimix_sixteen_bottom"
    "two_plans_gas_setup_between           |case_dive two_plans_gas_setup_between"
    "stop_time_limit_after_a_finished_plan |case_dive stop_time_limit_after_a_finished_plan"
)
suite="dive sessions"

run_cases "$@"
