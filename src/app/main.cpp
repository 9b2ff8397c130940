#include "app/command_line.h"
#include "app/desktop_session.h"
#include "app/seatless_wayland.h"
#include "app/shutdown_limit.h"
#include "app/zel_app.h"
#include "hardening/process_hardening.h"

int main(int argc, char** argv) {
    hardening::HardenProcess();
    // --help, --version and mistakes are answered before there is a window.
    if (const std::optional<int> status = app::AnswerCommandLine(argc, argv)) {
        return *status;
    }
    if (const std::optional<int> status = app::RefuseWithoutDesktopSession(argc, argv)) {
        return *status;
    }
    app::AvoidQtsSeatlessTextInput(argc, argv);
    CZelApp application(argc, argv);
    (void)application.InitInstance();
    // The settings are saved; what remains is the platform's own teardown.
    app::EndWithin(std::chrono::seconds(5));
    return 0;
}
