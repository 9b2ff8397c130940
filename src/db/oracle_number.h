#pragma once

#include <string_view>

namespace db {

enum class NumberReading {
    Integer,     // value holds the number truncated toward zero
    NotANumber,  // the text is not a number
    Overflow,    // a number whose integer part does not fit an int
};

struct NumberText {
    NumberReading reading = NumberReading::NotANumber;
    int value = 0;
};

// Reads a column fetched as text. Oracle writes numbers as an optional sign,
// digits with one decimal separator (a full stop or a comma, by the session's
// language settings) and an optional exponent; blanks around the number are
// allowed, as to_number allows them.
NumberText ReadNumberText(std::string_view text);

}  // namespace db
