#include "db/oracle_number.h"

#include <gtest/gtest.h>

namespace db {
namespace {

struct NumberCase {
    const char* text;
    NumberReading reading;
    int value;
};

class OracleNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(OracleNumberTest, ReadsAsOracleWritesNumbers) {
    const NumberCase& c = GetParam();
    NumberText number = ReadNumberText(c.text);
    EXPECT_EQ(number.reading, c.reading) << c.text;
    if (c.reading == NumberReading::Integer) {
        EXPECT_EQ(number.value, c.value) << c.text;
    }
}

constexpr auto I = NumberReading::Integer;
constexpr auto NaN = NumberReading::NotANumber;
constexpr auto Over = NumberReading::Overflow;

INSTANTIATE_TEST_SUITE_P(
    Texts, OracleNumberTest,
    testing::Values(NumberCase{"19", I, 19}, NumberCase{" 7", I, 7}, NumberCase{"7 ", I, 7},
                    // truncated toward zero, either decimal separator
                    NumberCase{"7.9", I, 7}, NumberCase{"-7.9", I, -7}, NumberCase{"7,9", I, 7},
                    NumberCase{".5", I, 0}, NumberCase{"-.5", I, 0}, NumberCase{"+12", I, 12},
                    // exponents shift the separator both ways
                    NumberCase{"1.5E+1", I, 15}, NumberCase{"19E-1", I, 1},
                    NumberCase{"1E+9", I, 1000000000}, NumberCase{"0E+999999999", I, 0},
                    // the ends of int, and one past
                    NumberCase{"2147483647", I, 2147483647},
                    NumberCase{"2147483647.99999999999999999999", I, 2147483647},
                    NumberCase{"-2147483648", I, -2147483647 - 1},
                    NumberCase{"2147483648", Over, 0}, NumberCase{"-2147483649", Over, 0},
                    NumberCase{"1E+10", Over, 0}, NumberCase{"00000000000000000000019", I, 19},
                    // not numbers
                    NumberCase{"", NaN, 0}, NumberCase{" ", NaN, 0}, NumberCase{"-", NaN, 0},
                    NumberCase{".", NaN, 0}, NumberCase{"1.2.3", NaN, 0}, NumberCase{"12c", NaN, 0},
                    NumberCase{"1E", NaN, 0}, NumberCase{"1E+", NaN, 0}, NumberCase{"E5", NaN, 0},
                    NumberCase{"1 2", NaN, 0}, NumberCase{"0x10", NaN, 0}));

}  // namespace
}  // namespace db
