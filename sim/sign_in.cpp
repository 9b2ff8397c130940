#include "sign_in.h"

#include "alter_user.h"
#include "rollover.h"

namespace ocisim {

std::variant<std::string, OraError> authenticate(const Database& database, std::string_view user,
                                                 std::string_view password, Seconds at) {
    if (password.empty()) {
        return ora(1005);
    }
    const std::string name = stored_name(user);
    const auto it = database.accounts.find(name);
    if (name.empty() || it == database.accounts.end()) {
        return ora(1017);
    }
    const Account& account = it->second;
    if (account.identification != "password" || !proves(database, account, password, at)) {
        return ora(1017);
    }
    if (account.locked) {
        return ora(28000);
    }
    return name;
}

}  // namespace ocisim
