#pragma once

#include <QString>

class QDialog;
class QLabel;

namespace keyturn::ui {

// A dialog drawn from a fixed template: caption and close box, no minimise or
// maximise box, and the size its form gives it.
void FixTemplateDialog(QDialog& dialog);

// Shows an icon as a template's icon control does: at the standard 32 x 32, the
// control sized to the icon.
void ShowTemplateIcon(QLabel& label, const QString& resource);

}  // namespace keyturn::ui
