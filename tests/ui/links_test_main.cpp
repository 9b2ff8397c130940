#include <gtest/gtest.h>

#include <QApplication>

#include "pooled_threads.h"

int main(int argc, char** argv) {
    // Also when listing the tests at build time, where no test environment is set.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("zel"));
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    AwaitPooledThreadsEnd();
    return status;
}
