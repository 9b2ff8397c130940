// What keyturn says of a database whose process did not send its whole outcome: one
// wording for every way a run can end early, and whether the change may have been made.

#include <gtest/gtest.h>

#include <string>

#include "terminal/fleet/fleet_run.h"

namespace terminal {
namespace {

using account::Report;

struct UnfinishedCase {
    const char* name;
    JobEnd end;
    std::string said;
    bool ok;
    bool changed;
    bool uncertain;
};

void PrintTo(const UnfinishedCase& c, std::ostream* os) {
    *os << c.name;
}

JobEnd Ended(bool started, bool timedOut, bool interrupted, std::string failure, bool sent,
             bool succeeded = false) {
    JobEnd end;
    end.alias = "DB1";
    end.started = started;
    end.timedOut = timedOut;
    end.interrupted = interrupted;
    end.failure = std::move(failure);
    end.messages.changeSent = sent;
    if (succeeded) {
        end.messages.reports.push_back(Report::Information("User SCOTT was successfully locked"));
    }
    return end;
}

class UnfinishedTest : public testing::TestWithParam<UnfinishedCase> {};

TEST_P(UnfinishedTest, SaysHowItEndedAndWhetherTheChangeMayHaveBeenMade) {
    const UnfinishedCase& c = GetParam();
    const DatabaseOutcome outcome = Unfinished(c.end, 20);
    ASSERT_FALSE(outcome.reports.empty());
    EXPECT_EQ(outcome.reports.back(), Report::DatabaseError(0, c.said));
    EXPECT_EQ(outcome.alias, "DB1");
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.changed, c.changed);
    EXPECT_EQ(outcome.uncertain, c.uncertain);
    EXPECT_EQ(outcome.started, c.end.started);
    EXPECT_EQ(outcome.interrupted, c.end.interrupted);
    EXPECT_EQ(outcome.timedOut, c.end.timedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, UnfinishedTest,
    testing::Values(
        UnfinishedCase{"NotStarted", Ended(false, false, false, "", false),
                       "not started, as the run was interrupted; nothing was changed", false, false,
                       false},
        UnfinishedCase{"TimedOutBeforeTheChange", Ended(true, true, false, "", false),
                       "no answer within 20 s; nothing was changed", false, false, false},
        UnfinishedCase{"TimedOutAfterTheChange", Ended(true, true, false, "", true),
                       "no answer within 20 s after the change was sent: it may or may not "
                       "have been made",
                       false, false, true},
        UnfinishedCase{"InterruptedAfterTheChange", Ended(true, false, true, "", true),
                       "interrupted after the change was sent: it may or may not have been made",
                       false, false, true},
        UnfinishedCase{"InterruptedWhileAttaching", Ended(true, false, true, "", false),
                       "interrupted; nothing was changed", false, false, false},
        UnfinishedCase{"ChangedAndSignOutHung", Ended(true, true, false, "", true, true),
                       "no answer within 20 s while signing out", true, true, false},
        UnfinishedCase{"Malformed",
                       Ended(true, false, false, "its process sent an unknown message", false),
                       "the exchange ended early: its process sent an unknown message; nothing "
                       "was changed",
                       false, false, false},
        UnfinishedCase{"EndedEarly", Ended(true, false, false, "", false),
                       "the exchange ended early; nothing was changed", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terminal
