// What a terminal is shown of text keyturn did not write itself: printable characters as
// they are, in any script; controls and broken UTF-8 as \xHH, so that no escape sequence
// reaches the terminal.

#include "terminal/visible_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace terminal {
namespace {

struct VisibleCase {
    const char* name;
    std::string text;
    std::string shown;
};

void PrintTo(const VisibleCase& c, std::ostream* os) {
    *os << c.name;
}

class VisibleTextTest : public testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTextTest, ShowsControlsAsEscapes) {
    EXPECT_EQ(VisibleText(GetParam().text), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, VisibleTextTest, testing::Values(
    VisibleCase{"PlainAndTab", "ORA-01017: invalid\tlogon", "ORA-01017: invalid\tlogon"},
    VisibleCase{"LettersOfAnyScript", "Benutzer \xC3\xBC \xC4\x8D \xE2\x82\xAC \xF0\x9F\x94\x91",
                "Benutzer \xC3\xBC \xC4\x8D \xE2\x82\xAC \xF0\x9F\x94\x91"},
    VisibleCase{"ClearScreen", "\x1b[2Jx", "\\x1b[2Jx"},
    VisibleCase{"ClipboardWrite", "\x1b]52;c;Zm9v\x07", "\\x1b]52;c;Zm9v\\x07"},
    VisibleCase{"CarriageReturnAndLineFeed", "a\rb\nc", "a\\x0db\\x0ac"},
    VisibleCase{"NulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
    VisibleCase{"C1ControlInUtf8", "\xC2\x9B" "2J \xC2\x85", "\\xc2\\x9b2J \\xc2\\x85"},
    VisibleCase{"FirstCharacterAfterC1", "\xC2\xA0", "\xC2\xA0"},
    // Make a line read as something else: U+2028 U+2029 U+202A U+202E U+2066 U+2069.
    VisibleCase{"SeparatorsOverridesAndIsolates",
                "\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9",
                "\\xe2\\x80\\xa8\\xe2\\x80\\xa9\\xe2\\x80\\xaa\\xe2\\x80\\xae"
                "\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
    // Their neighbours U+2027 U+202F U+2065 U+206A are shown.
    VisibleCase{"TheirNeighbours", "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
                "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
    VisibleCase{"LoneC1Byte", "\x9b" "2J", "\\x9b2J"},
    VisibleCase{"CutOffCharacter", "ab\xE2\x82", "ab\\xe2\\x82"},
    VisibleCase{"OverlongSlash", "\xC0\xAF", "\\xc0\\xaf"},
    VisibleCase{"OverlongThreeBytes", "\xE0\x80\x9B", "\\xe0\\x80\\x9b"},
    VisibleCase{"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    VisibleCase{"PastTheLastCharacter", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    VisibleCase{"LatinOneByte", "caf\xE9!", "caf\\xe9!"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace terminal
