// The shapes tnsnames.ora files take in the wild, and the damage they come
// with: each row is a file's text and the entries read from it.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "aliases/tnsnames_parser.h"

namespace aliases {

void PrintTo(const TnsNamesEntry& entry, std::ostream* out) {
    *out << (entry.kind == TnsNamesEntry::Kind::Alias ? "alias " : "include ") << entry.text;
}

namespace {

TnsNamesEntry A(const char* name) {
    return {TnsNamesEntry::Kind::Alias, name};
}

TnsNamesEntry I(const char* path) {
    return {TnsNamesEntry::Kind::Include, path};
}

struct Shape {
    const char* name;
    const char* text;
    std::vector<TnsNamesEntry> entries;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

const Shape kShapes[] = {
    {"OneLine",
     "DEMO = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = db1)(PORT = 1521))"
     "(CONNECT_DATA = (SERVICE_NAME = demo)))\n",
     {A("DEMO")}},
    {"IndentedOverSeveralLines",
     "ORCL =\n"
     "  (DESCRIPTION =\n"
     "    (ADDRESS_LIST =\n"
     "      (ADDRESS = (PROTOCOL = TCP)(HOST = db1.example.com)(PORT = 1521))\n"
     "      (ADDRESS = (PROTOCOL = TCP)(HOST = db2.example.com)(PORT = 1521)))\n"
     "    (CONNECT_DATA =\n"
     "      (SERVICE_NAME = orcl)))\n"
     "\n"
     "TEST =\n"
     "  (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = t)(PORT = 1521))\n"
     "    (CONNECT_DATA = (SID = TEST)))\n",
     {A("ORCL"), A("TEST")}},
    {"CommentsBetweenInsideAndAfterEntries",
     "# Databases of the sales team\n"
     "A = (X = 1)  # the old one\n"
     "\n"
     "#B = (X = 2)\n"
     "C =\n"
     "  # the new one\n"
     "  (X = 3)\n"
     "# last line without a line end",
     {A("A"), A("C")}},
    {"SeveralAliasesOnOneEntry",
     "A, B.EXAMPLE.COM ,c=(X = 1)\n"
     "D,\n"
     "  E = (X = 2)\n",
     {A("A"), A("B.EXAMPLE.COM"), A("c"), A("D"), A("E")}},
    {"NamesAsWrittenWithDomainsAndTheClientsCharacters",
     "Sales.Example.Com = (X = 1)\nhr_db$2-old = (X = 2)\n",
     {A("Sales.Example.Com"), A("hr_db$2-old")}},
    {"IncludesWhereTheyStand",
     "A = (X = 1)\n"
     "IFILE = more.ora\n"
     "ifile=\"/srv/oracle/other names.ora\"\n"
     "B = (X = 2)\n",
     {A("A"), I("more.ora"), I("/srv/oracle/other names.ora"), A("B")}},
    {"WindowsLineEnds", "A =\r\n  (X = 1)\r\n\r\nB = (X = 2)\r\n", {A("A"), A("B")}},
    {"Tabs", "A\t=\t(\tX\t=\t1)\nB=\n\t(X=2)\n", {A("A"), A("B")}},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "A = (X = 1)\n",
     {A("A")}},
    {"QuotedValuesHoldSpecialCharacters",
     "A = (SECURITY = (SSL_SERVER_CERT_DN = \"CN=db,O=Example (EU)\"))\n"
     "B = (X = '#1 (one)')\n",
     {A("A"), A("B")}},
    {"SeveralDescriptions",
     "A = (DESCRIPTION = (X = 1))(DESCRIPTION = (X = 2))\nB = (X = 3)\n",
     {A("A"), A("B")}},
    {"ParenthesesInTheFirstColumn", "A =\n(DESCRIPTION =\n(X = 1)\n)\n", {A("A")}},
    {"EmptyOrOnlyComments", "\n\n# nothing here\n   \n", {}},

