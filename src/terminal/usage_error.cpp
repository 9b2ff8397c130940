#include "terminal/usage_error.h"

namespace terminal {

void WriteUsageError(std::ostream& err, const std::string& text, const std::string& command) {
    const std::string help = command.empty() ? "keyturn --help" : "keyturn " + command + " --help";
    err << kErrorPrefix << text << "\nRun '" << help << "' for more.\n" << std::flush;
}

}  // namespace terminal
