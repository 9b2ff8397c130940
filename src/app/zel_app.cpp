#include "app/zel_app.h"

#include <QGuiApplication>

#include "db/oci_loader.h"
#include "product/keyturn_config.h"
#include "ui/zel_dialog.h"

namespace app {

desktop::SettingsStore ProgramSettings() {
    const QString company = QStringLiteral("Tarnwick");
    return desktop::SettingsStore(
        desktop::SettingsStore::FileFor(company, QCoreApplication::applicationName()));
}

}  // namespace app

CZelApp::CZelApp(int& argc, char** argv) : application_(argc, argv) {
    // Lets Wayland compositors match the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(product::kDesktopId));
}

bool CZelApp::InitInstance() {
    // A client that fails to initialise shows itself at the first database
    // operation, through the error dialog.
    db::InitializeOracleClient();

    {
        desktop::SettingsStore settings = app::ProgramSettings();
        CZelDlg dialog(settings);
        (void)dialog.DoModal();
    }
    return false;
}
