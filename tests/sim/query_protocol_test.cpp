// Executing and fetching: iteration counts, defines of each type, and the
// statement attributes.

#include <cstring>

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

class QueryTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        // Two matching rows, so reading on past the first shows.
        auto state = base_state();
        state["databases"]["DEMO"]["banners"] = {"Oracle Database 19c Release 19.0.0.0.0",
                                                 "Oracle Database 18c Release 18.0.0.0.0"};
        write_state(state);
        ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
        ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    }

    sword define(void* buffer, sb4 size, ub2 type) {
        OCIDefine* handle = nullptr;
        return OCIDefineByPos(statement_, &handle, error_, 1, buffer, size, type, &indicator_,
                              &length_, &code_, OCI_DEFAULT);
    }

    Outcome fetch() { return outcome(OCIStmtFetch2(statement_, error_, 1, OCI_FETCH_NEXT, 0, 0)); }

    ub4 row_count() {
        ub4 rows = 99;
        EXPECT_EQ(
            OCIAttrGet(statement_, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, error_),
            OCI_SUCCESS);
        return rows;
    }

    sb2 indicator_ = 0;
    ub2 length_ = 0;
    ub2 code_ = 0;
};

TEST_F(QueryTest, ExecuteWithoutIterationsLeavesEveryRowToTheFetches) {
    sb4 value = 0;
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    ASSERT_EQ(define(&value, sizeof value, SQLT_INT), OCI_SUCCESS);
    ASSERT_EQ(execute(0).status, OCI_SUCCESS);
    EXPECT_EQ(row_count(), 0u);
    EXPECT_EQ(fetch().status, OCI_SUCCESS);
    EXPECT_EQ(value, 19);
    EXPECT_EQ(fetch().status, OCI_SUCCESS);
    EXPECT_EQ(value, 18);
    EXPECT_EQ(fetch().status, OCI_NO_DATA);
    EXPECT_EQ(row_count(), 2u);
}

TEST_F(QueryTest, ExecuteWithIterationsFetchesThatManyRows) {
    sb4 value = 0;
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    ASSERT_EQ(define(&value, sizeof value, SQLT_INT), OCI_SUCCESS);
    ASSERT_EQ(execute(1).status, OCI_SUCCESS);
    EXPECT_EQ(value, 19);
    // The fetch reads on from there: the first row is gone.
    EXPECT_EQ(fetch().status, OCI_SUCCESS);
    EXPECT_EQ(value, 18);
    EXPECT_EQ(fetch().status, OCI_NO_DATA);
}

