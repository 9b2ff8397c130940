#include "fuzz/sql_tokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/printable.h"

namespace account::testing {
namespace {

using Kind = SqlToken::Kind;

struct TokenCase {
    std::string statement;
    std::optional<std::vector<SqlToken>> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << Printable(c.statement, 40);
}

class SqlTokensTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(SqlTokensTest, Splits) {
    EXPECT_EQ(TokenizeSql(GetParam().statement), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SqlTokensTest,
    ::testing::Values(TokenCase{"alter user \"A 'b\" identified by values 'it''s'  password expire",
                                {{{Kind::Word, "alter", false},
                                  {Kind::Word, "user", true},
                                  {Kind::QuotedName, "A 'b", true},
                                  {Kind::Word, "identified", true},
                                  {Kind::Word, "by", true},
                                  {Kind::Word, "values", true},
                                  {Kind::Literal, "it's", true},
                                  {Kind::Word, "password", true},
                                  {Kind::Word, "expire", true}}}},
                      // A word that runs into a quote is a different literal to the database.
                      TokenCase{"n'x'''\t\"\"",
                                {{{Kind::Word, "n", false},
                                  {Kind::Literal, "x'", false},
                                  {Kind::QuotedName, "", true}}}},
                      TokenCase{"a$1;--b",
                                {{{Kind::Word, "a$1", false},
                                  {Kind::Other, ";", false},
                                  {Kind::Other, "-", false},
                                  {Kind::Other, "-", false},
                                  {Kind::Word, "b", false}}}},
                      TokenCase{"as 'it''", std::nullopt}, TokenCase{"by \"abc", std::nullopt},
                      TokenCase{" \n", std::vector<SqlToken>{}}));

}  // namespace
}  // namespace account::testing
