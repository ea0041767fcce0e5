// The terminal backend: shows the cell screen through ncurses, sending only
// the cells that changed, and reads keys, decoding escape sequences into
// keys that never reach the system. It alone touches terminal settings and
// restores them on every way out.
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "backend.h"

namespace {

constexpr int key_escape = 27;
constexpr int no_key = -1;
// How long the rest of an escape sequence may take to arrive. Generous, so
// that a sequence split by a slow link is still drained whole rather than
// read as letters; the only cost is that a key typed this soon after a lone
// Esc is taken for part of it.
constexpr int sequence_wait_ms = 100;

SCREEN* terminal = nullptr;
bool colours = false;
bool bright_colours = false;
bool repaint = true;
bool too_small = false;
bool resized = false;
screencell shown[cellscreen::height][cellscreen::width];

// What a signal handler needs to give the terminal back, prepared in advance
// because a handler may only call async-signal-safe functions.
constexpr int fatal_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
termios original_modes;
bool have_original_modes = false;
char restore_sequence[128];
std::size_t restore_length = 0;
bool keyboard_is_terminal = false;
bool hangup_caught = false;

// A string capability of the terminal, or nullptr when it has none.
const char* capability(const char* name)
{
    const char* value = tigetstr(name);
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

void add_restore(const char* name)
{
    const char* value = capability(name);
    if (value == nullptr)
        return;
    const std::size_t length = std::strlen(value);
    if (restore_length + length > sizeof restore_sequence)
        return;
    std::memcpy(restore_sequence + restore_length, value, length);
    restore_length += length;
}

[[noreturn]] void end_by_signal(int signal_number)
{
    if (restore_length > 0) {
        const ssize_t ignored = write(STDOUT_FILENO, restore_sequence, restore_length);
        (void)ignored;
    }
    if (have_original_modes)
        tcsetattr(STDOUT_FILENO, TCSANOW, &original_modes);
    _exit(128 + signal_number);
}

extern "C" void on_fatal_signal(int signal_number) { end_by_signal(signal_number); }

sigset_t fatal_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : fatal_signals)
        sigaddset(&set, signal_number);
    return set;
}

void catch_fatal_signals()
{
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    action.sa_mask = fatal_signal_set();
    for (const int signal_number : fatal_signals) {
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
        return cell.bg != 0 ? A_REVERSE : A_NORMAL;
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
    refresh();
}

void present(const cellscreen& screen)
{
    too_small = LINES < cellscreen::height || COLS < cellscreen::width;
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
            const screencell& cell = screen.cells[row][col];
            if (!repaint && cell == shown[row][col])
                continue;
            const unsigned char ch = static_cast<unsigned char>(cell.ch);
            mvaddch(row, col, (ch >= ' ' && ch <= '~' ? ch : ' ') | rendition(cell));
            shown[row][col] = cell;
        }
    }
    repaint = false;
    move(screen.top + screen.cury - 2, screen.left + screen.curx - 2);
    refresh();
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
    if (cause == 0)
        std::fputs("teskplan: the keyboard input has ended\n", stderr);
    else
        std::fprintf(stderr, "teskplan: cannot read the keyboard: %s\n", std::strerror(cause));
    std::exit(2);
}

