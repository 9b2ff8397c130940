#include "app/process_hardening.h"
#include "app/zel_app.h"

int main(int argc, char** argv) {
    app::HardenProcess();
    CZelApp application(argc, argv);
    (void)application.InitInstance();
    return 0;
}
