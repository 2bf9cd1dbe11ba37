// The rectangles a growing box is drawn through, from its centre outward.
#pragma once

#include <cstdint>

namespace tarv::console {

struct BoxRect {
    int16_t Left;
    int16_t Top;
    int16_t Right;
    int16_t Bottom;
};

// Calls visit(BoxRect) for every box GrowBox draws, in drawing order; the
// last one is always the full rectangle.
template <class Visit>
void ForEachGrowStep(int16_t left, int16_t top, int16_t right, int16_t bottom, Visit visit) {
    // A box less than twice as wide as it is high grows two columns per side
    // per step, so that its width keeps up with its height.
    const int step = 2 * (bottom - top + 1) > right - left + 1 ? 2 : 1;
    int r = left + (right - left) / 2 + 2;
    int l = r - 3;
    int b = top + (bottom - top) / 2 + 2;
    int t = b - 3;
    if (right - left < 3) {
        l = left;
        r = right;
    }
    if (bottom - top < 3) {
        t = top;
        b = bottom;
    }
    do {
        visit(BoxRect{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                      static_cast<int16_t>(b)});
        l = l - step < left ? left : l - step;
        if (t > top)
            --t;
        r = r + step > right ? right : r + step;
        if (b + 1 <= bottom)
            ++b;
    } while (!(l == left && t == top && r == right && b == bottom));
    visit(BoxRect{left, top, right, bottom});
}

}  // namespace tarv::console
