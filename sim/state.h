#pragma once

// The account store behind the stand-in database, as kept in OCISIM_STATE.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.h"

namespace ocisim {

// Every database has this profile, and an account is in it unless told otherwise.
inline constexpr const char* kDefaultProfile = "DEFAULT";

// A named set of limits an account is in; the stand-in keeps the one it acts on.
struct Profile {
    // In days: how long the password before a change still signs in; 0 for not at all.
    double password_rollover_time = 0;

    bool operator==(const Profile&) const = default;
};

// A password change under a profile with a rollover time: the verifier the account had
// before it, which signs in too until the rollover time has passed since `started`.
struct Rollover {
    std::string old_verifier;
    Seconds started = 0;
};

struct Account {
    std::string verifier;
    bool locked = false;
    // Locked by too many failed sign-ins, for a time; only with `locked`.
    bool lock_timed = false;
    bool expired = false;
    // In the grace period, where DBA_USERS says EXPIRED(GRACE).
    bool expires_soon = false;
    // "YYYY-MM-DD"; empty: the password never expires.
    std::string expiry_date;
    std::string identification = "password";  // "password", "external" or "global"
    std::string certificate;                  // the "as" text of external identification
    std::string directory;                    // the "as" text of global identification
    bool may_alter_users = false;
    bool may_read_version = false;
    bool may_read_users = false;  // may read DBA_USERS
    std::string profile = kDefaultProfile;
    std::optional<Rollover> rollover;  // none: no change has begun a rollover period
};

struct Database {
    std::vector<std::string> banners;
    // The full version, such as "19.12.0.0.0", which release 19's banner does not tell;
    // empty: the first release update of the banner's release.
    std::string version;
    std::string external_account;
    // How long the server takes to answer an attach, as a distant or busy listener does.
    long long answer_delay_ms = 0;
    // The entry point at which the server never answers (the call blocks until the
    // process ends), such as "OCIServerAttach" for a host that has gone away; "change"
    // for one that makes a change (ALTER USER or a password change) and then never sends
    // the answer, as when the link fails right after; empty: it answers.
    std::string stops_answering_at;
    std::map<std::string, Account> accounts;  // keyed by the name as the dictionary stores it
    // Keyed by the name as the dictionary stores it; always holds the default profile.
    std::map<std::string, Profile> profiles = {{kDefaultProfile, Profile{}}};
};

struct Fault {
    std::string call;
    std::int32_t code = 0;
    std::string text;
    int status = -1;
    std::optional<long long> times = 1;  // none: always
    long long skip = 0;
    std::string alias;  // empty: every database
};

struct State {
    std::string default_alias;
    // Clients from 23ai on add a line with the error's help page to each text.
    bool error_help_lines = false;
    std::map<std::string, Database> databases;
    std::vector<Fault> faults;

    // Connect aliases resolve without regard to letter case.
    Database* database(std::string_view alias);
    std::string database_name(std::string_view alias) const;
};

State state_from_json(const nlohmann::json& json);
nlohmann::json state_to_json(const State& state);

// The store at `path`: one file of every database, or a folder of one file
// each (see state_folder.h). Throws std::runtime_error naming the file and
// what is wrong with it.
State load_state(const std::string& path);
nlohmann::json load_json(const std::string& path);

// Thrown by save_state for a text that is not UTF-8, which JSON cannot hold.
struct NotUtf8 : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes a temporary file beside `path` and renames it over `path`, so a
// reader sees the old state or the new one, never half of one. Throws
// NotUtf8, or std::system_error naming the step that failed.
void save_state(const std::string& path, const State& state);
void save_json(const std::string& path, const nlohmann::json& content);

// An exclusive lock on the store file, held while a change reads the file afresh and
// writes it back: without it, two processes that change databases of one store would
// each write back what they read, and the later would undo the earlier. The lock is on
// the file itself (a lock file beside it would be one more file to leave behind); as
// save_state renames a new file over it, a waiter that wakes on the old one locks again.
class StateFileLock {
public:
    // Waits for the lock; throws std::system_error when the file cannot be opened.
    explicit StateFileLock(const std::string& path);
    StateFileLock(const StateFileLock&) = delete;
    StateFileLock& operator=(const StateFileLock&) = delete;
    ~StateFileLock();

private:
    int fd_ = -1;
};

bool same_alias(std::string_view a, std::string_view b);

}  // namespace ocisim
