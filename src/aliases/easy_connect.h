#pragma once

#include <string_view>

namespace aliases {

// Whether a connect string has the Easy Connect form the client resolves in
// place of a descriptor: [[tcp|tcps:]//]host[:port][,host[:port]...]
// [/[service][:server_type][/instance]][?name=value[&name=value...]], a host
// being a name or an IPv6 address in brackets.
bool IsEasyConnect(std::string_view text);

}  // namespace aliases
