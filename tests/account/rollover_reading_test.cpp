// What the rollover fields and words are made of, over a session that answers the status,
// profile and clock queries as a release 21 database writes them; the stand-in's profiles
// always hold a number, where a real one writes DEFAULT for a limit left to that profile.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "account/account_status.h"
#include "account/rollover_change.h"
#include "db/database_error.h"

namespace account {
namespace {

class AnsweringSession : public db::DatabaseSession {
public:
    // Rows by the query's first words and the value bound.
    std::map<std::pair<std::string, std::string>, db::TextRow> rows;
    // The value each query was given, in order.
    std::vector<std::string> bound;

    std::optional<db::TextRow> QueryTextRow(const std::string& text, const std::string&,
                                            const std::string& value, std::size_t) override {
        const std::string kind = text.substr(0, text.find(" from "));
        bound.push_back(value);
        const auto row = rows.find({kind, value});
        if (row == rows.end()) {
            return std::nullopt;
        }
        return row->second;
    }

    void AttachServer(const std::string&) override {}
    void BeginSession(const std::string&, const std::string&) override {}
    void ChangePassword(const std::string&, const std::string&, const std::string&) override {}
    void ExecuteStatement(const std::string&) override {}
    int QueryNumber(const std::string&, int defaultValue) override { return defaultValue; }
    void EndSession() override {}
    void DetachServer() noexcept override {}
    bool SignedIn() const override { return true; }
};

const std::string kStatus =
    "select account_status, to_char(expiry_date, 'YYYY-MM-DD'), authentication_type, profile";
const std::string kLimit = "select limit";
const std::string kClock =
    "select to_char(sys_extract_utc(systimestamp) + numtodsinterval(:seconds, 'SECOND'), "
    "'YYYY-MM-DD HH24:MI:SS')";

void Account(AnsweringSession& session, const char* status, const char* profile = "APP") {
    session.rows[{kStatus, "SCOTT"}] = {status, std::nullopt, "PASSWORD", profile};
}

TEST(RolloverReading, AProfileThatLeavesTheLimitToDefaultReadsDefaults) {
    AnsweringSession session;
    session.rows[{kLimit, "APP"}] = {"DEFAULT"};
    session.rows[{kLimit, "DEFAULT"}] = {".0416"};
    EXPECT_EQ(ReadRolloverTime(session, "APP"), "0.0416");
    // DEFAULT's own DEFAULT would be a loop; it is taken as it stands.
    session.rows[{kLimit, "DEFAULT"}] = {"DEFAULT"};
    EXPECT_EQ(ReadRolloverTime(session, "DEFAULT"), "DEFAULT");
    EXPECT_EQ(ReadRolloverTime(session, "NONE"), std::nullopt);
}

std::optional<bool> InRollover(const AccountStatus& status) {
    for (const StatusField& field : StatusFields(&status)) {
        if (std::string(field.name) == "in_rollover") {
            return std::get<std::optional<bool>>(field.value);
        }
    }
    ADD_FAILURE() << "no in_rollover";
    return std::nullopt;
}

TEST(RolloverReading, APeriodIsToldByTheStatusAndItsAbsenceOnlyWhereTheReleaseHasThem) {
    struct Case {
        const char* status;
        std::optional<std::string> limit;
        std::optional<bool> inRollover;
    };
    for (const Case& c : {
             Case{"OPEN & IN ROLLOVER", "1", true},
             // The longest statuses are cut to the column's 32 characters.
             Case{"EXPIRED & LOCKED(TIMED) & IN ROL", "1", true},
             Case{"OPEN", "1", false},
             Case{"OPEN", std::nullopt, std::nullopt},
             Case{"OPEN & IN ROLLOVER", std::nullopt, true},
         }) {
        AnsweringSession session;
        Account(session, c.status);
        if (c.limit) {
            session.rows[{kLimit, "APP"}] = {*c.limit};
        }
        const std::optional<AccountStatus> status = ReadAccountStatus(session, "scott");
        ASSERT_TRUE(status);
        EXPECT_EQ(InRollover(*status), c.inRollover) << c.status;
        // Through the child's pipe, the status stays what it was.
        EXPECT_EQ(StatusFromColumns(StatusColumns(*status)), status) << c.status;
    }
}

TEST(RolloverReading, APeriodBegunNowEndsAfterTheRolloverTimeByTheServersClock) {
    AnsweringSession session;
    Account(session, "OPEN & IN ROLLOVER");
    // An hour, as the view cuts it; the period is still a whole hour.
    session.rows[{kLimit, "APP"}] = {".0416"};
    session.rows[{kClock, "3600"}] = {"2027-01-05 11:00:00"};
    AccountStatus before;
    before.inRollover = false;
    EXPECT_EQ(RolloverAfterAdministratorsChange(session, "SCOTT", before),
              (RolloverAfterChange{RolloverAfterChange::Kind::Started, "2027-01-05 11:00:00 UTC"}));

    before.inRollover = true;
    EXPECT_EQ(RolloverAfterAdministratorsChange(session, "SCOTT", before),
              (RolloverAfterChange{RolloverAfterChange::Kind::Kept, std::nullopt}));
    // A status that could not be read before cannot tell a new period from a kept one.
    EXPECT_EQ(RolloverAfterAdministratorsChange(session, "SCOTT", std::nullopt),
              (RolloverAfterChange{RolloverAfterChange::Kind::Running, std::nullopt}));

    Account(session, "OPEN");
    EXPECT_EQ(RolloverAfterAdministratorsChange(session, "SCOTT", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace account
