#include "terminal/output/written_output.h"

#include <ostream>

#include "terminal/output/exit_status.h"
#include "terminal/output/usage_error.h"

namespace terminal {

int StatusWithOutputWritten(int status, Console& console) {
    const bool outWritten = static_cast<bool>(console.out.flush());
    const bool errWritten = static_cast<bool>(console.err.flush());
    if (outWritten && errWritten) {
        return status;
    }
    if (!outWritten) {
        console.err << kErrorPrefix << "standard output could not be written\n" << std::flush;
    }
    return status == kSuccess ? kFailure : status;
}

}  // namespace terminal
