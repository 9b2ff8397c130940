#include "ui/dialog_units.h"

namespace ui {

namespace {

// Rounds half up: units are never negative.
int Horizontal(int units) {
    return (units * 3 + 1) / 2;
}
int Vertical(int units) {
    return (units * 13 + 4) / 8;
}

}  // namespace

QRect DialogUnitsToPixels(int x, int y, int width, int height) {
    const int left = Horizontal(x);
    const int top = Vertical(y);
    return QRect(left, top, Horizontal(x + width) - left, Vertical(y + height) - top);
}

}  // namespace ui