    // Damage: each broken entry is left out, and reading goes on with the next.
    {"UnclosedParenthesis", "A = (DESCRIPTION = (ADDRESS = (HOST = h)\nB = (X = 1)\n", {A("B")}},
    {"ExtraClosingParenthesis", "A = (X = 1))\nB = (X = 2)\n", {A("B")}},
    {"KeywordInTheFirstColumnEndsTheEntry",
     "A = (ADDRESS = (PROTOCOL = TCP)\nHOST = h)(PORT = 1521))\nB = (X = 1)\n",
     {A("B")}},
    {"Garbage", "A = (X = 1)\n%%% (((\n  ))) ===\n\x01\x02\xff\nB = (X = 2)\n", {A("A"), A("B")}},
    {"UnclosedQuote", "A = (X = \"open\n  )\nB = (X = 1)\n", {A("B")}},
    // A single word is an Easy Connect host, even where a sqlnet.ora setting
    // strayed in: the client would resolve it so.
    {"ValueMissingOrASingleWord",
     "A =\nNAMES.DEFAULT_DOMAIN = example.com\nB = (X = 1)\n",
     {A("NAMES.DEFAULT_DOMAIN"), A("B")}},
    {"NamesTheClientRefuses",
     "A/B = (X = 1)\n"
     "A B = (X = 1)\n"
     "\"Q\" = (X = 1)\n"
     "C, = (X = 1)\n"
     ", D = (X = 1)\n"
     "IFILE =\n"
     "OK$1 = (X = 1)\n",
     {A("OK$1")}},
    {"EndsInsideAnEntry", "A = (X = 1)\nB = (DESCRIPTION = (X = 1", {A("A")}},

    // Only a name in the first column starts an entry; one indented continues
    // the entry before it, which it spoils, and text before any entry belongs
    // to none.
    {"IndentedNameContinuesTheEntryBeforeIt",
     "FIRST = (DESCRIPTION = (ADDRESS = (HOST = h1)))\n"
     "   INDENTED = (DESCRIPTION = (ADDRESS = (HOST = h2)))\n"
     "LAST = (X = 1)\n",
     {A("LAST")}},
    {"IndentedBeforeAnyEntry", "  A = (X = 1)\nB = (X = 2)\n", {A("B")}},
    {"QuotedNameInTheFirstColumnEndsTheEntryBeforeIt",
     "A = (X = 1)\n\"Q\" = (X = 2)\nB = (X = 3)\n",
     {A("A"), A("B")}},

    // A value may be an Easy Connect string in place of a descriptor.
    {"EasyConnectValues",
     "EZ = dbhost.example.com:1521/orclpdb1\n"
     "TCP = tcp://dbhost:1521/sales.example.com\n"
     "TCPS=TCPS://db1,db2:2484/sales?wallet_location=/etc/w&ssl_server_dn_match=on\n"
     "SLASHES = //dbhost/svc:dedicated/inst1  # a comment\n"
     "V6 = [2001:db8::1]:1521/svc\n"
     "NEXT_LINE =\n"
     "  dbhost//inst1\n"
     "HOST_ONLY = dbhost\n",
     {A("EZ"), A("TCP"), A("TCPS"), A("SLASHES"), A("V6"), A("NEXT_LINE"), A("HOST_ONLY")}},
    {"EasyConnectValuesThatAreNot",
     "PORT = dbhost:port/svc\n"
     "SCHEME = ftp://dbhost/svc\n"
     "TWO = dbhost svc\n"
     "AFTER = dbhost:1521/svc (X = 1)\n"
     "QUOTED = \"dbhost:1521/svc\"\n"
     "EMPTY_HOST = :1521/svc\n"
     "OPEN_V6 = [2001:db8::1:1521/svc\n"
     "OK = dbhost/svc\n",
     {A("OK")}},

