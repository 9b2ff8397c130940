#include "terminal/output/usage_error.h"

#include "terminal/output/visible_text.h"

namespace terminal {

void WriteUsageError(std::ostream& err, const std::string& text, const std::string& command) {
    const std::string help = command.empty() ? "keyturn --help" : "keyturn " + command + " --help";
    // The text may quote the command line, which may hold anything.
    err << kErrorPrefix << VisibleText(text) << "\nRun '" << help << "' for more.\n" << std::flush;
}

}  // namespace terminal
