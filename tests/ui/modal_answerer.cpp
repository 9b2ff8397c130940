#include "modal_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

ModalAnswerer::ModalAnswerer(QWidget* owner) : owner_(owner) {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Answer);
    timer_.start(5);
}

void ModalAnswerer::Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == owner_ || !modal->isVisible()) {
        return;
    }
    Seen seen;
    seen.objectName = modal->objectName();
    seen.title = modal->windowTitle();
    seen.ownedByOwner = owner_ != nullptr && modal->parentWidget() == owner_;
    seen.modality = modal->windowModality();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
        seen_.push_back(seen);
        box->button(QMessageBox::Ok)->click();
        return;
    }
    if (auto* error = modal->findChild<QLabel*>(QStringLiteral("IDC_ERROR_CODE"))) {
        seen.text = error->text();
    }
    seen_.push_back(seen);
    if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("IDOK"))) {
        ok->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    }
}
