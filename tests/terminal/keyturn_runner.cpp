#include "keyturn_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "terminal/keyturn.h"
#include "terminal/output/console.h"

namespace terminal {

int RunOn(const std::vector<std::string>& args, const std::string& input, std::ostream& out,
          std::ostream& err, bool errIsTerminal) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    EXPECT_EQ(write(pipeEnds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(pipeEnds[1]);
    Console console{out, err, pipeEnds[0], "/nonexistent/tty", errIsTerminal};
    std::vector<const char*> argv = {"keyturn"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    const int status = RunKeyturn(static_cast<int>(argv.size()), argv.data(), console);
    close(pipeEnds[0]);
    return status;
}

Ran Keyturn(const std::vector<std::string>& args, const std::string& input, bool errIsTerminal) {
    std::ostringstream out;
    std::ostringstream err;
    Ran ran;
    ran.status = RunOn(args, input, out, err, errIsTerminal);
    ran.out = out.str();
    ran.err = err.str();
    return ran;
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(nlohmann::json::parse(line));
    }
    return objects;
}

}  // namespace terminal
