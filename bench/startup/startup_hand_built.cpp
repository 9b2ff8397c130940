// The floor: the main dialog's controls built by hand in plain Qt, with the same
// labels, fields, group boxes, drop-down, radio buttons, check box and buttons at
// the same places, in a window of the simple mode's size. No settings, no
// resources, no template table: what any Qt program showing this form pays.
// With --client it also loads the client library ZEL_OCI_LIBRARY names and
// initialises it before the window, as every program of this kind must.

#include <dlfcn.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <cstdlib>

#include "shown_probe.h"

namespace {

void LoadAndInitialiseClient() {
    const char* path = std::getenv("ZEL_OCI_LIBRARY");
    void* client = path != nullptr ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
    using Initialize = int (*)(unsigned, void*, void*, void*, void*);
    auto* initialize =
        client != nullptr ? reinterpret_cast<Initialize>(dlsym(client, "OCIInitialize")) : nullptr;
    if (initialize == nullptr || initialize(0, nullptr, nullptr, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "no client library to load from ZEL_OCI_LIBRARY\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--client"))) {
        LoadAndInitialiseClient();
    }
    ReportFirstFrameAndQuit();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Keyturn"));
    dialog.setFixedSize(385, 290);

    (new QGroupBox(QStringLiteral("User Account"), &dialog))->setGeometry(11, 11, 358, 217);
    (new QGroupBox(QStringLiteral("Database Administrator"), &dialog))
        ->setGeometry(11, 265, 361, 162);

    const struct {
        const char* label;
        QRect labelAt;
        QRect fieldAt;
        bool password;
    } fields[] = {
        {"Database", {21, 31, 48, 13}, {75, 29, 285, 23}, false},
        {"Username", {21, 50, 50, 13}, {21, 67, 339, 22}, false},
        {"Current Password", {21, 94, 84, 13}, {21, 111, 339, 22}, true},
        {"New Password", {21, 137, 338, 13}, {21, 153, 339, 23}, true},
        {"Repeat New Password", {21, 179, 111, 13}, {21, 195, 339, 23}, true},
        {"Dba Account", {21, 283, 65, 13}, {21, 299, 339, 23}, false},
        {"Dba Password", {21, 327, 71, 13}, {21, 345, 339, 22}, true},
    };
    for (const auto& field : fields) {
        auto* label = new QLabel(QString::fromLatin1(field.label), &dialog);
        label->setGeometry(field.labelAt);
        auto* edit = new QLineEdit(&dialog);
        edit->setGeometry(field.fieldAt);
        if (field.password) {
            edit->setEchoMode(QLineEdit::Password);
        }
        label->setBuddy(edit);
    }

    (new QLabel(QStringLiteral("Advanced >>"), &dialog))->setGeometry(11, 239, 66, 13);
    (new QLabel(QStringLiteral("User Account: "), &dialog))->setGeometry(21, 374, 72, 13);
    (new QRadioButton(QStringLiteral("Lock"), &dialog))->setGeometry(101, 374, 48, 16);
    auto* unlock = new QRadioButton(QStringLiteral("Unlock"), &dialog);
    unlock->setGeometry(161, 374, 58, 16);
    unlock->setChecked(true);
    (new QCheckBox(QStringLiteral("Expire Password"), &dialog))->setGeometry(224, 374, 102, 16);
    (new QLabel(QStringLiteral("User's Password Type"), &dialog))->setGeometry(21, 401, 107, 13);
    auto* passwordType = new QComboBox(&dialog);
    passwordType->addItems({QStringLiteral("Regular Password"), QStringLiteral("Hash Value"),
                            QStringLiteral("Identified Externally"),
                            QStringLiteral("Identified Globally")});
    passwordType->setGeometry(138, 397, 221, passwordType->sizeHint().height());

    auto* alterUser = new QPushButton(QStringLiteral("Alter User"), &dialog);
    alterUser->setGeometry(235, 230, 65, 24);
    alterUser->setDefault(true);
    (new QPushButton(QStringLiteral("Exit"), &dialog))->setGeometry(305, 230, 65, 24);

    (void)dialog.exec();
    return 0;
}
