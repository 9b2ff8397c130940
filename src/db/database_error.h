#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace db {

// The one error every database operation raises: the Oracle error number and
// the client library's message text, exactly as the client gave them.
class DatabaseError : public std::exception {
public:
    DatabaseError(std::int32_t code, std::string text) : code(code), text(std::move(text)) {}

    const char* what() const noexcept override { return text.c_str(); }

    std::int32_t code;
    std::string text;
};

}  // namespace db
