#include "instance_version.h"

#include "release.h"
#include "sql_lexer.h"

namespace ocisim {

std::optional<std::variant<std::vector<Row>, OraError>> answer_instance_version(
    std::string_view text, const Database& database) {
    auto tokenized = tokenize(text);
    if (std::holds_alternative<OraError>(tokenized)) {
        return std::nullopt;
    }
    const Tokens& tokens = std::get<Tokens>(tokenized);
    auto view = reads_view(tokens, "V$INSTANCE");
    if (!view) {
        view = reads_view(tokens, "V_$INSTANCE");
    }
    if (!view) {
        return std::nullopt;
    }
    if (!tokens[1].is_word("VERSION_FULL") || !tokens[2].is_word("FROM") ||
        *view + 1 != tokens.size()) {
        return ora(900);
    }
    if (major_release(database) < 18) {
        return ora(904);
    }
    Row row;
    row.texts.emplace_back(full_version(database));
    return std::vector<Row>{row};
}

std::string full_version(const Database& database) {
    return database.version.empty() ? std::to_string(major_release(database)) + ".0.0.0.0"
                                    : database.version;
}

}  // namespace ocisim
