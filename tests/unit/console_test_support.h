// A fixture for console tests: fresh fake devices, a grid filled with a
// marker so that every write shows, and helpers to read cells back.
#pragma once

#include <gtest/gtest.h>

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
    return static_cast<char>(ScreenGrid[(row - 1) * GridColumns + column - 1].Char);
}

inline uint8_t AttrAt(int column, int row) {
    return ScreenGrid[(row - 1) * GridColumns + column - 1].Attr;
}

// The 80 characters of a row.
inline std::string RowText(int row) {
    std::string text;
    for (int column = 1; column <= GridColumns; ++column)
        text += CharAt(column, row);
    return text;
}

// The characters from (column, row) on, count of them.
inline std::string TextAt(int column, int row, int count) {
    return RowText(row).substr(column - 1, count);
}

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        Monochrome = false;
        StartKeyboard();
        for (int i = 0; i < GridCells; ++i)
            PutCell(i, Marker, MarkerAttr);
        PlaceCursor(1, 1);
        RestoreCursor();
    }
};

}  // namespace tarv::console::testing
