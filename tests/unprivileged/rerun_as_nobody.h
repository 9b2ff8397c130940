#pragma once

// Root passes every permission check, so a test about permissions runs again
// as the unprivileged user nobody, through setpriv.

namespace unprivileged {

// Runs the current test again as nobody and gives that run's exit status, or
// -1 when it could not be started. The run starts from copies of this program
// and of the libraries it loaded from outside the system's folders, in a
// temporary folder of nobody's, so that it does not depend on the parents of
// the build folder being open to others (a checkout in a home of mode 0700).
int RerunCurrentTestAsNobody();

}  // namespace unprivileged
