// What keyturn makes of input written to mislead it or its reader: controls in texts a
// server gives, a NUL inside a password, a count in another base than ten.

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "keyturn_runner.h"
#include "terminal/json_line.h"
#include "terminal/parallel_options.h"

namespace terminal {
namespace {

// DEL and the C1 controls, U+009B among them (ESC [ to many terminals), go as \u
// escapes; the line stays valid JSON and every other character stays as it is.
TEST(JsonLine, EscapesDeleteAndTheC1Controls) {
    const std::string hostile =
        "\xC2\x9B"
        "2J \x7F \xC2\x80 \xC2\x9F";
    const std::string kept = "\xC2\xA0 \xC3\xA9 \xE2\x80\xAE";
    std::ostringstream out;
    WriteJsonLine(out, {{"expiry_date", hostile}, {"message", kept}});

    EXPECT_EQ(out.str(), "{\"expiry_date\":\"\\u009b2J \\u007f \\u0080 \\u009f\",\"message\":\"" +
                             kept + "\"}\n");
    const nlohmann::json parsed = nlohmann::json::parse(out.str());
    EXPECT_EQ(parsed["expiry_date"], hostile);
    EXPECT_EQ(parsed["message"], kept);
}

struct NulCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* error;
};

void PrintTo(const NulCase& c, std::ostream* os) {
    *os << c.name;
}

class NulInAPasswordTest : public testing::TestWithParam<NulCase> {};

// Refused with its line, as a line too long is, before any database.
TEST_P(NulInAPasswordTest, IsRefusedWithItsLine) {
    const NulCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-d", "DEMO", "--passwords-from-stdin"});
    const Ran ran = Keyturn(args, c.input);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, std::string("keyturn: error: ") + c.error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NulInAPasswordTest,
    testing::Values(NulCase{"InTheMiddle",
                            {"passwd", "SCOTT"},
                            std::string("tiger\nli\0on\nli\0on\n", 18),
                            "the new password (line 2 of 3) holds a NUL byte"},
                    NulCase{"AtTheEndWithoutALineFeed",
                            {"alter", "SCOTT", "--dba", "SYSTEM", "--lock"},
                            std::string("manager\0", 8),
                            "the administrator password (line 1 of 1) holds a NUL byte"}),
    [](const auto& info) { return std::string(info.param.name); });

// CLI11 alone reads 0x10 as 16 and 010 as eight.
TEST(ParallelOptions, AreDecimalOnly) {
    const struct {
        std::vector<std::string> args;
        bool accepted;
        int jobs;
        int timeout;
    } rows[] = {
        {{"--jobs", "16", "--timeout", "20"}, true, 16, 20},
        {{"--jobs", "010", "--timeout", "0060"}, true, 10, 60},
        {{"--jobs", "0x10"}, false, 0, 0},
        {{"--timeout", "0x10"}, false, 0, 0},
        {{"--jobs", "+16"}, false, 0, 0},
        {{"--jobs", "1e1"}, false, 0, 0},
        {{"--jobs", "0"}, false, 0, 0},
        {{"--jobs", "00"}, false, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        CLI::App command;
        ParallelOptions options;
        DefineParallelOptions(command, options);
        std::vector<std::string> reversed(row.args.rbegin(), row.args.rend());
        if (!row.accepted) {
            EXPECT_THROW(command.parse(reversed), CLI::ParseError);
            continue;
        }
        EXPECT_NO_THROW(command.parse(reversed));
        EXPECT_EQ(options.jobs, row.jobs);
        EXPECT_EQ(options.timeoutSeconds, row.timeout);
    }
}

}  // namespace
}  // namespace terminal
