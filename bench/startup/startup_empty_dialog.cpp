// The yardstick: the least a Qt Widgets program does to show a dialog. With
// "--label" the dialog holds one static text, so the run also pays for the
// fonts, which any dialog with text needs and an empty one never loads.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstring>

#include "shown_probe.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ReportFirstFrameAndQuit();
    QDialog dialog;
    dialog.resize(385, 290);
    dialog.setWindowTitle(QStringLiteral("empty"));
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        (new QLabel(QStringLiteral("Username"), &dialog))->move(21, 50);
    }
    (void)dialog.exec();
    return 0;
}
