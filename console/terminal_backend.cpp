// The terminal backend: shows the cell screen through ncurses, sending only
// the cells that changed, and reads keys, decoding escape sequences into
// keys that never reach the system. It alone touches terminal settings and
// restores them on every way out.
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "backend.h"
#include "keydecoder.h"

namespace {

constexpr int ctrl_l = 12;
// How long the rest of an escape sequence may take to arrive, unless ESCDELAY
// says otherwise. Generous, so that a sequence split by a slow link is still
// drained whole rather than read as letters; the only cost is that a key
// typed this soon after a lone Esc is taken for part of it.
constexpr int sequence_wait_ms = 100;
constexpr int longest_sequence_wait_ms = 10000;

// The screen ncurses begins before it reads terminfo, held here so that it
// stays reachable when newterm fails on a terminal type terminfo does not
// know and keeps it.
SCREEN* begun = nullptr;
SCREEN* terminal = nullptr;
bool colours = false;
bool bright_colours = false;
bool repaint = true;
bool too_small = false;
screencell shown[cellscreen::height][cellscreen::width];
keydecoder::decoder decoder;

// ncurses sends what it holds at every move of the cursor until the first
// endwin, which would make a screen dozens of writes. It writes to a
// descriptor of its own, a copy of standard output's; during an update that
// descriptor is a file in memory, whose bytes then go to the terminal in one
// write.
int curses_output = -1;
int staging = -1;

// How a marked cell (one with a background) shows on a terminal without
// colours: reverse video, or the first of standout, bold and underline the
// terminal has. With none of them, `marker` is drawn in the blank after a
// marked run instead.
chtype marked_rendition = A_REVERSE;
bool marks_need_marker = false;
constexpr char marker = '*';

// What a signal handler needs to give the terminal back, prepared in advance
// because a handler may only call async-signal-safe functions. Crash signals
// are raised again with their default action once the terminal is back, so
// that the status and any core dump stay true.
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
termios original_modes;
bool have_original_modes = false;
bool keyboard_is_terminal = false;
bool hangup_caught = false;
bool alternate_screen = false;

// Bytes for the terminal, expanded from terminfo with their padding. There
// are two sets, so that a signal arriving while one is rebuilt after a
// resize finds the other whole.
struct restore_bytes {
    // The attributes and the cursor back to normal, then the shell's own
    // screen, or the cursor on a fresh line below the program's screen.
    char all[256];
    std::size_t all_length;
    // Only the cursor's move below the screen, written after endwin on a
    // terminal without an alternate screen.
    char below[64];
    std::size_t below_length;
};
restore_bytes restores[2];
volatile std::sig_atomic_t restore_ready = -1;

// Where tputs sends its bytes while a restore is prepared.
char* expanding = nullptr;
std::size_t expanding_capacity = 0;
std::size_t* expanding_length = nullptr;

extern "C" int append_expanded(int byte)
{
    if (*expanding_length < expanding_capacity)
        expanding[(*expanding_length)++] = static_cast<char>(byte);
    return byte;
}

void expand(const char* value, char* into, std::size_t capacity, std::size_t& length)
{
    if (value == nullptr)
        return;
    expanding = into;
    expanding_capacity = capacity;
    expanding_length = &length;
    tputs(value, 1, append_expanded);
}

// A string capability of the terminal, or nullptr when it has none.
const char* capability(const char* name)
{
    const char* value = tigetstr(name);
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// The cursor to the start of the row below the program's screen, scrolling
// when that screen reaches the terminal's last row.
void expand_below(char* into, std::size_t capacity, std::size_t& length)
{
    const int lowest = too_small ? 1 : cellscreen::height - 1;
    const int row = lowest + 1 < LINES ? lowest + 1 : LINES - 1;
    const char* cup = capability("cup");
    if (cup != nullptr)
        expand(tiparm(cup, row, 0), into, capacity, length);
    if (row <= lowest)
        expand("\r\n", into, capacity, length);
}

// Prepares what a signal handler and an ending write; again whenever the
// size or the layout of the screen changes.
void prepare_restore()
{
    restore_bytes& r = restores[restore_ready == 0 ? 1 : 0];
    r.all_length = 0;
    r.below_length = 0;
    expand(capability("sgr0"), r.all, sizeof r.all, r.all_length);
    expand(capability("cnorm"), r.all, sizeof r.all, r.all_length);
    if (alternate_screen) {
        expand(capability("rmcup"), r.all, sizeof r.all, r.all_length);
    } else {
        expand_below(r.all, sizeof r.all, r.all_length);
        expand_below(r.below, sizeof r.below, r.below_length);
    }
    // The bytes are whole before a handler may use them.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    restore_ready = restore_ready == 0 ? 1 : 0;
}

void write_all(const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// `fd` moved to 3 or above, so that a standard stream that was closed stays
// closed rather than becoming the file.
int above_standard_streams(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

// What ncurses writes from here on is kept in the staging file, behind what
// it holds already, until unstage(); false when it goes to the terminal.
bool stage() { return staging >= 0 && dup2(staging, curses_output) >= 0; }

void unstage() { dup2(STDOUT_FILENO, curses_output); }

// Sends the update that refresh() makes, behind what was staged before it,
// in one write.
void refresh_at_once()
{
    // Suspending within the update would leave its bytes unsent while the
    // shell has the terminal.
    sigset_t suspend, previous;
    sigemptyset(&suspend);
    sigaddset(&suspend, SIGTSTP);
    sigprocmask(SIG_BLOCK, &suspend, &previous);
    if (!stage()) {
        refresh();
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        return;
    }
    refresh();
    unstage();
    const off_t length = lseek(staging, 0, SEEK_CUR);
    off_t sent = 0;
    char chunk[16384];
    while (sent < length) {
        const off_t left = length - sent;
        const std::size_t want = left < static_cast<off_t>(sizeof chunk) ? static_cast<std::size_t>(left) : sizeof chunk;
        const ssize_t got = pread(staging, chunk, want, sent);
        if (got <= 0)
            break;
        write_all(chunk, static_cast<std::size_t>(got));
        sent += got;
    }
    lseek(staging, 0, SEEK_SET);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void give_terminal_back()
{
    const int ready = restore_ready;
    if (ready >= 0)
        write_all(restores[ready].all, restores[ready].all_length);
    if (have_original_modes)
        tcsetattr(STDOUT_FILENO, TCSANOW, &original_modes);
}

// After endwin, which on a terminal without an alternate screen leaves the
// cursor on its last row, over the program's screen when that row is in it.
void cursor_below_screen()
{
    const int ready = restore_ready;
    if (!alternate_screen && ready >= 0)
        write_all(restores[ready].below, restores[ready].below_length);
}

[[noreturn]] void end_by_signal(int signal_number)
{
    give_terminal_back();
    _exit(128 + signal_number);
}

extern "C" void on_fatal_signal(int signal_number) { end_by_signal(signal_number); }

extern "C" void on_crash_signal(int signal_number)
{
    give_terminal_back();
    // A fault returns to the instruction that raised it, a sent signal is
    // raised once more; either way the default action ends the program.
    signal(signal_number, SIG_DFL);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal_number);
    sigprocmask(SIG_UNBLOCK, &own, nullptr);
    raise(signal_number);
}

sigset_t fatal_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : ending_signals)
        sigaddset(&set, signal_number);
    for (const int signal_number : crash_signals)
        sigaddset(&set, signal_number);
    return set;
}

void catch_fatal_signals()
{
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    action.sa_mask = fatal_signal_set();
    for (const int signal_number : ending_signals) {
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        // A signal the caller chose to ignore (nohup, a background job)
        // stays ignored.
        if (previous.sa_handler != SIG_IGN) {
            sigaction(signal_number, &action, nullptr);
            if (signal_number == SIGHUP)
                hangup_caught = true;
        }
    }
    action.sa_handler = on_crash_signal;
    for (const int signal_number : crash_signals)
        sigaction(signal_number, &action, nullptr);
}

// Once the program has decided how it ends, a late signal must neither
// change the status nor write the restore sequence a second time.
void hold_fatal_signals()
{
    const sigset_t set = fatal_signal_set();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void (*curses_suspend)(int) = nullptr;

extern "C" void on_suspend(int signal_number) { curses_suspend(signal_number); }

// curses suspends the program on SIGTSTP and, resuming, learns the size the
// terminal has now, but then goes back to the read it was waiting in: the
// resize would wait for the next key. Its handler called from one that does
// not restart the read hands the resize out at once.
void suspend_without_restart()
{
    struct sigaction action {};
    sigaction(SIGTSTP, nullptr, &action);
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN || (action.sa_flags & SA_SIGINFO) != 0)
        return;
    curses_suspend = action.sa_handler;
    action.sa_handler = on_suspend;
    action.sa_flags &= ~SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
}

short pair_for(int fg, int bg)
{
    // Pairs are made on first use: the system uses only a few combinations.
    static short pairs[16][8];
    static short allocated = 0;
    static const short curses_colour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                           COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    const int foreground = bright_colours ? fg & 15 : fg & 7;
    short& pair = pairs[foreground][bg & 7];
    if (pair == 0 && allocated + 1 < COLOR_PAIRS) {
        pair = ++allocated;
        // The PC palette puts the bright colours eight above the dark ones, as
        // a 16-colour terminal does.
        init_pair(pair, static_cast<short>(curses_colour[foreground & 7] + (foreground & 8)),
                  curses_colour[bg & 7]);
    }
    return pair;
}

chtype rendition(const screencell& cell)
{
    if (!colours)
        return cell.bg != 0 ? marked_rendition : A_NORMAL;
    chtype attributes = COLOR_PAIR(pair_for(cell.fg, cell.bg));
    if (cell.fg >= 8 && !bright_colours)
        attributes |= A_BOLD;
    return attributes;
}

void ask_for_larger_terminal()
{
    char size[64];
    std::snprintf(size, sizeof size, "This one is %dx%d: please make it larger.", COLS, LINES);
    erase();
    mvaddnstr(0, 0, "Tesk Plan needs a terminal of at least 80x25.", COLS);
    mvaddnstr(1, 0, size, COLS);
    refresh_at_once();
}

void present(const cellscreen& screen)
{
    const bool was_small = too_small;
    too_small = LINES < cellscreen::height || COLS < cellscreen::width;
    if (repaint || too_small != was_small)
        prepare_restore();
    if (too_small) {
        repaint = true;
        ask_for_larger_terminal();
        return;
    }
    if (repaint) {
        // After a resize the terminal may hold anything: clear it for real
        // and send every cell.
        clearok(curscr, TRUE);
        erase();
    }
    for (int row = 0; row < cellscreen::height; ++row) {
        for (int col = 0; col < cellscreen::width; ++col) {
            screencell cell = screen.cells[row][col];
            if (marks_need_marker && col > 0 && cell.bg == 0 && cell.ch == ' ' &&
                screen.cells[row][col - 1].bg != 0)
                cell.ch = marker;
            if (!repaint && cell == shown[row][col])
                continue;
            const unsigned char ch = static_cast<unsigned char>(cell.ch);
            mvaddch(row, col, (ch >= ' ' && ch <= '~' ? ch : ' ') | rendition(cell));
            shown[row][col] = cell;
        }
    }
    repaint = false;
    move(screen.top + screen.cury - 2, screen.left + screen.curx - 2);
    refresh_at_once();
}

[[noreturn]] void input_lost(int cause)
{
    hold_fatal_signals();
    // A keyboard terminal that fails or ends has hung up. The kernel tells
    // the shell that owns the terminal, which passes the hangup on to the
    // program only after the failed read may already have woken it; ending
    // as the hangup would makes closing the terminal end the program the
    // same way every time.
    if (keyboard_is_terminal && hangup_caught && (cause == EIO || cause == 0))
        end_by_signal(SIGHUP);
    endwin();
    cursor_below_screen();
    if (cause == 0)
        std::fputs("teskplan: the keyboard input has ended\n", stderr);
    else
        std::fprintf(stderr, "teskplan: cannot read the keyboard: %s\n", std::strerror(cause));
    std::exit(2);
}

// What the keyboard holds after a key read that failed with no error.
// curses keeps a read that a window-size signal cut short and may hand it
// out later as such a failure; the keyboard then has nothing to read, or a
// key waiting. An input that has ended reports a hangup, or stays readable
// and fails again.
enum class keyboard { empty, readable, ended };
keyboard keyboard_after_failure(bool failed_before)
{
    pollfd keyboard_poll{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&keyboard_poll, 1, 0);
    if (ready == 0)
        return keyboard::empty;
    if (ready > 0 && (keyboard_poll.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return keyboard::ended;
    return failed_before ? keyboard::ended : keyboard::readable;
}

keydecoder::milliseconds now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<keydecoder::milliseconds>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// What a read gives besides a byte: no byte within the time allowed, or a
// read cut short by a signal (the program resumed, or the size changed).
constexpr int timed_out = -1;
constexpr int interrupted = -2;

// The next byte or KEY_RESIZE, waiting at most `wait_ms` (for ever when
// negative); an input that has ended or failed ends the program rather than
// being asked again.
int nextbyte(int wait_ms)
{
    bool failed = false;
    for (;;) {
        timeout(wait_ms);
        errno = 0;
        const int key = getch();
        const int cause = errno;
        timeout(-1);
        if (key != ERR)
            return key;
        if (cause == EINTR)
            return interrupted;
        const keyboard state = cause == 0 ? keyboard_after_failure(failed) : keyboard::ended;
        if (state == keyboard::ended)
            input_lost(cause);
        if (state == keyboard::empty && wait_ms >= 0)
            return timed_out;
        failed = true;
    }
}

// How long the rest of a sequence may take: ESCDELAY in milliseconds, as
// curses programs take it, for a link slower than the default allows.
int sequence_wait()
{
    const char* setting = std::getenv("ESCDELAY");
    if (setting == nullptr)
        return sequence_wait_ms;
    const char* end = setting + std::strlen(setting);
    int wait = 0;
    const auto [stop, error] = std::from_chars(setting, end, wait);
    if (error != std::errc{} || stop != end || setting == end || wait < 0 || wait > longest_sequence_wait_ms)
        return sequence_wait_ms;
    return wait;
}

// The marked rendition on a terminal without colours.
void choose_marked_rendition()
{
    const chtype has = termattrs();
    marks_need_marker = false;
    for (const chtype attribute : {A_REVERSE, A_STANDOUT, A_BOLD, A_UNDERLINE}) {
        if ((has & attribute) != 0) {
            marked_rendition = attribute;
            return;
        }
    }
    marked_rendition = A_NORMAL;
    marks_need_marker = true;
}

}  // namespace

namespace backend {

void start()
{
    if (isatty(STDOUT_FILENO) == 0) {
        std::fputs("teskplan: standard output is not a terminal\n", stderr);
        std::exit(2);
    }
    have_original_modes = tcgetattr(STDOUT_FILENO, &original_modes) == 0;
    keyboard_is_terminal = isatty(STDIN_FILENO) != 0;
    // A terminal left non-blocking by another program answers a read with
    // no key at once, which would end the program as if the input had failed.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1 && (flags & O_NONBLOCK) != 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // LINES and COLUMNS left in the environment by a shell that ran in
    // another window would override the size the terminal reports, at start
    // and after every resize.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    // terminfo is read once, by newterm itself, which tells an unknown type.
    std::FILE* output = stdout;
    const int own = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    std::FILE* own_stream = own >= 0 ? fdopen(own, "w") : nullptr;
    if (own_stream != nullptr) {
        output = own_stream;
        curses_output = own;
        staging = above_standard_streams(memfd_create("teskplan-screen", MFD_CLOEXEC));
    } else if (own >= 0) {
        close(own);
    }
    begun = new_prescr();
    if (begun != nullptr)
        terminal = newterm_sp(begun, nullptr, output, stdin);
    if (terminal == nullptr) {
        const char* type = std::getenv("TERM");
        if (type == nullptr || type[0] == '\0')
            std::fputs("teskplan: TERM is not set, so the terminal type is unknown\n", stderr);
        else
            std::fprintf(stderr, "teskplan: unknown terminal type \"%.64s\"\n", type);
        std::exit(2);
    }
    if (capability("cup") == nullptr) {
        endwin();
        std::fputs("teskplan: this terminal cannot place the cursor\n", stderr);
        std::exit(2);
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Escape sequences are decoded here, not by curses: the terminal stays in
    // its normal keypad mode, where the keypad sends digits and ENTER. The
    // bytes that choose it, and the alternate screen newterm chose before,
    // go out with the first screen.
    const bool staged = stage();
    keypad(stdscr, FALSE);
    if (staged)
        unstage();
    const char* no_colour = std::getenv("NO_COLOR");
    colours = has_colors() && (no_colour == nullptr || no_colour[0] == '\0');
    if (colours) {
        start_color();
        bright_colours = COLORS >= 16;
    } else {
        choose_marked_rendition();
    }
    alternate_screen = capability("smcup") != nullptr && capability("rmcup") != nullptr;
    decoder = keydecoder::decoder(sequence_wait());
    prepare_restore();
    catch_fatal_signals();
    suspend_without_restart();
}

int readkey(const cellscreen& screen)
{
    present(screen);
    for (;;) {
        keydecoder::key key = decoder.expire(now());
        if (key.what == keydecoder::kind::none) {
            const int got = nextbyte(decoder.pending() ? decoder.left(now()) : -1);
            if (got == KEY_RESIZE || got == interrupted) {
                if (got == KEY_RESIZE) {
                    repaint = true;
                    present(screen);
                }
                // The program could not read while it was stopped or
                // redrawing: the rest of a sequence gets its whole wait.
                decoder.restart(now());
                continue;
            }
            if (got < 0 || got > 255)
                continue;
            key = decoder.feed(static_cast<unsigned char>(got), now());
        }
        // Only characters are keys of the system's; a keypad key comes as its
        // character, and every other key and sequence ends here.
        if (key.what != keydecoder::kind::character)
            continue;
        // Ctrl-L repaints the whole screen, whatever another program wrote
        // over it, and is no key.
        if (key.code == ctrl_l) {
            repaint = true;
            present(screen);
            continue;
        }
        // The diver cannot see what a key would answer.
        if (too_small)
            continue;
        if (key.code == '\r' || key.code == '\n')
            return 13;
        if (key.code == 127)
            return 8;
        return key.code;
    }
}

void discardtypeahead() { flushinp(); }

void end(int status, const cellscreen&, const char* message)
{
    hold_fatal_signals();
    if (terminal != nullptr) {
        endwin();
        cursor_below_screen();
    }
    if (message[0] != '\0')
        std::printf("%s\n", message);
    std::fflush(stdout);
    std::exit(status);
}

}  // namespace backend
