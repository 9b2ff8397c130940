// Feeds the parent's reader of a child's messages whatever bytes the fuzzer makes, cut
// into pieces where the input says, and checks that the reader never takes more than
// its bounds, that a refusal always says why, and that what it accepts reads back the
// same when sent again.
//
// Input: one byte giving the size of each piece (0 as 1), then the bytes a child sends.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "terminal/fleet/job_messages.h"

namespace terminal {
namespace {

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "job messages fuzz: %s\n", what);
        std::abort();
    }
}

// The outcome as a child would send it again.
std::string Resent(const DatabaseOutcome& outcome) {
    int ends[2];
    Require(pipe(ends) == 0, "no pipe");
    ParentChannel(ends[1]).Finished(outcome);
    close(ends[1]);
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    return bytes;
}

}  // namespace
}  // namespace terminal

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using terminal::JobMessageReader;
    using terminal::Require;
    if (size < 1) {
        return 0;
    }
    const std::size_t piece = data[0] == 0 ? 1 : data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    JobMessageReader reader;
    bool accepted = true;
    for (std::size_t at = 0; at < bytes.size() && accepted; at += piece) {
        accepted = reader.Take(bytes.substr(at, piece));
    }
    Require(accepted == reader.Fault().empty(), "a refusal without a reason, or one ignored");
    const terminal::JobMessages& read = reader.Messages();
    Require(read.reports.size() <= JobMessageReader::kMaxMessages, "more reports than allowed");
    if (read.outcome && bytes.size() <= JobMessageReader::kMaxMessage) {
        // Sent whole and small: it travels again as it was read.
        const std::string again = terminal::Resent(*read.outcome);
        JobMessageReader second;
        Require(second.Take(again), "an accepted outcome refused when sent again");
        Require(second.Messages().outcome == read.outcome, "an outcome changed on its way");
    }
    return 0;
}
