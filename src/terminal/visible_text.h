#pragma once

#include <string>
#include <string_view>

namespace terminal {

// Text that did not come from keyturn itself (a server's error text, an alias or a user
// name from the command line), made safe to show on a terminal: every control character
// but a tab (C0, DEL and C1, a line feed too), the line and paragraph separators, the
// bidirectional overrides and isolates, and every byte that is not part of a UTF-8
// character, and so every escape sequence, is written as \xHH. A text of several lines
// is split at its line feeds first, so that each line gets its label.
std::string VisibleText(std::string_view text);

}  // namespace terminal
