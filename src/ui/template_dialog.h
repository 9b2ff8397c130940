#pragma once

#include <QAccessible>
#include <QString>

class QDialog;
class QIcon;
class QLabel;
class QWidget;

namespace ui {

// The font every form is drawn in; set on a dialog before its items exist, so
// that they all inherit it.
void UseFormFont(QWidget& dialog);

// A dialog drawn from a fixed template: caption and close box, no minimise or
// maximise box, and the size its form gives it, widened only where a single-line
// text would otherwise be cut off.
void FixTemplateDialog(QDialog& dialog);

// Shows an icon as a template's icon control does: at the standard 32 x 32, the
// control sized to the icon, rendered for the label's device pixel ratio.
void ShowTemplateIcon(QLabel& label, const QIcon& icon);

// Makes `label` the one that names `field`, for assistive technology and as
// its buddy; the label's text is left as it is.
void LabelField(QLabel& label, QWidget& field);
// Changes a label's text and, with it, the accessible name of the field it names.
void SetLabelText(QLabel& label, const QString& text);

// A static text that answers clicks: assistive technology announces it in
// `role` (a link, a button) rather than as plain text, and its press action
// clicks it.
void AnnounceClickableStatic(QLabel& label, QAccessible::Role role);

}  // namespace ui
