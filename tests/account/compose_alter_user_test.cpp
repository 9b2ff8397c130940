#include "account/compose_alter_user.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace account {
namespace {

// Rows that hold whichever way an "either" column is set are run every way. In the lock
// column Yes is Unlock, No is Lock, Keep is Unchanged, and Either is all three.
enum class Flag { No, Yes, Either, Keep };

struct ComposeCase {
    const char* name;
    PasswordType type;
    std::string value;
    Flag oracle7;
    Flag lock;
    Flag expire;
    std::string statement;
    std::string message;
};

void PrintTo(const ComposeCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<bool> Settings(Flag flag) {
    switch (flag) {
        case Flag::No:
            return {false};
        case Flag::Yes:
            return {true};
        case Flag::Either:
        case Flag::Keep:
            break;
    }
    return {false, true};
}

std::vector<LockChoice> Locks(Flag flag) {
    switch (flag) {
        case Flag::No:
            return {LockChoice::Lock};
        case Flag::Yes:
            return {LockChoice::Unlock};
        case Flag::Keep:
            return {LockChoice::Unchanged};
        case Flag::Either:
            break;
    }
    return {LockChoice::Unlock, LockChoice::Lock, LockChoice::Unchanged};
}

constexpr auto T0 = PasswordType::RegularPassword;
constexpr auto T1 = PasswordType::HashValue;
constexpr auto T2 = PasswordType::IdentifiedExternally;
constexpr auto T3 = PasswordType::IdentifiedGlobally;
constexpr auto No = Flag::No;
constexpr auto Yes = Flag::Yes;
constexpr auto Any = Flag::Either;
constexpr auto Keep = Flag::Keep;

// clang-format off
const ComposeCase kComposeCases[] = {
    // Account-only changes, for a password or a hash value alike.
    {"T0UnlockOnly", T0, "", No, Yes, No, "alter user scott account unlock", "User scott was successfully unlocked"},
    {"T1LockOnly", T1, "", No, No, No, "alter user scott account lock", "User scott was successfully locked"},
    {"T0UnlockOnlyExpire", T0, "", No, Yes, Yes, "alter user scott account unlock password expire", "User scott was successfully unlocked"},
    {"T1LockOnlyExpire", T1, "", No, No, Yes, "alter user scott account lock password expire", "User scott was successfully locked"},

    // Leaving the lock alone: no account clause, as on Oracle 7.
    {"T0KeepLockExpireOnly", T0, "", Any, Keep, Yes, "alter user scott password expire", "User scott was successfully expired"},
    {"T1KeepLockExpireOnly", T1, "", Any, Keep, Yes, "alter user scott password expire", "User scott was successfully expired"},
    {"T0KeepLock", T0, "Tiger9", Any, Keep, No, "alter user scott identified by \"Tiger9\" ", "Password for user scott successfully changed"},
    {"T1KeepLockExpire", T1, "0a1b", Any, Keep, Yes, "alter user scott identified by values '0A1B'  password expire", "Password for user scott successfully changed"},

    // A new password.
    {"T0Unlock", T0, "Tiger9", No, Yes, No, "alter user scott identified by \"Tiger9\" account unlock", "Password for user scott successfully changed, account was unlocked"},
    {"T0LockExpire", T0, "Tiger9", No, No, Yes, "alter user scott identified by \"Tiger9\" account lock password expire", "Password for user scott successfully changed, account was locked"},
    {"T0Lock", T0, "Tiger9", No, No, No, "alter user scott identified by \"Tiger9\" account lock", "Password for user scott successfully changed, account was locked"},
    {"T0UnlockExpire", T0, "Tiger9", No, Yes, Yes, "alter user scott identified by \"Tiger9\" account unlock password expire", "Password for user scott successfully changed, account was unlocked"},
    {"T0Oracle7", T0, "Tiger9", Yes, Any, No, "alter user scott identified by \"Tiger9\" ", "Password for user scott successfully changed"},
    {"T0Oracle7Expire", T0, "Tiger9", Yes, Any, Yes, "alter user scott identified by \"Tiger9\"  password expire", "Password for user scott successfully changed"},
    {"T0SingleQuoteStaysAsTyped", T0, "it's", No, Yes, No, "alter user scott identified by \"it's\" account unlock", "Password for user scott successfully changed, account was unlocked"},

    // A hash value: upper-cased letter by letter, then its quotes doubled.
    {"T1Unlock", T1, "0a1b2c3d4e5f", No, Yes, No, "alter user scott identified by values '0A1B2C3D4E5F' account unlock", "Password for user scott successfully changed, account was unlocked"},
    {"T1LockExpire", T1, "S:ab", No, No, Yes, "alter user scott identified by values 'S:AB' account lock password expire", "Password for user scott successfully changed, account was locked"},
    {"T1Oracle7", T1, "0a1b", Yes, Any, No, "alter user scott identified by values '0A1B' ", "Password for user scott successfully changed"},
    {"T1Oracle7Expire", T1, "0a1b", Yes, Any, Yes, "alter user scott identified by values '0A1B'  password expire", "Password for user scott successfully changed"},
    {"T1OnlyAsciiLettersUpperCased", T1, "z\xe9-1'x", No, Yes, No, "alter user scott identified by values 'Z\xe9-1''X' account unlock", "Password for user scott successfully changed, account was unlocked"},

    // External identification: lock choice and Oracle 7 change nothing.
    {"T2", T2, "", No, Any, No, "alter user scott identified externally ", "Password for user scott made external"},
    {"T2Expire", T2, "", No, Any, Yes, "alter user scott identified externally  password expire", "Password for user scott made external"},
    {"T2Certificate", T2, "cn=scott", Any, Any, No, "alter user scott identified externally as 'cn=scott' ", "Password for user scott made external"},
    {"T2CertificateExpire", T2, "cn=scott", Any, Any, Yes, "alter user scott identified externally as 'cn=scott'  password expire", "Password for user scott made external"},
    {"T2CertificateQuotesDoubled", T2, "o'neil''", No, Any, No, "alter user scott identified externally as 'o''neil''''' ", "Password for user scott made external"},

    // Global identification.
    {"T3", T3, "cn=scott,o=acme", Any, Any, No, "alter user scott identified globally as 'cn=scott,o=acme' ", "Password for user scott made global"},
    {"T3Expire", T3, "cn=scott", Any, Any, Yes, "alter user scott identified globally as 'cn=scott'  password expire", "Password for user scott made global"},
    {"T3DirectoryQuotesDoubled", T3, "'", Any, Any, No, "alter user scott identified globally as '''' ", "Password for user scott made global"},
};
// clang-format on

class ComposeAlterUserTest : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeAlterUserTest, GivesStatementAndMessage) {
    const ComposeCase& c = GetParam();
    for (const bool oracle7 : Settings(c.oracle7)) {
        for (const LockChoice lock : Locks(c.lock)) {
            for (const bool expire : Settings(c.expire)) {
                AlterUserRequest request;
                request.Username = "scott";
                request.NewValue = c.value;
                request.RepeatValue = c.value;
                request.PasswordType = c.type;
                request.Lock = lock;
                request.Expire = expire;
                SCOPED_TRACE(::testing::Message()
                             << "oracle7=" << oracle7 << " lock=" << static_cast<int>(lock)
                             << " expire=" << expire);
                const ComposedAlterUser composed = ComposeAlterUser(request, oracle7);
                EXPECT_EQ(composed.statement, c.statement);
                EXPECT_EQ(composed.message, c.message);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ComposeAlterUserTest, ::testing::ValuesIn(kComposeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeAlterUser, UserNameGoesInAsTyped) {
    AlterUserRequest request;
    request.Username = "\"Mixed Case\"";
    request.Lock = LockChoice::Lock;
    const ComposedAlterUser composed = ComposeAlterUser(request, false);
    EXPECT_EQ(composed.statement, "alter user \"Mixed Case\" account lock");
    EXPECT_EQ(composed.message, "User \"Mixed Case\" was successfully locked");
}

TEST(ComposeAlterUser, AProfileOrRolloverAloneSaysTheUserChanged) {
    AlterUserRequest request;
    request.Username = "scott";
    request.Lock = LockChoice::Unchanged;
    request.Profile = "APP_USERS";
    EXPECT_EQ(ComposeAlterUser(request, false).message, "User scott was successfully changed");
    request.Profile.clear();
    request.EndRollover = true;
    EXPECT_EQ(ComposeAlterUser(request, false).message, "User scott was successfully changed");
}

struct MaskCase {
    const char* name;
    PasswordType type;
    std::string value;
    bool oracle7;
    std::string masked;
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const MaskCase kMaskCases[] = {
    {"Password", T0, "Tiger9", false, "alter user scott identified by \"******\" account unlock password expire"},
    {"PasswordOracle7", T0, "Tiger9", true, "alter user scott identified by \"******\"  password expire"},
    {"HashValue", T1, "0a1b'", false, "alter user scott identified by values '******' account unlock password expire"},
    {"AccountOnlyHasNothingToMask", T0, "", false, "alter user scott account unlock password expire"},
    {"CertificateNameIsNoSecret", T2, "cn=o'neil", false, "alter user scott identified externally as 'cn=o''neil'  password expire"},
    {"DirectoryNameIsNoSecret", T3, "cn=scott", false, "alter user scott identified globally as 'cn=scott'  password expire"},
};
// clang-format on

class MaskedAlterUserTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskedAlterUserTest, ShowsTheStatementWithoutItsSecret) {
    const MaskCase& c = GetParam();
    AlterUserRequest request;
    request.Username = "scott";
    request.Advanced = true;
    request.PasswordType = c.type;
    request.NewValue = c.value;
    request.RepeatValue = c.value;
    request.DbaPassword = "DbaPw#2";
    request.Expire = true;
    const std::string masked = ComposeAlterUser(request, c.oracle7).maskedStatement;
    EXPECT_EQ(masked, c.masked);
    if (SetsPassword(c.type) && !c.value.empty()) {
        EXPECT_EQ(masked.find(c.value), std::string::npos);
    }
    EXPECT_EQ(masked.find(request.DbaPassword), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Values, MaskedAlterUserTest, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EffectsCase {
    const char* name;
    PasswordType type;
    std::string value;
    bool oracle7;
    LockChoice lock;
    std::string described;
    bool complete;
};

void PrintTo(const EffectsCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const EffectsCase kEffectsCases[] = {
    {"AccountOnly", T0, "", false, LockChoice::Lock, "account locked, password expired", true},
    {"PasswordAndUnlock", T0, "Tiger9", false, LockChoice::Unlock, "new password set, account unlocked, password expired", true},
    {"HashKeepingTheLock", T1, "0A1B", false, LockChoice::Unchanged, "hash value set, password expired", true},
    {"Certificate", T2, "cn=scott", false, LockChoice::Lock, "identified externally as 'cn=scott', password expired", true},
    {"Directory", T3, "cn=scott", true, LockChoice::Lock, "identified globally as 'cn=scott', password expired", true},
    // Oracle 7 has no account clause: the password is set and the lock is not.
    {"Oracle7Lock", T0, "Tiger9", true, LockChoice::Lock, "new password set, password expired, but not locked: Oracle 7 databases have no account locking", false},
    {"Oracle7Unlock", T1, "0A1B", true, LockChoice::Unlock, "hash value set, password expired, but not unlocked: Oracle 7 databases have no account locking", false},
    {"Oracle7KeepingTheLock", T0, "Tiger9", true, LockChoice::Unchanged, "new password set, password expired", true},
};
// clang-format on

class EffectsTest : public ::testing::TestWithParam<EffectsCase> {};

TEST_P(EffectsTest, SayWhatTheStatementDoesAndWhatItCannot) {
    const EffectsCase& c = GetParam();
    AlterUserRequest request;
    request.Username = "scott";
    request.Advanced = true;
    request.PasswordType = c.type;
    request.NewValue = c.value;
    request.Lock = c.lock;
    request.Expire = true;
    const AlterUserEffects effects = ComposeAlterUser(request, c.oracle7).effects;
    EXPECT_EQ(DescribedEffects(effects), c.described);
    EXPECT_EQ(effects.notDone.empty(), c.complete);
}

INSTANTIATE_TEST_SUITE_P(Values, EffectsTest, ::testing::ValuesIn(kEffectsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace account
