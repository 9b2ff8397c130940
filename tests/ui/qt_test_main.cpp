#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "dialog_fixture.h"

// The dialogs need one application object for the whole run; the stand-in
// client must be named before the first database call loads a client.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    setenv("ZEL_OCI_LIBRARY", OCISIM_LIBRARY, 1);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zel"));
    return RUN_ALL_TESTS();
}
