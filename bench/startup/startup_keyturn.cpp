// Keyturn's own start-up path: CZelApp and its InitInstance, unchanged.

#include "app/process_hardening.h"
#include "app/zel_app.h"
#include "shown_probe.h"

int main(int argc, char** argv) {
    app::HardenProcess();
    CZelApp application(argc, argv);
    ReportFirstFrameAndQuit();
    (void)application.InitInstance();
    return 0;
}