// Whether a key read that failed with no error means the input has ended.
// curses keeps a read that a window-size signal cut short and may hand it
// out later as such a failure; the keyboard then has nothing to read, or a
// key waiting. An input that has ended reports a hangup, or stays readable
// and fails again.
bool input_ended(bool failed_before)
{
    pollfd keyboard{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&keyboard, 1, 0);
    if (ready == 0)
        return false;
    if (ready > 0 && (keyboard.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return true;
    return failed_before;
}

// The next key, waiting as long as it takes; an input that has ended or
// failed ends the program rather than being asked again.
int nextkey()
{
    bool failed = false;
    for (;;) {
        errno = 0;
        const int key = getch();
        if (key != ERR)
            return key;
        const int cause = errno;
        if (cause == EINTR)
            continue;
        if (cause != 0 || input_ended(failed))
            input_lost(cause);
        failed = true;
    }
}

// The next byte of an escape sequence, or no_key when none follows in time.
int sequencebyte()
{
    timeout(sequence_wait_ms);
    const int key = getch();
    timeout(-1);
    if (key == KEY_RESIZE) {
        resized = true;
        return no_key;
    }
    return key == ERR ? no_key : key;
}

bool parameter_byte(int key) { return key >= 0x20 && key <= 0x3f; }

// The application keypad (ESC O and a letter) stands for the keypad's own
// characters; it is what a terminal left in that mode sends for them.
int keypad_key(int final_byte)
{
    static constexpr char finals[] = "pqrstuvwxynkmjoM";
    static constexpr char keys[] = "0123456789.+-*/\r";
    for (std::size_t i = 0; finals[i] != '\0'; ++i)
        if (finals[i] == final_byte)
            return keys[i];
    return no_key;
}

// Reads the rest of a sequence that began with ESC: a control sequence
// (ESC [ parameters final), a single shift (ESC O parameters final), the
// Linux console's function keys (ESC [ [ letter), a mouse report (ESC [ M
// and three bytes), or ESC and one key as Alt sends it. Only a keypad key
// comes out of it; arrows, function keys, Home, PgUp and the rest are
// drained whole, and Esc alone gives nothing.
int decode_escape()
{
    int key = sequencebyte();
    while (key == key_escape)
        key = sequencebyte();
    if (key == '[') {
        key = sequencebyte();
        if (key == '[') {
            sequencebyte();
            return no_key;
        }
        // A mouse report in the classic encoding: three bytes of button and
        // position, any of which may be a letter. A terminal sends it while
        // mouse reporting is on, as another program may have left it.
        if (key == 'M') {
            for (int i = 0; i < 3; ++i)
                sequencebyte();
            return no_key;
        }
        while (parameter_byte(key))
            key = sequencebyte();
        return no_key;
    }
    if (key == 'O') {
        key = sequencebyte();
        while (parameter_byte(key))
            key = sequencebyte();
        return keypad_key(key);
    }
    return no_key;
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
    // terminfo is asked first: a newterm that fails keeps what it had
    // allocated, which a leak check at exit reports.
    int lookup = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &lookup) == OK) {
        del_curterm(cur_term);
        terminal = newterm(nullptr, stdout, stdin);
    }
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
    // its normal keypad mode, where the keypad sends digits and ENTER.
    keypad(stdscr, FALSE);
    const char* no_colour = std::getenv("NO_COLOR");
    colours = has_colors() && (no_colour == nullptr || no_colour[0] == '\0');
    if (colours) {
        start_color();
        bright_colours = COLORS >= 16;
    }
    add_restore("sgr0");
    add_restore("cnorm");
    add_restore("rmcup");
    catch_fatal_signals();
    suspend_without_restart();
}

int readkey(const cellscreen& screen)
{
    present(screen);
    for (;;) {
        int key = nextkey();
        if (key == key_escape)
            key = decode_escape();
        if (key == KEY_RESIZE || resized) {
            resized = false;
            repaint = true;
            present(screen);
            continue;
        }
        // The diver cannot see what a key would answer.
        if (too_small)
            continue;
        if (key == '\r' || key == '\n')
            return 13;
        if (key == 127)
            return 8;
        if (key < 0 || key > 255)
            continue;
        return key;
    }
}

void discardtypeahead() { flushinp(); }

void end(int status, const cellscreen&, const char* message)
{
    hold_fatal_signals();
    if (terminal != nullptr)
        endwin();
    if (message[0] != '\0')
        std::printf("%s\n", message);
    std::fflush(stdout);
    std::exit(status);
}

}  // namespace backend
