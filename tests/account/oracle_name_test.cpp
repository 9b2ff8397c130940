#include "account/oracle_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fakes/printable.h"

namespace account {
namespace {

struct NameCase {
    std::string name;
    bool valid;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << testing::Printable(c.name);
}

class OracleNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OracleNameTest, Judges) {
    EXPECT_EQ(IsValidOracleName(GetParam().name), GetParam().valid) << GetParam().name;
}

const std::string k128(128, 'a');

INSTANTIATE_TEST_SUITE_P(
    Names, OracleNameTest,
    ::testing::Values(
        // Unquoted: a letter first, then letters, digits, _ $ #, 128 bytes at most.
        NameCase{"scott", true}, NameCase{"A1_$#", true}, NameCase{k128, true},
        NameCase{k128 + "a", false}, NameCase{"", false}, NameCase{"1abc", false},
        NameCase{"_abc", false}, NameCase{"ab-c", false}, NameCase{"ab c", false},
        NameCase{"scott;", false}, NameCase{"\xe9t\xe9", false},
        NameCase{std::string("ab\0c", 4), false},
        // Quoted: 1 to 128 bytes that are neither a double quote nor zero.
        NameCase{"\"Mixed Case; 'x' --\"", true}, NameCase{"\"\xe9\"", true},
        NameCase{"\"" + k128 + "\"", true}, NameCase{"\"" + k128 + "a\"", false},
        NameCase{"\"\"", false}, NameCase{"\"", false}, NameCase{"\"abc", false},
        NameCase{"abc\"", false}, NameCase{"\"a\"b\"", false}, NameCase{"\"a\" \"b\"", false},
        NameCase{std::string("\"a\0b\"", 5), false}, NameCase{" scott", false}));

}  // namespace
}  // namespace account
