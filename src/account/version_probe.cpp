#include "account/version_probe.h"

#include "db/database_error.h"

namespace account {

const std::string_view kVersionProbe =
    "select to_number(substr(banner, instr(banner, '.')-2, 2))"
    " \t\t\t\t\t\t\t  "
    "from sys.v_$version"
    " \t\t\t\t\t\t\t  "
    "where banner like '%Oracle%Release%'";

bool ProbeOracle7(AlterUserForm& form, db::DatabaseSession& session) {
    // No row leaves the default, which counts as a current release.
    constexpr int kFirstCurrentRelease = 8;
    form.SetOracle7(false);
    try {
        if (session.QueryNumber(std::string(kVersionProbe), kFirstCurrentRelease) <
            kFirstCurrentRelease) {
            form.SetOracle7(true);
        }
    } catch (const db::DatabaseError&) {
        // Silent on purpose, and the flag is already clear.
    }
    return form.IsOracle7();
}

}  // namespace account
