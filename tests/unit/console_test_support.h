// A fixture for console tests: fresh fake devices, a grid filled with a
// marker so that every write shows, and helpers to read cells back.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/cursor.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "tests/fakes/fake_platform.h"

namespace tarv::console::testing {

inline constexpr char Marker = '.';
inline constexpr uint8_t MarkerAttr = 0x70;

// The character at (column, row).
inline char CharAt(int column, int row) {
    return static_cast<char>(screenGrid[(row - 1) * GridColumns + column - 1].Char);
}

inline uint8_t AttrAt(int column, int row) {
    return screenGrid[(row - 1) * GridColumns + column - 1].Attr;
}

// The cell at (column, row).
inline Cell CellAt(int column, int row) {
    return screenGrid[(row - 1) * GridColumns + column - 1];
}

// The characters of a row, from column from to column to.
inline std::string RowText(int row, int from = 1, int to = GridColumns) {
    std::string text;
    for (int column = from; column <= to; ++column)
        text += CharAt(column, row);
    return text;
}

// The cursor as ReadCursor gives it.
struct CursorState {
    uint8_t column, row, start, end;
    bool operator==(const CursorState&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const CursorState& c) {
    return os << "(" << int(c.column) << "," << int(c.row) << " lines " << int(c.start) << "-"
              << int(c.end) << ")";
}

inline CursorState Cursor() {
    CursorState c{};
    ReadCursor(c.column, c.row, c.start, c.end);
    return c;
}

// The characters from (column, row) on, count of them.
inline std::string TextAt(int column, int row, int count) {
    return RowText(row).substr(column - 1, count);
}

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        monochrome = false;
        StartKeyboard();
        for (int i = 0; i < GridCells; ++i)
            PutCell(i, Marker, MarkerAttr);
        PlaceCursor(1, 1);
        RestoreCursor();
    }
};

}  // namespace tarv::console::testing
