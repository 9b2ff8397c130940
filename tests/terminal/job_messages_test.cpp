// The messages between a database's child process and the parent: what a child sends
// is read back whole, in pieces of any size, and whatever else arrives fails the one
// database with a reason, never the parent.

#include "terminal/fleet/job_messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

using account::Report;
using testing::HasSubstr;

// What a child's channel sends, as the bytes the parent reads.
template <typename Send>
std::string Sent(Send send) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    ParentChannel channel(ends[1]);
    send(channel);
    close(ends[1]);
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    return bytes;
}

DatabaseOutcome FullOutcome() {
    DatabaseOutcome outcome;
    outcome.ok = false;
    outcome.changed = true;
    outcome.reports = {Report::Information("User SCOTT changed: new password set"),
                       Report::DatabaseError(-1, "a negative code\nand two lines"),
                       Report::Warning("Oracle 7 databases do not offer to lock accounts")};
    outcome.statement = "alter user SCOTT identified by \"******\" ";
    outcome.effects.password = true;
    outcome.effects.identified = "externally";
    outcome.effects.identityName = "cn=o'neil";
    outcome.effects.locked = false;
    outcome.effects.expired = true;
    outcome.effects.notDone = "not locked: Oracle 7 databases have no account locking";
    outcome.status = account::StatusFromText("EXPIRED(GRACE) & LOCKED");
    outcome.status->profile = "APP_USERS";
    outcome.exists = true;
    return outcome;
}

TEST(JobMessages, AChildsMessagesAreReadBackWholeInPiecesOfAnySize) {
    const DatabaseOutcome sent = FullOutcome();
    const std::string bytes = Sent([&sent](ParentChannel& channel) {
        channel.Report(sent.reports[0]);
        channel.Sending();
        channel.Finished(sent);
    });
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, bytes.size()}) {
        SCOPED_TRACE(piece);
        JobMessageReader reader;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            ASSERT_TRUE(reader.Take(std::string_view(bytes).substr(at, piece))) << reader.Fault();
        }
        const JobMessages& read = reader.Messages();
        EXPECT_EQ(read.reports, std::vector<Report>{sent.reports[0]});
        EXPECT_TRUE(read.changeSent);
        ASSERT_TRUE(read.outcome);
        // The focus of a warning is the dialog's business; nothing else is lost.
        DatabaseOutcome expected = sent;
        expected.reports[2].focus.reset();
        EXPECT_EQ(*read.outcome, expected);
    }
}

struct RefusedCase {
    const char* name;
    std::string bytes;
    const char* fault;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedMessageTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedMessageTest, FailsTheDatabaseWithAReason) {
    const RefusedCase& c = GetParam();
    JobMessageReader reader;
    EXPECT_FALSE(reader.Take(c.bytes));
    EXPECT_THAT(reader.Fault(), HasSubstr(c.fault));
    // Refused once, refused for good, for the first reason.
    EXPECT_FALSE(reader.Take("{\"sending\":true}\n"));
    EXPECT_THAT(reader.Fault(), HasSubstr(c.fault));
}

const std::string kOutcome =
    Sent([](ParentChannel& channel) { channel.Finished(DatabaseOutcome{}); });

INSTANTIATE_TEST_SUITE_P(
    Messages, RefusedMessageTest,
    testing::Values(
        RefusedCase{"NotJson", "not json at all\n", "malformed"},
        RefusedCase{"Garbage", "\x01garbage{[\"\n", "malformed"},
        RefusedCase{"NotAnObject", "[1,2]\n", "malformed"},
        RefusedCase{"TwoMembers", "{\"sending\":true,\"report\":{}}\n", "malformed"},
        RefusedCase{"Unknown", "{\"hello\":{\"kind\":1}}\n", "an unknown message"},
        RefusedCase{"ReportOfANumber", "{\"report\":5}\n", "not an object"},
        RefusedCase{"ReportOfAnUnknownKind",
                    "{\"report\":{\"kind\":\"shout\",\"text\":\"\",\"code\":0}}\n", "unknown kind"},
        RefusedCase{"CodeOutOfRange",
                    "{\"report\":{\"kind\":\"error\",\"text\":\"\",\"code\":4294967296}}\n",
                    "out of range"},
        RefusedCase{"CodeAsText",
                    "{\"report\":{\"kind\":\"error\",\"text\":\"\",\"code\":\"1\"}}\n",
                    "\"code\" of the wrong type"},
        RefusedCase{"SendingFalse", "{\"sending\":false}\n", "an unknown message"},
        RefusedCase{"OutcomeWithoutItsFields", "{\"outcome\":{}}\n", "no \"ok\""},
        RefusedCase{"OldFinished", "{\"finished\":{}}\n", "an unknown message"},
        RefusedCase{"AfterTheOutcome", kOutcome + "{\"sending\":true}\n", "after its outcome"},
        RefusedCase{"Oversized", std::string(JobMessageReader::kMaxMessage + 1, 'x'),
                    "longer than 64 KiB"},
        RefusedCase{"TooMuch",
                    [] {
                        std::string lines;
                        const std::string report = "{\"report\":{\"kind\":\"error\",\"text\":\"" +
                                                   std::string(std::size_t{60} * 1024, 'x') +
                                                   "\",\"code\":0}}\n";
                        for (int i = 0; i < 5; ++i) {
                            lines += report;
                        }
                        return lines;
                    }(),
                    "more than 256 KiB in all"},
        RefusedCase{"TooMany",
                    [] {
                        std::string many;
                        for (std::size_t i = 0; i <= JobMessageReader::kMaxMessages; ++i) {
                            many += "{\"sending\":true}\n";
                        }
                        return many;
                    }(),
                    "more than 64 messages"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JobMessages, AMessageCutOffByTheChildsEndIsNotRead) {
    JobMessageReader reader;
    EXPECT_TRUE(reader.Take("{\"sending\":true}\n{\"report\":{\"kind\""));
    EXPECT_TRUE(reader.Messages().changeSent);
    EXPECT_TRUE(reader.Messages().reports.empty());
    EXPECT_EQ(reader.Fault(), "");
}

}  // namespace
}  // namespace terminal
