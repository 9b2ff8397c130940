#pragma once

#include <QIcon>
#include <QString>

namespace ui {

// One of the program's icons (res/icons/NAME.svg) as the build rendered it, a
// PNG at each size the windows and dialogs use, so that drawing it needs no
// SVG engine at run time.
QIcon RenderedIcon(const QString& name);

}  // namespace ui