TEST_F(QueryTest, AskingForMoreRowsThanThereAreGivesNoData) {
    sb4 values[3] = {0, 0, 0};
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    // An array fetch needs arrays of indicators too; this one asks for none.
    ASSERT_EQ(OCIDefineByPos(statement_, nullptr, error_, 1, values, sizeof values[0], SQLT_INT,
                             nullptr, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    EXPECT_EQ(execute(3).status, OCI_NO_DATA);
    EXPECT_EQ(values[0], 19);
    EXPECT_EQ(values[1], 18);
    EXPECT_EQ(row_count(), 2u);
}

TEST_F(QueryTest, StatementsThatAreNoQueryNeedAnIteration) {
    const json before = read_state();
    ASSERT_EQ(prepare("alter user scott account lock").status, OCI_SUCCESS);
    const Outcome refused = execute(0);
    EXPECT_EQ(refused.code, 24333);
    EXPECT_EQ(refused.text, "ORA-24333: zero iteration count");
    EXPECT_EQ(read_state(), before);
    EXPECT_EQ(execute(1).status, OCI_SUCCESS);
    EXPECT_EQ(row_count(), 0u);
}

TEST_F(QueryTest, StatementTypeComesFromTheFirstKeyword) {
    ub2 type = 0;
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    ASSERT_EQ(OCIAttrGet(statement_, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, error_),
              OCI_SUCCESS);
    EXPECT_EQ(type, OCI_STMT_SELECT);
    ASSERT_EQ(prepare("  ALTER user scott account lock").status, OCI_SUCCESS);
    ASSERT_EQ(OCIAttrGet(statement_, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, error_),
              OCI_SUCCESS);
    EXPECT_EQ(type, 7);
}

TEST_F(QueryTest, OutOfOrderCallsAreRefused) {
    sb4 value = 0;
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    EXPECT_EQ(execute(1).code, 24374);  // rows to fetch, nowhere to put them
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    ASSERT_EQ(define(&value, sizeof value, SQLT_INT), OCI_SUCCESS);
    EXPECT_EQ(fetch().code, 1002);  // not executed
    EXPECT_EQ(define(&value, sizeof value, SQLT_NUM), OCI_ERROR);
    ASSERT_EQ(sign_out().status, OCI_SUCCESS);
    EXPECT_EQ(execute(0).code, 1012);
}

struct DefineCase {
    ub2 type;
    sb4 size;
    sword status;
    const char* bytes;  // what the buffer holds, for text
    double number;      // what it holds, for numbers
};

void PrintTo(const DefineCase& c, std::ostream* os) {
    *os << c.type << "_" << c.size;
}

class Defines : public QueryTest, public ::testing::WithParamInterface<DefineCase> {};

TEST_P(Defines, ConvertTheNumber) {
    const auto& c = GetParam();
    unsigned char buffer[16];
    std::memset(buffer, 0xEE, sizeof buffer);
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    ASSERT_EQ(define(buffer, c.size, c.type), OCI_SUCCESS);
    ASSERT_EQ(execute(0).status, OCI_SUCCESS);
    EXPECT_EQ(fetch().status, c.status);
    switch (c.type) {
        case SQLT_INT: {
            long long value = 0;
            if (c.size == 4) {
                sb4 v;
                std::memcpy(&v, buffer, 4);
                value = v;
            } else {
                std::memcpy(&value, buffer, 8);
            }
            EXPECT_EQ(value, static_cast<long long>(c.number));
            break;
        }
        case SQLT_FLT: {
            double value = 0;
            if (c.size == 4) {
                float v;
                std::memcpy(&v, buffer, 4);
                value = v;
            } else {
                std::memcpy(&value, buffer, 8);
            }
            EXPECT_EQ(value, c.number);
            break;
        }
        default:
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), std::strlen(c.bytes)), c.bytes);
            EXPECT_EQ(length_, std::strlen(c.bytes));
            if (c.type == SQLT_STR) {
                EXPECT_EQ(buffer[std::strlen(c.bytes)], '\0');
            }
    }
}

INSTANTIATE_TEST_SUITE_P(, Defines,
                         ::testing::Values(DefineCase{SQLT_INT, 4, OCI_SUCCESS, "", 19},
                                           DefineCase{SQLT_INT, 8, OCI_SUCCESS, "", 19},
                                           DefineCase{SQLT_FLT, 8, OCI_SUCCESS, "", 19.0},
                                           DefineCase{SQLT_FLT, 4, OCI_SUCCESS, "", 19.0},
                                           DefineCase{SQLT_STR, 8, OCI_SUCCESS, "19", 0},
                                           DefineCase{SQLT_CHR, 8, OCI_SUCCESS, "19", 0},
                                           // Too small: the client cuts the text and says so.
                                           DefineCase{SQLT_STR, 2, OCI_SUCCESS_WITH_INFO, "1", 0}));

TEST_F(QueryTest, PreparedThroughTheCacheAndReleased) {
    const int live = ocisim_live_handles();
    OCIStmt* statement = nullptr;
    ASSERT_EQ(OCIStmtPrepare2(service_, &statement, error_,
                              reinterpret_cast<const OraText*>(kVersionProbe.data()),
                              static_cast<ub4>(kVersionProbe.size()), nullptr, 0, OCI_NTV_SYNTAX,
                              OCI_DEFAULT),
              OCI_SUCCESS);
    EXPECT_EQ(ocisim_live_handles(), live + 1);
    sb4 value = 0;
    ASSERT_EQ(OCIDefineByPos(statement, nullptr, error_, 1, &value, sizeof value, SQLT_INT, nullptr,
                             nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(OCIStmtExecute(service_, statement, error_, 0, 0, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    EXPECT_EQ(OCIStmtFetch(statement, error_, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
    EXPECT_EQ(value, 19);
    EXPECT_EQ(OCIStmtRelease(statement, error_, nullptr, 0, OCI_DEFAULT), OCI_SUCCESS);
    EXPECT_EQ(ocisim_live_handles(), live);
    // A statement the caller allocated is not the cache's to release.
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    EXPECT_EQ(OCIStmtRelease(statement_, error_, nullptr, 0, OCI_DEFAULT), OCI_INVALID_HANDLE);
}

}  // namespace
}  // namespace simtest
