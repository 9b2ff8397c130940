// The account status query over DBA_USERS: its name bound with OCIBindByName, its
// columns fetched as texts, answered from the store, refused as a database refuses it.

#include <cstring>
#include <optional>

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

const std::string kStatusQuery =
    "select account_status, to_char(expiry_date, 'YYYY-MM-DD'), authentication_type "
    "from dba_users where username = :name";

// A column fetched as text; none for NULL.
struct Column {
    char value[40] = {};
    sb2 indicator = 0;
    ub2 length = 0;
    ub2 code = 0;

    std::optional<std::string> text() const {
        return indicator == -1 ? std::nullopt : std::optional<std::string>(value);
    }
};

class UserStatusTest : public SimTest {
protected:
    void sign_in_as(const std::string& alias, const std::string& dba) {
        ASSERT_EQ(attach(alias).status, OCI_SUCCESS);
        ASSERT_EQ(sign_in(dba, "manager").status, OCI_SUCCESS);
    }

    Outcome bind(const std::string& placeholder, const std::string& value) {
        bound_ = value;
        OCIBind* handle = nullptr;
        return outcome(OCIBindByName(
            statement_, &handle, error_, reinterpret_cast<const OraText*>(placeholder.data()),
            static_cast<sb4>(placeholder.size()), bound_.data(), static_cast<sb4>(bound_.size()),
            SQLT_CHR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT));
    }

    void define_columns() {
        for (ub4 i = 0; i < 3; ++i) {
            OCIDefine* handle = nullptr;
            ASSERT_EQ(OCIDefineByPos(statement_, &handle, error_, i + 1, columns_[i].value,
                                     sizeof columns_[i].value, SQLT_STR, &columns_[i].indicator,
                                     &columns_[i].length, &columns_[i].code, OCI_DEFAULT),
                      OCI_SUCCESS);
        }
    }

    // Runs the query for `name` as the program does; the fetch's outcome.
    Outcome query(const std::string& name) {
        EXPECT_EQ(prepare(kStatusQuery).status, OCI_SUCCESS);
        EXPECT_EQ(bind(":name", name).status, OCI_SUCCESS);
        EXPECT_EQ(execute(0, OCI_DESCRIBE_ONLY).status, OCI_SUCCESS);
        define_columns();
        const Outcome executed = execute(0);
        if (executed.status != OCI_SUCCESS) {
            return executed;
        }
        return outcome(OCIStmtFetch2(statement_, error_, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT));
    }

    std::string bound_;
    Column columns_[3];
};

struct DemoStatus {
    const char* user;
    const char* status;
    std::optional<std::string> expiry;
    const char* authentication;
};

void PrintTo(const DemoStatus& c, std::ostream* os) {
    *os << name_part(c.user);
}

class DemoStatuses : public UserStatusTest, public ::testing::WithParamInterface<DemoStatus> {};

TEST_P(DemoStatuses, AnswerFromTheStore) {
    use_demo_state();
    sign_in_as("DEMO", "system");
    const auto& c = GetParam();
    ASSERT_EQ(query(c.user).status, OCI_SUCCESS);
    EXPECT_EQ(columns_[0].text(), c.status);
    EXPECT_EQ(columns_[1].text(), c.expiry);
    EXPECT_EQ(columns_[2].text(), c.authentication);
}

INSTANTIATE_TEST_SUITE_P(
    , DemoStatuses,
    ::testing::Values(DemoStatus{"SCOTT", "OPEN", "2027-06-30", "PASSWORD"},
                      DemoStatus{"LOCKED_USER", "LOCKED", std::nullopt, "PASSWORD"},
                      DemoStatus{"TIMED_USER", "LOCKED(TIMED)", std::nullopt, "PASSWORD"},
                      DemoStatus{"EXPIRED_USER", "EXPIRED", "2026-11-30", "PASSWORD"},
                      DemoStatus{"SOON_USER", "EXPIRED(GRACE)", "2027-01-05", "PASSWORD"},
                      DemoStatus{"OPS$ALICE", "OPEN", std::nullopt, "EXTERNAL"},
                      DemoStatus{"GUSER", "OPEN", std::nullopt, "GLOBAL"}));

TEST_F(UserStatusTest, CombinesExpiryAndLockAsTheViewDoes) {
    struct Case {
        json flags;
        const char* status;
    };
    for (const Case& c : {Case{{{"expired", true}, {"locked", true}}, "EXPIRED & LOCKED"},
                          Case{{{"expires_soon", true}, {"locked", true}, {"lock_timed", true}},
                               "EXPIRED(GRACE) & LOCKED(TIMED)"}}) {
        auto state = base_state();
        state["databases"]["DEMO"]["accounts"]["SYSTEM"]["may_read_users"] = true;
        state["databases"]["DEMO"]["accounts"]["SCOTT"].update(c.flags);
        write_state(state);
        close();
        sign_in_as("DEMO", "system");
        ASSERT_EQ(query("SCOTT").status, OCI_SUCCESS);
        EXPECT_EQ(columns_[0].text(), c.status);
    }
}

