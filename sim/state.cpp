#include "state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "ascii_case.h"
#include "release.h"
#include "rollover.h"
#include "state_folder.h"

namespace ocisim {

namespace {

using nlohmann::json;

template <class T>
T value_or(const json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : it->get<T>();
}

Account account_from_json(const json& j) {
    Account a;
    a.verifier = value_or<std::string>(j, "verifier", "");
    a.locked = value_or(j, "locked", false);
    a.expired = value_or(j, "expired", false);
    a.expires_soon = value_or(j, "expires_soon", false);
    a.identification = value_or<std::string>(j, "identification", "password");
    a.certificate = value_or<std::string>(j, "certificate", "");
    a.directory = value_or<std::string>(j, "directory", "");
    a.may_alter_users = value_or(j, "may_alter_users", false);
    a.may_read_version = value_or(j, "may_read_version", false);
    a.lock_timed = value_or(j, "lock_timed", false);
    a.expiry_date = value_or<std::string>(j, "expiry_date", "");
    a.may_read_users = value_or(j, "may_read_users", false);
    a.profile = value_or<std::string>(j, "profile", kDefaultProfile);
    if (const auto rollover = j.find("rollover"); rollover != j.end()) {
        const auto started = parse_utc(rollover->at("started").get<std::string>());
        if (!started) {
            throw std::runtime_error("a rollover's \"started\" is not YYYY-MM-DDTHH:MM:SSZ");
        }
        a.rollover = Rollover{rollover->at("old_verifier").get<std::string>(), *started};
    }
    if (a.identification != "password" && a.identification != "external" &&
        a.identification != "global") {
        throw std::runtime_error("unknown identification \"" + a.identification + "\"");
    }
    return a;
}

json account_to_json(const Account& a) {
    json j = {{"identification", a.identification}};
    if (a.identification == "password") {
        j["verifier"] = a.verifier;
    } else if (a.identification == "external") {
        j["certificate"] = a.certificate;
    } else {
        j["directory"] = a.directory;
    }
    j["locked"] = a.locked;
    j["expired"] = a.expired;
    j["expires_soon"] = a.expires_soon;
    j["may_alter_users"] = a.may_alter_users;
    j["may_read_version"] = a.may_read_version;
    // Written only where they are set, so older stores read back unchanged.
    if (a.lock_timed) {
        j["lock_timed"] = true;
    }
    if (!a.expiry_date.empty()) {
        j["expiry_date"] = a.expiry_date;
    }
    if (a.may_read_users) {
        j["may_read_users"] = true;
    }
    if (a.profile != kDefaultProfile) {
        j["profile"] = a.profile;
    }
    if (a.rollover) {
        j["rollover"] = {{"old_verifier", a.rollover->old_verifier},
                         {"started", format_utc(a.rollover->started)}};
    }
    return j;
}

// A store that names no profiles has the default one alone, as every database does.
std::map<std::string, Profile> profiles_from_json(const json& db_json) {
    std::map<std::string, Profile> profiles = {{kDefaultProfile, Profile{}}};
    const json named = value_or(db_json, "profiles", json::object());
    for (const auto& [name, limits] : named.items()) {
        Profile profile;
        profile.password_rollover_time = value_or(limits, "password_rollover_time", 0.0);
        profiles[name] = profile;
    }
    return profiles;
}

// What CREATE and ALTER PROFILE would have refused cannot be in a store either.
void check_profiles(const std::string& database_name, const Database& db) {
    for (const auto& [name, profile] : db.profiles) {
        const double days = profile.password_rollover_time;
        if (days == 0) {
            continue;
        }
        if (!has_password_rollover(db)) {
            throw std::runtime_error(database_name + "'s release has no password rollover, " +
                                     "yet its profile " + name + " has a rollover time");
        }
        if (!is_rollover_time(days)) {
            throw std::runtime_error("profile " + name + "'s password_rollover_time is " +
                                     "not 0 nor from an hour to 60 days");
        }
    }
}

// Written only where there is more than the default profile, so older stores read back
// unchanged.
void profiles_to_json(const std::map<std::string, Profile>& profiles, json& db_json) {
    if (profiles.size() == 1 && profiles.count(kDefaultProfile) == 1 &&
        profiles.at(kDefaultProfile) == Profile{}) {
        return;
    }
    json named = json::object();
    for (const auto& [name, profile] : profiles) {
        named[name] = json::object();
        if (profile.password_rollover_time != 0) {
            named[name]["password_rollover_time"] = profile.password_rollover_time;
        }
    }
    db_json["profiles"] = named;
}

Fault fault_from_json(const json& j) {
    Fault f;
    f.call = j.at("call").get<std::string>();
    f.code = value_or(j, "code", 0);
    f.text = value_or<std::string>(j, "text", "");
    f.status = value_or(j, "status", -1);
    const auto times = j.find("times");
    if (times != j.end() && times->is_string()) {
        if (times->get<std::string>() != "always") {
            throw std::runtime_error("a fault's \"times\" is a number or \"always\"");
        }
        f.times.reset();
    } else {
        f.times = value_or(j, "times", 1LL);
    }
    f.skip = value_or(j, "skip", 0LL);
    f.alias = value_or<std::string>(j, "alias", "");
    return f;
}

json fault_to_json(const Fault& f) {
    json j = {{"call", f.call}, {"code", f.code}, {"text", f.text}, {"status", f.status}};
    j["times"] = f.times ? json(*f.times) : json("always");
    j["skip"] = f.skip;
    if (!f.alias.empty()) {
        j["alias"] = f.alias;
    }
    return j;
}

[[noreturn]] void fail_io(const std::string& what, const std::string& path, int error = errno) {
    throw std::system_error(error, std::generic_category(), what + " " + path);
}

// Takes the temporary file away after a failed step and reports that step's
// error, read before the clean-up calls can overwrite errno.
[[noreturn]] void abandon(int error, const std::string& what, const std::string& path,
                          const std::string& temporary) {
    ::unlink(temporary.c_str());
    fail_io(what, path, error);
}

}  // namespace

bool same_alias(std::string_view a, std::string_view b) {
    return same_ignoring_ascii_case(a, b);
}

Database* State::database(std::string_view alias) {
    for (auto& [name, db] : databases) {
        if (same_alias(name, alias)) {
            return &db;
        }
    }
    return nullptr;
}

std::string State::database_name(std::string_view alias) const {
    for (const auto& [name, db] : databases) {
        if (same_alias(name, alias)) {
            return name;
        }
    }
    return std::string(alias);
}

State state_from_json(const json& j) {
    State s;
    s.default_alias = value_or<std::string>(j, "default_alias", "");
    s.error_help_lines = value_or(j, "error_help_lines", false);
    // Each piece is held in a local: a range-for over items() of a temporary
    // would outlive it.
    const json databases = value_or(j, "databases", json::object());
    for (const auto& [name, db_json] : databases.items()) {
        Database db;
        db.banners = value_or(db_json, "banners", std::vector<std::string>{});
        db.version = value_or<std::string>(db_json, "version", "");
        db.external_account = value_or<std::string>(db_json, "external_account", "");
        db.answer_delay_ms = value_or(db_json, "answer_delay_ms", 0LL);
        db.stops_answering_at = value_or<std::string>(db_json, "stops_answering_at", "");
        db.profiles = profiles_from_json(db_json);
        check_profiles(name, db);
        const json accounts = value_or(db_json, "accounts", json::object());
        for (const auto& [account, account_json] : accounts.items()) {
            Account read = account_from_json(account_json);
            if (db.profiles.count(read.profile) == 0) {
                throw std::runtime_error(account + "'s profile \"" + read.profile +
                                         "\" is not one of " + name + "'s");
            }
            db.accounts.emplace(account, std::move(read));
        }
        s.databases.emplace(name, std::move(db));
    }
    const json faults = value_or(j, "faults", json::array());
    for (const auto& fault : faults) {
        s.faults.push_back(fault_from_json(fault));
    }
    return s;
}

json state_to_json(const State& s) {
    json databases = json::object();
    for (const auto& [name, db] : s.databases) {
        json accounts = json::object();
        for (const auto& [account, a] : db.accounts) {
            accounts[account] = account_to_json(a);
        }
        json db_json = {{"banners", db.banners}, {"accounts", accounts}};
        profiles_to_json(db.profiles, db_json);
        if (!db.version.empty()) {
            db_json["version"] = db.version;
        }
        if (!db.external_account.empty()) {
            db_json["external_account"] = db.external_account;
        }
        if (db.answer_delay_ms != 0) {
            db_json["answer_delay_ms"] = db.answer_delay_ms;
        }
        if (!db.stops_answering_at.empty()) {
            db_json["stops_answering_at"] = db.stops_answering_at;
        }
        databases[name] = db_json;
    }
    json faults = json::array();
    for (const auto& fault : s.faults) {
        faults.push_back(fault_to_json(fault));
    }
    json j = {{"default_alias", s.default_alias}, {"databases", databases}, {"faults", faults}};
    if (s.error_help_lines) {
        j["error_help_lines"] = true;
    }
    return j;
}

State load_state(const std::string& path) {
    if (is_state_folder(path)) {
        return load_state_folder(path);
    }
    const json content = load_json(path);
    try {
        return state_from_json(content);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

nlohmann::json load_json(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail_io("cannot open", path);
    }
    try {
        return json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

void save_state(const std::string& path, const State& state) {
    save_json(path, state_to_json(state));
}

void save_json(const std::string& path, const nlohmann::json& content) {
    std::string text;
    try {
        text = content.dump(2) + "\n";
    } catch (const json::type_error& e) {
        throw NotUtf8(e.what());
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        fail_io("cannot create a temporary file beside", path);
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            abandon(error, "cannot write", temporary, temporary);
        }
        written += static_cast<std::size_t>(n);
    }
    // No fsync: the rename alone gives readers the old file or the new one,
    // and surviving a power cut is not asked of a test store.
    if (::close(fd) != 0) {
        abandon(errno, "cannot finish", temporary, temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        abandon(errno, "cannot replace", path, temporary);
    }
}

StateFileLock::StateFileLock(const std::string& path) {
    for (;;) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            fail_io("cannot open", path);
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                fail_io("cannot lock", path, error);
            }
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd_, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            return;
        }
        // Replaced while we waited: the lock that counts is on the file there now.
        ::close(fd_);
    }
}

StateFileLock::~StateFileLock() {
    ::close(fd_);
}

}  // namespace ocisim
