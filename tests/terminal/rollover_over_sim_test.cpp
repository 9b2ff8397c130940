// A whole rotation with gradual password rollover over the stand-in's demo databases: a
// new password, both signing in meanwhile, status telling the period, --end-rollover
// ending it; what is refused before any database, and the releases without the feature.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "environment_variable.h"
#include "keyturn_runner.h"
#include "sim_state.h"

namespace terminal {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;

constexpr const char* kNoRollover =
    "This database has no gradual password rollover, which came with releases 19.12 and 21";

class RolloverTest : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream demo(KEYTURN_DEMO_STATE);
        files.Write(json::parse(demo));
        before_ = files.Accounts();
    }

    // keyturn alter APP_USER on `databases` as SYSTEM, with `more` options.
    static Ran Alter(const std::string& databases, std::vector<std::string> more,
                     const std::string& input = "manager\n") {
        std::vector<std::string> args = {
            "alter", "APP_USER", "-d", databases, "--dba", "SYSTEM", "--passwords-from-stdin"};
        args.insert(args.end(), more.begin(), more.end());
        return Keyturn(args, input);
    }

    static json Status(const std::string& database) {
        const Ran ran = Keyturn({"status", "APP_USER", "-d", database, "--dba", "SYSTEM", "--json",
                                 "--passwords-from-stdin"},
                                "manager\n");
        const std::vector<json> objects = JsonLines(ran.out);
        return objects.size() == 1 ? objects[0] : json();
    }

    // Whether `password` proves APP_USER now: a dry run of one's own change signs in with it.
    static bool SignsIn(const std::string& password, const std::string& database = "DEMO21") {
        return Keyturn(
                   {"passwd", "APP_USER", "-d", database, "--dry-run", "--passwords-from-stdin"},
                   password + "\nany\nany\n")
                   .status == 0;
    }

    void ExpectNoAccountChanged() { EXPECT_EQ(files.Accounts(), before_) << "an account changed"; }

    db::sim::SimFiles files;
    // The stand-in's clock stands still, so that a period lasts.
    db::EnvironmentVariable now_{"OCISIM_NOW", "2027-01-05T10:00:00Z"};

private:
    json before_;
};

TEST_F(RolloverTest, ANewPasswordRollsOverUntilTheRolloverIsEnded) {
    json status = Status("DEMO21");
    EXPECT_EQ(status["in_rollover"], false);
    EXPECT_EQ(status["rollover_time"], 1);

    const Ran set = Alter("DEMO21", {"--password"}, "manager\nfresh\nfresh\n");
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out,
              "DEMO21: User APP_USER changed: new password set; rollover period started: both "
              "passwords sign in until 2027-01-06 10:00:00 UTC\n");
    EXPECT_TRUE(SignsIn("app"));
    EXPECT_TRUE(SignsIn("fresh"));
    status = Status("DEMO21");
    EXPECT_EQ(status["account_status"], "OPEN & IN ROLLOVER");
    EXPECT_EQ(status["in_rollover"], true);

    const Ran line =
        Keyturn({"status", "APP_USER", "-d", "DEMO21", "--dba", "SYSTEM", "--passwords-from-stdin"},
                "manager\n");
    EXPECT_EQ(line.out,
              "DEMO21: APP_USER: account status OPEN & IN ROLLOVER, authentication PASSWORD, "
              "expiry date none, profile APP_USERS, rollover time 1 day\n");

    const Ran dry = Alter("DEMO21", {"--end-rollover", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "DEMO21: would run: alter user APP_USER expire password rollover period\n");
    EXPECT_TRUE(SignsIn("app"));

    const Ran ended = Alter("DEMO21", {"--end-rollover", "--json"});
    const std::vector<json> objects = JsonLines(ended.out);
    ASSERT_EQ(objects.size(), 1u) << ended.out;
    EXPECT_EQ(objects[0]["ok"], true);
    EXPECT_EQ(objects[0]["rollover_ended"], true);
    EXPECT_EQ(objects[0]["message"], "User APP_USER changed: rollover period ended");
    EXPECT_FALSE(SignsIn("app"));
    EXPECT_TRUE(SignsIn("fresh"));
    EXPECT_EQ(Status("DEMO21")["in_rollover"], false);
}

