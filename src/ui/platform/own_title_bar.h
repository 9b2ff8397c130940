#pragma once

class QWidget;

namespace ui {

// Whether Qt draws the windows' title bars itself: on a Wayland compositor that
// offers no decorations of its own (GNOME's mutter, weston). Qt's title bar
// there has maximise and minimise buttons whatever the window allows.
bool QtDrawsTitleBars();

// Where Qt would draw a window's title bar, the window draws its own instead,
// as GNOME's own dialogs do: the title, a close button and no other, above the
// controls; a thin outline round the window. Returns how far the window's
// content moved down to make room, 0 where the desktop or Qt keeps the title
// bar. Call once the window's controls are placed, before it is first shown.
int PutTitleBarInsideWhereQtDrawsOne(QWidget& window);

// The same on any platform. A window laid out by a layout gets the room as a
// margin above it; a window whose controls sit at fixed places has each moved
// down, and a fixed height grows by as much.
int PutTitleBarInside(QWidget& window);

}  // namespace ui
