// The call log: one line per call, in order, and never a password.

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

using CallLog = SimTest;

std::string first_word(const std::string& line) {
    return line.substr(0, line.find(' '));
}

TEST_F(CallLog, NamesEveryCallInOrderWithoutPasswords) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    ASSERT_EQ(run("alter user scott identified by \"Pa ss\" account unlock").status, OCI_SUCCESS);
    ASSERT_EQ(run("alter user scott identified by plainpass").status, OCI_SUCCESS);
    ASSERT_EQ(run("alter user scott identified by values 'S:ABCD' ").status, OCI_SUCCESS);
    ASSERT_EQ(sign_out().status, OCI_SUCCESS);
    ASSERT_EQ(change_password("scott", "sc0tt-old", "sc0tt-new").code, 1017);
    close();

    const auto lines = log_lines();
    std::vector<std::string> calls;
    for (const auto& line : lines) {
        calls.push_back(first_word(line));
        for (const char* secret : {"manager", "Pa ss", "plainpass", "sc0tt-old", "sc0tt-new"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    const std::vector<std::string> start = {"OCIEnvInit",     "OCIHandleAlloc",  "OCIHandleAlloc",
                                            "OCIHandleAlloc", "OCIServerAttach", "OCIErrorGet",
                                            "OCIAttrSet",     "OCIHandleAlloc",  "OCIAttrSet",
                                            "OCIAttrSet",     "OCISessionBegin", "OCIErrorGet"};
    ASSERT_GE(calls.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + start.size()), start);
    EXPECT_EQ(calls.back(), "OCIHandleFree");

    const auto has = [&](const std::string& text) {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(
        has("OCIServerAttach server=SERVER err=ERROR alias=\"DEMO\" mode=OCI_DEFAULT -> "
            "OCI_SUCCESS"));
    EXPECT_TRUE(has("OCIAttrSet target=SESSION attr=OCI_ATTR_USERNAME value=\"system\""));
    EXPECT_TRUE(has("OCIAttrSet target=SESSION attr=OCI_ATTR_PASSWORD value=***"));
    EXPECT_TRUE(has("text=\"alter user scott identified by \\\"***\\\" account unlock\""));
    EXPECT_TRUE(has("text=\"alter user scott identified by ***\""));
    EXPECT_TRUE(has("text=\"alter user scott identified by values 'S:ABCD' \""));
    EXPECT_TRUE(has("old=*** new=*** mode=OCI_AUTH -> OCI_ERROR ORA-01017"));
    EXPECT_TRUE(has("iters=1 rowoff=0 mode=OCI_DEFAULT -> OCI_SUCCESS"));
}

TEST_F(CallLog, StatementsThatDoNotLexStillHideTheirPassword) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    EXPECT_EQ(run("alter user scott identified by \"unterminated").code, 1740);
    for (const auto& line : log_lines()) {
        EXPECT_EQ(line.find("unterminated"), std::string::npos) << line;
    }
}

TEST_F(CallLog, StaysOffWithoutTheVariable) {
    ::unsetenv("OCISIM_LOG");
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    EXPECT_TRUE(log_lines().empty());
}

}  // namespace
}  // namespace simtest
