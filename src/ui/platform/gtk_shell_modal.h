#pragma once

class QWidget;

namespace ui {

// GNOME's mutter places a window over its parent only when it is a modal
// dialog, which a Wayland client tells it through GTK's shell extension
// (gtk_shell1) as GTK's own dialogs do; otherwise it treats the dialog as a
// window of its own and places it elsewhere. Marks the dialog modal there each
// time it is shown, on a compositor that offers that extension; does nothing
// anywhere else. Call before the dialog is first shown.
void MarkModalForGtkShell(QWidget& dialog);

}  // namespace ui
