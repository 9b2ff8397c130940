#pragma once

#include <QApplication>

#include "desktop/settings_store.h"

namespace app {
// The running program's settings: under the company, in a file named after the
// executable, so that a renamed copy keeps settings of its own.
desktop::SettingsStore ProgramSettings();
}  // namespace app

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
    QApplication application_;
};
