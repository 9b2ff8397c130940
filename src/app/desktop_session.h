#pragma once

#include <optional>

namespace app {

// Qt's X11 and Wayland platforms abort the program when there is no display to
// connect to, with advice to reinstall it. Where no desktop session can be
// reached, zel says so itself and sends the user to keyturn: gives the exit
// status then, or nothing when the window may start. A platform named with
// QT_QPA_PLATFORM or -platform is Qt's to judge, as offscreen needs no display.
std::optional<int> RefuseWithoutDesktopSession(int argc, char** argv);

}  // namespace app
