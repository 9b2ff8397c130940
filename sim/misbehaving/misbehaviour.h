#pragma once

// What the misbehaving client does for a database, as a test names it in the
// environment variable OCIMISBEHAVE (README.md gives the format).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ocimisbehave {

// The call at which a database misbehaves: its attach, or the change itself (an
// ALTER statement or a password change), just before it reaches the stand-in.
enum class Moment { Attach, Change };

enum class Act {
    Sleep,  // answers after `seconds`
    Block,  // never answers
    Close,  // closes every descriptor above 2
    Fork,   // leaves a grandchild that holds every inherited descriptor for `seconds`
    Write,  // writes `bytes` to every inherited pipe above 2
};

// What the process does once the act is done.
enum class Then { GoOn, Exit, Block };

// `text`, `times` times over: a flood of a gibibyte stays a few bytes in the test.
struct Bytes {
    std::string text;
    std::uint64_t times = 1;
};

struct Misbehaviour {
    Moment at = Moment::Attach;
    Act act = Act::Sleep;
    double seconds = 0;
    std::vector<Bytes> bytes;
    Then then = Then::GoOn;
    // A file that gets the misbehaving process's PID as the act begins, so that a test
    // knows when, and which process, to look at.
    std::string mark;
};

// What OCIMISBEHAVE asks of `alias` (in any letter case) at `at`, if anything. A variable
// that makes no sense ends the process with a line on standard error: a test that
// misspells its fault must not pass for a client that behaves.
std::optional<Misbehaviour> MisbehaviourFor(std::string_view alias, Moment at);

// Does it in this process; returns only when the call is to go on to the stand-in.
void Misbehave(const Misbehaviour& misbehaviour);

}  // namespace ocimisbehave