    // A descriptor is (NAME = VALUE) pairs, nested: anything else spoils it.
    {"EmptyParentheses", "A = ()\nB = (X = ())\nC = (X = 1)\n", {A("C")}},
    {"WordAfterTheDescriptor",
     "A = (X = 1) junk\n"
     "B = (X = 1)\n"
     "  junk\n"
     "C = (X = 1)\n",
     {A("C")}},
    {"StrayWordInsideAList",
     "A = (DESCRIPTION = (ADDRESS = (HOST = h))(CONNECT_DATA = (SID = s)) 10.0.0.5)\n"
     "B = (DESCRIPTION = 10.0.0.5 (ADDRESS = (HOST = h)))\n"
     "C = (X = 1)\n",
     {A("C")}},
    // The client's NV grammar reads a name without a value as a value of its own.
    {"NamesWithoutAValue",
     "BARE = (DESCRIPTION = (ADDRESS = (protocol_address_information)))\n"
     "TOP = (X)\n"
     "LIST = (DESCRIPTION = (X = (a, b, \"c d\")) (CONNECT_DATA = (SID = s)))\n"
     "TRAILING_COMMA = (X = (a, ))\n"
     "LEADING_COMMA = (X = (, a))\n"
     "EMPTY = (X = ())\n"
     "OK = (X = 1)\n",
     {A("BARE"), A("TOP"), A("LIST"), A("OK")}},
    {"PairsOutsideTheGrammar",
     "NO_NAME = (= 1)\n"
     "SPACE_IN_VALUE = (X = a b)\n"
     "TWO_SIGNS = (X == 1)\n"
     "QUOTED_NAME = (\"X\" = 1)\n"
     "EMPTY_VALUE = (CONNECT_DATA = (SERVICE_NAME = ))\n"
     "UNQUOTED_DN = (SECURITY = (SSL_SERVER_CERT_DN = CN=db,O=Example))\n",
     {A("EMPTY_VALUE"), A("UNQUOTED_DN")}},
    {"WordAfterAnInclude", "IFILE = a.ora b.ora\nIFILE = c.ora\n", {I("c.ora")}},
};

class TnsNamesShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(TnsNamesShapes, GiveTheirEntries) {
    EXPECT_EQ(ParseTnsNames(GetParam().text), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Files, TnsNamesShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TnsNames, TextEndingAnywhereIsReadOnlyToItsEnd) {
    const std::string text = "A = (X = \"q\")\nIFILE = b.ora\nC, D = (X = (Y = 1))\n";
    for (std::size_t size = 0; size <= text.size(); ++size) {
        // A copy of exactly `size` bytes, so that reading past it is caught
        // under the address sanitizer.
        const std::vector<char> cut(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
        (void)ParseTnsNames(std::string_view(cut.data(), cut.size()));
    }
    EXPECT_EQ(ParseTnsNames(text), (std::vector{A("A"), I("b.ora"), A("C"), A("D")}));
}

// Real descriptors nest a handful of levels; any text may nest without end,
// and must not take the reader's stack with it.
TEST(TnsNames, NestingBeyondAnyDescriptorSpoilsOnlyItsEntry) {
    const auto nested = [](std::size_t levels) {
        std::string text;
        for (std::size_t i = 0; i < levels; ++i) {
            text += "(X = ";
        }
        return text + "1" + std::string(levels, ')');
    };
    const std::string text =
        "DEEP = " + nested(200000) + "\nNESTED = " + nested(16) + "\nNEXT = (X = 1)\n";
    EXPECT_EQ(ParseTnsNames(text), (std::vector{A("NESTED"), A("NEXT")}));
}

TEST(TnsNames, AliasKeyIgnoresAsciiCaseOnly) {
    EXPECT_EQ(AliasKey("Sales.Example.com"), AliasKey("SALES.EXAMPLE.COM"));
    EXPECT_NE(AliasKey("A-1"), AliasKey("A_1"));
}

}  // namespace
}  // namespace aliases
