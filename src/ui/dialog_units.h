#pragma once

#include <QRect>

namespace ui {

// Dialog units of the 8-point font the forms were drawn for, in pixels:
// a horizontal unit is 1.5 pixels and a vertical one 1.625. Each edge is
// rounded on its own, so neighbouring items keep their shared edges.
QRect DialogUnitsToPixels(int x, int y, int width, int height);

}  // namespace ui
