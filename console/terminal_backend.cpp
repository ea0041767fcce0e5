// The terminal backend: shows the cell screen through ncurses, sending only
// the cells that changed, and reads keys, decoding escape sequences into
// keys that never reach the system. It alone touches terminal settings and
// restores them on every way out.
#include <curses.h>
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

SCREEN* terminal = nullptr;
bool colours = false;
bool full_redraw = true;
bool too_small = false;
screencell shown[cellscreen::height][cellscreen::width];

// What a signal handler needs to give the terminal back, prepared in advance
// because a handler may only call async-signal-safe functions.
termios original_modes;
bool have_original_modes = false;
char restore_sequence[256];
std::size_t restore_length = 0;

void add_restore(const char* capability)
{
    char* value = tigetstr(capability);
    if (value == nullptr || value == reinterpret_cast<char*>(-1))
        return;
    const std::size_t length = std::strlen(value);
    if (restore_length + length >= sizeof restore_sequence)
        return;
    std::memcpy(restore_sequence + restore_length, value, length);
    restore_length += length;
}

extern "C" void on_fatal_signal(int signal_number)
{
    if (restore_length > 0) {
        const ssize_t ignored = write(STDOUT_FILENO, restore_sequence, restore_length);
        (void)ignored;
    }
    if (have_original_modes)
        tcsetattr(STDIN_FILENO, TCSANOW, &original_modes);
    _exit(128 + signal_number);
}

void catch_fatal_signals()
{
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal_number, &action, nullptr);
}

short pair_for(int fg, int bg)
{
    // Pairs are made on first use: the system uses only a few combinations.
    static short pairs[8][8];
    static short allocated = 0;
    short& pair = pairs[fg & 7][bg & 7];
    if (pair == 0 && allocated + 1 < COLOR_PAIRS) {
        static const short curses_colour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                               COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
        pair = ++allocated;
        init_pair(pair, curses_colour[fg & 7], curses_colour[bg & 7]);
    }
    return pair;
}

chtype rendition(const screencell& cell)
{
    if (!colours)
        return cell.bg != 0 ? A_REVERSE : A_NORMAL;
    chtype attributes = COLOR_PAIR(pair_for(cell.fg, cell.bg));
    if (cell.fg >= 8)
        attributes |= A_BOLD;
    return attributes;
}

void present(const cellscreen& screen)
{
    too_small = LINES < cellscreen::height || COLS < cellscreen::width;
    if (too_small) {
        erase();
        mvaddstr(0, 0, "Tesk Plan needs a terminal of at least 80x25.");
        mvaddstr(1, 0, "Please enlarge this one.");
        full_redraw = true;
        refresh();
        return;
    }
    if (full_redraw)
        erase();
    for (int row = 0; row < cellscreen::height; ++row) {
        for (int col = 0; col < cellscreen::width; ++col) {
            const screencell& cell = screen.cells[row][col];
            if (!full_redraw && cell == shown[row][col])
                continue;
            const unsigned char ch = static_cast<unsigned char>(cell.ch);
            mvaddch(row, col, (ch >= ' ' && ch <= '~' ? ch : ' ') | rendition(cell));
            shown[row][col] = cell;
        }
    }
    full_redraw = false;
    move(screen.top + screen.cury - 2, screen.left + screen.curx - 2);
    refresh();
}

[[noreturn]] void input_lost(const cellscreen& screen)
{
    backend::end(2, screen, "");
}

// After ESC, drains the rest of a sequence that terminfo did not decode, so
// that none of its bytes is taken for a key.
void drain_escape_sequence()
{
    timeout(30);
    int next = getch();
    if (next == '[') {
        // Control sequence: parameters, then a final byte from '@' to '~'.
        do
            next = getch();
        while (next != ERR && !(next >= '@' && next <= '~'));
    } else if (next == 'O') {
        getch();
    }
    timeout(-1);
}

}  // namespace

namespace backend {

void start()
{
    if (tcgetattr(STDIN_FILENO, &original_modes) == 0)
        have_original_modes = true;
    terminal = newterm(nullptr, stdout, stdin);
    if (terminal == nullptr) {
        std::fputs("teskplan: cannot use this terminal (is TERM set?)\n", stderr);
        std::exit(2);
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(30);
    const char* no_colour = std::getenv("NO_COLOR");
    colours = has_colors() && (no_colour == nullptr || no_colour[0] == '\0');
    if (colours)
        start_color();
    add_restore("sgr0");
    add_restore("cnorm");
    add_restore("rmkx");
    add_restore("rmcup");
    catch_fatal_signals();
}

int readkey(const cellscreen& screen)
{
    present(screen);
    for (;;) {
        errno = 0;
        const int key = getch();
        if (key == ERR) {
            if (errno == EINTR)
                continue;
            input_lost(screen);
        }
        if (key == KEY_RESIZE) {
            full_redraw = true;
            present(screen);
            continue;
        }
        if (too_small)
            continue;
        if (key == 27) {
            drain_escape_sequence();
            continue;
        }
        if (key == KEY_ENTER || key == '\n' || key == '\r')
            return 13;
        if (key == KEY_BACKSPACE || key == 127 || key == 8)
            return 8;
        if (key < 0 || key > 255)
            continue;
        return key;
    }
}

void discardtypeahead() { flushinp(); }

void end(int status, const cellscreen&, const char* message)
{
    if (terminal != nullptr) {
        endwin();
        if (status == 2)
            std::fputs("teskplan: the terminal's input has ended\n", stderr);
    }
    if (message[0] != '\0')
        std::printf("%s\n", message);
    std::fflush(stdout);
    std::exit(status);
}

}  // namespace backend
