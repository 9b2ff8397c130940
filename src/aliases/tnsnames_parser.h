#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aliases {

// One top-level entry of a tnsnames.ora file that names something: a connect
// alias, or an included file.
struct TnsNamesEntry {
    enum class Kind { Alias, Include };
    Kind kind;
    // The alias as written, or the included path as written.
    std::string text;

    bool operator==(const TnsNamesEntry&) const = default;
};

// Gives each entry's kind and its text (a view into the file's text), and is
// asked for more: false ends the reading.
using TnsNamesVisitor = std::function<bool(TnsNamesEntry::Kind, std::string_view)>;

// The aliases and includes of one file's text, in the order they appear:
// `NAME[, NAME...] = value` gives each name, `IFILE = path` the path. An entry
// begins with a name in the first column of a line and runs up to the next
// thing in a first column that is not a parenthesis; an indented name
// continues the entry before it. The value is (NAME = VALUE) pairs, nested,
// among them names without a value such as (NAME), or an Easy Connect string. An entry that is not
// well formed is left out, and reading goes on with the next. Linear in the length of the text;
// never reads past it.
void ReadTnsNames(std::string_view text, const TnsNamesVisitor& visit);
std::vector<TnsNamesEntry> ParseTnsNames(std::string_view text);

// A connect alias as the client accepts one: letters, digits and _ . $ -.
bool IsAliasName(std::string_view name);

// The form in which two spellings of one alias agree: the client ignores
// ASCII case.
std::string AliasKey(std::string_view name);

}  // namespace aliases
