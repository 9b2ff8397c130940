#include "ui/template_dialog.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>

namespace keyturn::ui {

namespace {

constexpr int kIconSize = 32;

}  // namespace

void FixTemplateDialog(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setFixedSize(dialog.size());
}

void ShowTemplateIcon(QLabel& label, const QString& resource) {
    label.setPixmap(QIcon(resource).pixmap(kIconSize, kIconSize));
    label.resize(kIconSize, kIconSize);
}

}  // namespace keyturn::ui
