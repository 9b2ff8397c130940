#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "dialog_fixture.h"
#include "pooled_threads.h"

// The dialogs need one application object for the whole run; the stand-in
// client must be named before the first database call loads a client.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    setenv("ZEL_OCI_LIBRARY", OCISIM_LIBRARY, 1);
    int status = 0;
    {
        QApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("zel"));
        status = RUN_ALL_TESTS();
    }
    AwaitPooledThreadsEnd();
    return status;
}
