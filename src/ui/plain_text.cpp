#include "ui/plain_text.h"

#include <QLabel>

#include "ui/platform/gtk_shell_modal.h"
#include "ui/platform/own_title_bar.h"

namespace ui {

void SetPlainText(QLabel& label, const QString& text) {
    label.setTextFormat(Qt::PlainText);
    label.setText(text);
}

void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                    const QString& text) {
    QMessageBox box(icon, caption, QString(), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    PutTitleBarInsideWhereQtDrawsOne(box);
    MarkModalForGtkShell(box);
    (void)box.exec();
}

}  // namespace ui
