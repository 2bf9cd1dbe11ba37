// The reference for the benchmark's byte counts: paints screens read from a
// file with ncurses, on a pseudo-terminal of 80 x 25 under the terminal type
// given, and prints how many bytes each screen took.
//
// Usage: ncurses_replay TERM FILE
// FILE holds screens one after the other, each a line
//   screen REPAINT COUNTED VISIBLE SHAPE COLUMN ROW
// (REPAINT 1: the whole screen is painted again, as after a resize; COUNTED
// 0: painted but its bytes not printed, the state a change starts from; SHAPE 0
// block, 1 underline; COLUMN and ROW 1-based) and then one line per cell in
// reading order: the glyph's UTF-8 bytes in hex, the foreground and
// background palette indexes (-1 the terminal's own) and 1 for blinking.
#include <curses.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <pty.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;

FILE* gTerminal = nullptr;

int PutToTerminal(int ch) {
    return std::fputc(ch, gTerminal);
}

struct Cell {
    std::wstring Glyph;
    int Fg = -1;
    int Bg = -1;
    bool Blink = false;
};

struct Screen {
    bool Repaint = false;
    bool Counted = true;
    bool Visible = false;
    int Shape = 0;
    int Column = 1;
    int Row = 1;
    Cell Cells[Columns * Rows];
};

std::wstring FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    std::wstring out(8, L'\0');
    std::mbstate_t state{};
    const char* from = bytes.c_str();
    size_t n = std::mbsrtowcs(out.data(), &from, out.size(), &state);
    out.resize(n == static_cast<size_t>(-1) ? 0 : n);
    if (out.empty())
        out = L" ";
    return out;
}

bool ReadScreen(std::istream& in, Screen& screen) {
    std::string word;
    int repaint, counted, visible;
    if (!(in >> word >> repaint >> counted >> visible >> screen.Shape >> screen.Column >>
          screen.Row) ||
        word != "screen")
        return false;
    screen.Repaint = repaint != 0;
    screen.Counted = counted != 0;
    screen.Visible = visible != 0;
    for (Cell& cell : screen.Cells) {
        std::string hex;
        int blink;
        if (!(in >> hex >> cell.Fg >> cell.Bg >> blink))
            return false;
        cell.Glyph = FromHex(hex);
        cell.Blink = blink != 0;
    }
    return true;
}

// Everything the pseudo-terminal holds now, counted and dropped.
size_t Drain(int master) {
    size_t total = 0;
    char buffer[65536];
    struct pollfd ready = {master, POLLIN, 0};
    while (poll(&ready, 1, 20) > 0) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        total += static_cast<size_t>(n);
    }
    return total;
}

// A colour pair for each pair of colours met, made on first use.
int PairOf(int fg, int bg) {
    static std::map<std::pair<int, int>, int> pairs;
    auto found = pairs.find({fg, bg});
    if (found != pairs.end())
        return found->second;
    int number = static_cast<int>(pairs.size()) + 1;
    init_extended_pair(number, fg, bg);
    pairs[{fg, bg}] = number;
    return number;
}

void Paint(const Screen& screen, int& shownShape) {
    if (screen.Repaint)
        clearok(curscr, TRUE);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const Cell& cell = screen.Cells[row * Columns + column];
            int pair = PairOf(cell.Fg, cell.Bg);
            cchar_t shown;
            setcchar(&shown, cell.Glyph.c_str(), cell.Blink ? A_BLINK : A_NORMAL, 0, &pair);
            mvwadd_wch(stdscr, row, column, &shown);
        }
    }
    // A hidden cursor is left where the painting ends, as tarv leaves it.
    leaveok(stdscr, screen.Visible ? FALSE : TRUE);
    curs_set(screen.Visible ? 1 : 0);
    if (screen.Visible)
        wmove(stdscr, screen.Row - 1, screen.Column - 1);
    wnoutrefresh(stdscr);
    doupdate();
    // ncurses has no call for the cursor's shape: its terminfo string.
    const char* shape = tigetstr("Ss");
    if (screen.Visible && screen.Shape != shownShape && shape != nullptr &&
        shape != reinterpret_cast<char*>(-1)) {
        tputs(tiparm(shape, screen.Shape == 1 ? 3 : 1), 1, PutToTerminal);
        shownShape = screen.Shape;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ncurses_replay TERM FILE\n");
        return 2;
    }
    setlocale(LC_ALL, "C.UTF-8");
    std::ifstream file(argv[2]);
    int master, slave;
    struct winsize size = {Rows, Columns, 0, 0};
    if (!file || openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        std::perror("ncurses_replay");
        return 1;
    }
    FILE* out = fdopen(slave, "w");
    gTerminal = out;
    FILE* in = fdopen(dup(slave), "r");
    SCREEN* terminal = newterm(argv[1], out, in);
    if (terminal == nullptr) {
        std::fprintf(stderr, "ncurses_replay: no terminal %s\n", argv[1]);
        return 1;
    }
    raw();
    noecho();
    nonl();
    start_color();
    use_default_colors();
    // The start strings and a first clear are not counted: the first screen
    // is painted as a repaint, its own clear included.
    doupdate();
    std::fflush(out);
    Drain(master);
    int shownShape = -1;
    Screen* screen = new Screen;
    for (bool first = true; ReadScreen(file, *screen); first = false) {
        screen->Repaint = screen->Repaint || first;
        Paint(*screen, shownShape);
        std::fflush(out);
        size_t bytes = Drain(master);
        if (screen->Counted)
            std::printf("%zu\n", bytes);
    }
    endwin();
    delscreen(terminal);
    delete screen;
    return 0;
}
