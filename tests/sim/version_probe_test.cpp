// The release probe, evaluated on the banners as Oracle evaluates it.

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

// The probe exactly as the program sends it: a blank, seven tabs and two
// blanks between its clauses.
const std::string kProgramProbe =
    "select to_number(substr(banner, instr(banner, '.')-2, 2)) \t\t\t\t\t\t\t  "
    "from sys.v_$version \t\t\t\t\t\t\t  "
    "where banner like '%Oracle%Release%'";

class ProbeTest : public SimTest {
protected:
    void use_banners(const std::vector<std::string>& banners) {
        auto state = base_state();
        state["databases"]["DEMO"]["banners"] = banners;
        write_state(state);
    }

    // Signs in as the administrator and runs `text` the way a one-row query
    // is run: describe, define, execute, fetch.
    Outcome probe(const std::string& text = kProgramProbe) {
        EXPECT_EQ(attach("DEMO").status, OCI_SUCCESS);
        EXPECT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
        EXPECT_EQ(prepare(text).status, OCI_SUCCESS);
        const Outcome described = execute(0, OCI_DESCRIBE_ONLY);
        if (described.status != OCI_SUCCESS) {
            return described;
        }
        OCIDefine* define = nullptr;
        EXPECT_EQ(OCIDefineByPos(statement_, &define, error_, 1, &value_, sizeof value_, SQLT_INT,
                                 nullptr, nullptr, nullptr, OCI_DEFAULT),
                  OCI_SUCCESS);
        const Outcome executed = execute(0);
        if (executed.status != OCI_SUCCESS) {
            return executed;
        }
        return outcome(OCIStmtFetch(statement_, error_, 1, OCI_FETCH_NEXT, OCI_DEFAULT));
    }

    sb4 value_ = -1;
};

struct BannerCase {
    const char* label;
    std::vector<std::string> banners;
    sword status;
    sb4 value_or_code;  // the release read, or the error code
};

void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.label;
}

class Banners : public ProbeTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banners, GiveTheReleaseOracleWouldRead) {
    const auto& c = GetParam();
    use_banners(c.banners);
    const Outcome fetched = probe();
    EXPECT_EQ(fetched.status, c.status) << fetched.text;
    if (c.status == OCI_SUCCESS) {
        EXPECT_EQ(value_, c.value_or_code);
    } else {
        EXPECT_EQ(fetched.code, c.value_or_code);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , Banners,
    ::testing::Values(
        BannerCase{"release_19",
                   {"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production",
                    "PL/SQL Release 19.0.0.0.0 - Production"},
                   OCI_SUCCESS,
                   19},
        // A one-digit release reads with a blank in front, which to_number takes.
        BannerCase{"release_7",
                   {"Oracle7 Server Release 7.3.4.0.0 - Production",
                    "PL/SQL Release 2.3.4.0.0 - Production"},
                   OCI_SUCCESS,
                   7},
        BannerCase{"release_8",
                   {"Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production"},
                   OCI_SUCCESS,
                   8},
        // The first matching row is the one read.
        BannerCase{"first_match",
                   {"CORE 11.2.0.4.0 Production", "Oracle Database 12c Release 12.1.0.2.0",
                    "Oracle Database 18c Release 18.0.0.0.0"},
                   OCI_SUCCESS,
                   12},
        BannerCase{"no_match", {"PL/SQL Release 19.0.0.0.0 - Production"}, OCI_NO_DATA, 0},
        BannerCase{"no_rows", {}, OCI_NO_DATA, 0},
        // No full stop: instr gives 0, and substr from -2 reads the last two.
        BannerCase{"no_full_stop", {"Oracle Release 42"}, OCI_SUCCESS, 42},
        BannerCase{"no_full_stop_not_number", {"Oracle Release X"}, OCI_ERROR, 1722},
        // A full stop second: start 0 counts as 1.
        BannerCase{"full_stop_second", {"7.Oracle Release"}, OCI_SUCCESS, 7},
        // A full stop first: start -1 is the last character alone.
        BannerCase{"full_stop_first", {".Oracle Release 5"}, OCI_SUCCESS, 5},
        BannerCase{"not_number", {"Oracle Release ab.c"}, OCI_ERROR, 1722}));

TEST_F(ProbeTest, AnySpacingBetweenThePieces) {
    const Outcome fetched = probe(
        "SELECT TO_NUMBER ( SUBSTR(BANNER,INSTR(BANNER,'.') - 2,2) )\nFROM SYS.V_$VERSION\n"
        "WHERE BANNER LIKE '%Oracle%Release%'");
    EXPECT_EQ(fetched.status, OCI_SUCCESS);
    EXPECT_EQ(value_, 19);
}

TEST_F(ProbeTest, NeedsTheRightToReadTheView) {
    auto state = base_state();
    state["databases"]["DEMO"]["accounts"]["SYSTEM"]["may_read_version"] = false;
    write_state(state);
    const Outcome refused = probe();
    EXPECT_EQ(refused.code, 942);
    EXPECT_EQ(refused.text, "ORA-00942: table or view does not exist");
}

struct OtherSelect {
    const char* text;
    sb4 code;
};

void PrintTo(const OtherSelect& c, std::ostream* os) {
    *os << name_part(c.text);
}

class OtherSelects : public ProbeTest, public ::testing::WithParamInterface<OtherSelect> {};

TEST_P(OtherSelects, AreRefused) {
    EXPECT_EQ(probe(GetParam().text).code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(, OtherSelects,
                         ::testing::Values(OtherSelect{"select * from dba_users", 942},
                                           OtherSelect{"select banner from sys.v_$version", 900},
                                           OtherSelect{"select 1", 900},
                                           OtherSelect{"select 'x from dual", 1756}));

using InstanceVersion = SimTest;

TEST_F(InstanceVersion, TellsTheReleaseUpdateTheBannerDoesNot) {
    use_demo_state();
    struct Case {
        const char* alias;
        const char* user;
        const char* query;
        const char* answer;
    };
    for (const Case& c : {
             Case{"DEMO", "system", "select version_full from v$instance", "19.3.0.0.0"},
             Case{"DEMO21", "system", "select version_full from sys.v_$instance", "21.3.0.0.0"},
             // Release 18 brought the column.
             Case{"ORA7", "system", "select version_full from v$instance",
                  "ORA-00904: invalid identifier"},
             // A form the stand-in does not evaluate.
             Case{"DEMO", "system", "select version from v$instance",
                  "ORA-00900: invalid SQL statement"},
             Case{"NOVIEW", "noview_dba", "select version_full from v$instance",
                  "ORA-00942: table or view does not exist"},
         }) {
        ASSERT_EQ(connect(c.alias, c.user, "manager").status, OCI_SUCCESS) << c.alias;
        EXPECT_EQ(first_text(c.query), c.answer) << c.alias << ": " << c.query;
    }
}

}  // namespace
}  // namespace simtest
