#include "base/secret_text.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

#include "fakes/locked_pages.h"
#include "fakes/wiped.h"

namespace base::testing {
namespace {

using account::testing::PageLocked;
using account::testing::Wiped;

struct TextCase {
    const char* name;
    std::string text;
    // Shrinks the text first, leaving its old bytes in the spare capacity.
    std::size_t keep;
};

// Keeps the texts out of test names and failure output.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase kTextCases[] = {
    {"Empty", "", 0},
    {"Short", "Cur#Pw1", 7},
    {"FillsTheSmallBuffer", "fifteen-bytes!!", 15},
    {"Long", "a password that cannot live in the small buffer", 48},
    {"OldBytesBeyondTheEnd", "a password that cannot live in the small buffer", 3},
    {"OldBytesBeyondTheEndOfAShortOne", "Cur#Pw1", 2},
};

class WipeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(WipeTextTest, ZeroesTheWholeBufferAndKeepsIt) {
    std::string text = GetParam().text;
    text.resize(GetParam().keep);
    const char* const buffer = text.data();
    const std::size_t capacity = text.capacity();

    WipeText(text);

    EXPECT_EQ(text.data(), buffer);
    EXPECT_EQ(text.capacity(), capacity);
    EXPECT_TRUE(Wiped(text));
}

INSTANTIATE_TEST_SUITE_P(Texts, WipeTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppendSecret, GrowsPastTheSmallBufferAndAgainKeepingTheText) {
    std::string text;
    std::string expected;
    for (const char* piece : {"alter user ", "scott", " identified by \"", "Long-Password#1",
                              "\" account unlock", " password expire"}) {
        AppendSecret(text, piece);
        expected += piece;
        ASSERT_EQ(text, expected);
    }
}

// Tests run as root, whom no limit on locked memory stops.
TEST(AppendSecret, KeepsEveryBufferItWritesOnLockedPages) {
    std::string text;
    for (int round = 0; round < 8; ++round) {
        AppendSecret(text, "a piece of a long secret, ");
        EXPECT_TRUE(PageLocked(text.data())) << "after " << text.size() << " bytes";
        EXPECT_TRUE(PageLocked(text.data() + text.capacity())) << "after " << text.size();
    }
}

TEST(LockPages, LocksEveryPageTheBytesTouch) {
    static char buffer[3 * 4096];
    char* const across = buffer + 4000;
    LockPages(across, 200);
    EXPECT_TRUE(PageLocked(across));
    EXPECT_TRUE(PageLocked(across + 199));
}

// A child inherits the pages but not their locks, and takes them again.
TEST(LockPages, AChildLocksAgainWhatItsParentLocked) {
    static char secret[4096];
    LockPages(secret, sizeof secret);
    ASSERT_TRUE(PageLocked(secret));
    const pid_t child = fork();
    if (child == 0) {
        const bool inherited = PageLocked(secret);
        LockPagesAgain();
        _exit(!inherited && PageLocked(secret) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ScopedWipe, WipesAPlainBufferOnEveryWayOut) {
    char buffer[8] = "DbaPw#2";
    { const ScopedWipe wipe(buffer, sizeof buffer - 1); }
    EXPECT_TRUE(std::all_of(std::begin(buffer), std::end(buffer), [](char c) { return c == 0; }));

    std::copy_n("DbaPw#2", sizeof buffer, buffer);
    EXPECT_THROW(
        {
            const ScopedWipe wipe(buffer, sizeof buffer - 1);
            throw std::runtime_error("left early");
        },
        std::runtime_error);
    EXPECT_TRUE(std::all_of(std::begin(buffer), std::end(buffer), [](char c) { return c == 0; }));
}

TEST(ScopedWipe, WipesAStringAsItIsWhenTheScopeEnds) {
    std::string text = "short";
    {
        const ScopedWipe wipe(text);
        text += " and then grown past the small buffer";
    }
    EXPECT_TRUE(Wiped(text));
}

}  // namespace
}  // namespace base::testing
