#include "account/version_probe.h"

#include "db/database_error.h"

namespace account {

const std::string_view kVersionProbe =
    "select to_number(substr(banner, instr(banner, '.')-2, 2))"
    " \t\t\t\t\t\t\t  "
    "from sys.v_$version"
    " \t\t\t\t\t\t\t  "
    "where banner like '%Oracle%Release%'";

bool ProbeOracle7(db::DatabaseSession& session) {
    // No row leaves the default, which counts as a current release.
    constexpr int kFirstCurrentRelease = 8;
    try {
        return session.QueryNumber(std::string(kVersionProbe), kFirstCurrentRelease) <
               kFirstCurrentRelease;
    } catch (const db::DatabaseError&) {
        // Silent on purpose.
        return false;
    }
}

}  // namespace account