TEST_F(UserStatusTest, AnyoneReadsHisOwnRowFromUserUsers) {
    use_demo_state();
    ASSERT_EQ(connect("DEMO", "soon_user", "soon").status, OCI_SUCCESS_WITH_INFO);
    EXPECT_EQ(first_text("select account_status from user_users"), "EXPIRED(GRACE)");
    EXPECT_EQ(first_text("select to_char(expiry_date, 'YYYY-MM-DD') from sys.user_users"),
              "2027-01-05");
    EXPECT_EQ(first_text("select username from user_users"), "SOON_USER");
    // The view shows neither the profile nor how the account is identified.
    EXPECT_EQ(first_text("select profile from user_users"), "ORA-00904: invalid identifier");
    EXPECT_EQ(first_text("select authentication_type from user_users"),
              "ORA-00904: invalid identifier");
    EXPECT_EQ(
        first_text("select account_status from user_users where username = :u", {{":u", "SCOTT"}}),
        "ORA-00900: invalid SQL statement");
    ASSERT_EQ(connect("ORA7", "scott", "tiger").status, OCI_SUCCESS);
    EXPECT_EQ(first_text("select account_status from user_users"), "ORA-00904: invalid identifier");
}

TEST_F(UserStatusTest, TheNameIsComparedExactlyAsStored) {
    use_demo_state();
    sign_in_as("DEMO", "system");
    // The dictionary holds upper-case names; a bound name is data, not an identifier.
    EXPECT_EQ(query("scott").status, OCI_NO_DATA);
    EXPECT_EQ(query("NOBODY").status, OCI_NO_DATA);
    EXPECT_EQ(query("SCOTT' or '1'='1").status, OCI_NO_DATA);
}

TEST_F(UserStatusTest, AnAdministratorWhoMayNotReadTheViewIsToldItDoesNotExist) {
    use_demo_state();
    sign_in_as("NOVIEW", "noview_dba");
    ASSERT_EQ(prepare(kStatusQuery).status, OCI_SUCCESS);
    const Outcome refused = execute(0, OCI_DESCRIBE_ONLY);
    EXPECT_EQ(refused.code, 942);
    EXPECT_EQ(refused.text, "ORA-00942: table or view does not exist");
}

TEST_F(UserStatusTest, RefusesWhatADatabaseRefuses) {
    use_demo_state();
    sign_in_as("DEMO", "system");
    // A placeholder the statement does not have.
    ASSERT_EQ(prepare(kStatusQuery).status, OCI_SUCCESS);
    EXPECT_EQ(bind(":other", "SCOTT").code, 1036);
    // One it has, never bound.
    define_columns();
    EXPECT_EQ(execute(1).code, 1008);
    // A column the view does not have.
    ASSERT_EQ(prepare("select password_hash from dba_users where username = :name").status,
              OCI_SUCCESS);
    ASSERT_EQ(bind(":NAME", "SCOTT").status, OCI_SUCCESS);
    EXPECT_EQ(execute(0).code, 904);
}

TEST_F(UserStatusTest, AnOracle7DatabaseHasNoneOfTheStatusColumns) {
    use_demo_state();
    sign_in_as("ORA7", "system");
    ASSERT_EQ(prepare(kStatusQuery).status, OCI_SUCCESS);
    EXPECT_EQ(execute(0, OCI_DESCRIBE_ONLY).code, 904);
    // The name alone it has.
    ASSERT_EQ(prepare("select username from dba_users where username = :name").status, OCI_SUCCESS);
    ASSERT_EQ(bind(":name", "SCOTT").status, OCI_SUCCESS);
    EXPECT_EQ(execute(0, OCI_DESCRIBE_ONLY).status, OCI_SUCCESS);
}

TEST_F(UserStatusTest, ReadsTheBoundValueWhenTheStatementRuns) {
    use_demo_state();
    sign_in_as("DEMO", "system");
    ASSERT_EQ(prepare(kStatusQuery).status, OCI_SUCCESS);
    ASSERT_EQ(bind(":name", "NOONE").status, OCI_SUCCESS);
    define_columns();
    // Same length, other bytes: the client reads the caller's buffer at execute time.
    std::memcpy(bound_.data(), "GUSER", 5);
    ASSERT_EQ(execute(1).status, OCI_SUCCESS);
    EXPECT_EQ(columns_[2].text(), "GLOBAL");
}

TEST_F(UserStatusTest, LockingOrUnlockingByHandEndsATimedLock) {
    auto state = base_state();
    state["databases"]["DEMO"]["accounts"]["SCOTT"].update(
        {{"locked", true}, {"lock_timed", true}});
    write_state(state);
    sign_in_as("DEMO", "system");
    ASSERT_EQ(run("alter user SCOTT account lock").status, OCI_SUCCESS);
    EXPECT_EQ(stored_account("DEMO", "SCOTT").value("lock_timed", false), false);
    EXPECT_EQ(stored_account("DEMO", "SCOTT")["locked"], true);
}

}  // namespace
}  // namespace simtest