TEST_F(RolloverTest, EachChangeSaysWhatItDidToThePeriod) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        std::string out;
    };
    const std::string within =
        "DEMO21: User APP_USER changed: new password set; changed within a rollover period, "
        "which keeps its end: the password before the period signs in too until then\n";
    // Each on the state the one before left.
    for (const Case& c : std::vector<Case>{
             {"the user's own change, which may read no profile",
              {"passwd", "APP_USER", "-d", "DEMO21"},
              "app\nsecond\nsecond\n",
              "DEMO21: Password successfully changed; in a rollover period: the password before "
              "it signs in too until the period ends\n"},
             {"a change within the period",
              {"alter", "APP_USER", "-d", "DEMO21", "--dba", "SYSTEM", "--password"},
              "manager\nthird\nthird\n",
              within},
             {"an account-only change says nothing of it",
              {"alter", "APP_USER", "-d", "DEMO21", "--dba", "SYSTEM", "--password", "--expire"},
              "manager\n\n\n",
              "DEMO21: User APP_USER changed: password expired\n"},
             {"a release without the feature rolls nothing over",
              {"alter", "APP_USER", "-d", "DEMO", "--dba", "SYSTEM", "--password"},
              "manager\nthird\nthird\n",
              "DEMO: User APP_USER changed: new password set\n"},
         }) {
        std::vector<std::string> args = c.args;
        args.emplace_back("--passwords-from-stdin");
        const Ran ran = Keyturn(args, c.input);
        EXPECT_EQ(ran.status, 0) << c.what << ": " << ran.err;
        EXPECT_EQ(ran.out, c.out) << c.what;
    }
    // The period kept the end the first change gave it (an expired password still proves).
    EXPECT_TRUE(SignsIn("app"));
}

TEST_F(RolloverTest, EndingComposesWithTheAccountClauses) {
    const Ran ran = Alter("DEMO21", {"--end-rollover", "--lock", "--expire", "--profile=DEFAULT"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out,
              "DEMO21: User APP_USER changed: account locked, password expired, profile DEFAULT, "
              "rollover period ended\n");
    const json status = Status("DEMO21");
    EXPECT_EQ(status["account_status"], "EXPIRED & LOCKED");
    // DEFAULT's rollover time is 0.
    EXPECT_EQ(status["rollover_time"], 0);
}

TEST_F(RolloverTest, ANewIdentificationWithTheEndIsRefusedBeforeAnyPrompt) {
    for (const std::vector<std::string>& identification : {std::vector<std::string>{"--password"},
                                                           {"--hash"},
                                                           {"--external"},
                                                           {"--global", "cn=app"}}) {
        std::vector<std::string> more = identification;
        more.emplace_back("--end-rollover");
        // No password on standard input: the refusal comes before the first prompt.
        const Ran ran = Alter("DEMO21", more, "");
        EXPECT_EQ(ran.status, 2) << identification[0];
        EXPECT_THAT(ran.err, StartsWith("keyturn: error: A rollover period cannot be ended in the "
                                        "change that gives a new password or identification"))
            << identification[0];
    }
    ExpectNoAccountChanged();
}

TEST_F(RolloverTest, ReleasesWithoutTheFeatureFailClearlyAndChangeNothing) {
    const Ran ran = Alter("DEMO,ORA7", {"--end-rollover", "--lock", "--jobs", "1"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, std::string("DEMO: ") + kNoRollover + "\nORA7: " + kNoRollover + "\n");
    EXPECT_THAT(ran.out, HasSubstr("0 changed, 2 failed"));

    // Where the administrator may not read the profiles, the change is tried, and the
    // release's refusal of the clause said as plainly.
    const Ran tried = Keyturn({"alter", "APP_USER", "-d", "NOVIEW", "--dba", "NOVIEW_DBA",
                               "--end-rollover", "--passwords-from-stdin"},
                              "manager\n");
    EXPECT_EQ(tried.status, 1);
    EXPECT_THAT(tried.err, StartsWith(std::string("NOVIEW: ") + kNoRollover +
                                      " (ORA-00922: missing or invalid option)\n"));
    ExpectNoAccountChanged();

    // Their status tells no rollover, neither true nor false.
    const json status = Status("DEMO");
    EXPECT_EQ(status["in_rollover"], nullptr);
    EXPECT_EQ(status["rollover_time"], nullptr);
}

}  // namespace
}  // namespace terminal
