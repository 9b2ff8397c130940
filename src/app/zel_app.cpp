#include "app/zel_app.h"

#include <QGuiApplication>

#include "db/oci_loader.h"
#include "product/keyturn_config.h"
#include "ui/zel_dialog.h"

CZelApp::CZelApp(int& argc, char** argv) : application_(argc, argv) {
    // Lets Wayland compositors match the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(product::kDesktopId));
}

bool CZelApp::InitInstance() {
    // The settings live under the company; the application name stays the
    // executable's base name, so a renamed copy keeps settings of its own.
    QCoreApplication::setOrganizationName(QString::fromLatin1(app::kCompany));

    // A client that fails to initialise shows itself at the first database
    // operation, through the error dialog.
    db::InitializeOracleClient();

    {
        CZelDlg dialog;
        (void)dialog.DoModal();
    }
    return false;
}
