#pragma once

#include <QApplication>

#include "app/startup_preload.h"

// The application object: starts the Oracle client once, runs the main
// dialog modally and lets the program end when it closes.
class CZelApp {
public:
    CZelApp(int& argc, char** argv);

    CZelApp(const CZelApp&) = delete;
    CZelApp& operator=(const CZelApp&) = delete;

    // Returns false: there is no message loop after the dialog.
    bool InitInstance();

private:
    // First, so that its loads run while the QApplication is being built.
    app::StartupPreload preload_;
    QApplication application_;
};
