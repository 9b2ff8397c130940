#pragma once

// What the tests and benchmarks of otl_connect need of the stand-in database:
// an account store written for each case, the call log read back, and the
// library's own counters. The stand-in is reached through ZEL_OCI_LIBRARY,
// like any client library.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace db::sim {

// The library's exported test functions, resolved from ZEL_OCI_LIBRARY.
int LiveHandles();
std::string Verifier(const std::string& password);
// The verifier `password` gives with the salt of `verifier`; empty when
// `verifier` is not one.
std::string VerifierWithSaltOf(const std::string& verifier, const std::string& password);

// An account store: databases DEMO (release 19, also the default), ORA7
// (release 7.3), NOVIEW (an administrator who may read neither the banner view
// nor DBA_USERS) and NOROWS (no banner that the probe matches), each with the accounts
// SCOTT/tiger, SYSTEM/manager (administrator), LOCKED_USER/locked,
// EXPIRED_USER/expired and SOON_USER/soon, and the external account
// OPS$ALICE.
nlohmann::json DemoState();

nlohmann::json Fault(const std::string& call, int code, const std::string& text, int status = -1);

// A store and a call log in a folder of their own, named to the stand-in
// through OCISIM_STATE and OCISIM_LOG for as long as this object lives.
class SimFiles {
public:
    explicit SimFiles(bool logCalls = true);
    ~SimFiles();
    SimFiles(const SimFiles&) = delete;
    SimFiles& operator=(const SimFiles&) = delete;

    void Write(const nlohmann::json& state) const;
    nlohmann::json Read() const;
    // Every account of every database, with the fields the store may leave
    // out filled in, so that two readings compare equal when nothing changed.
    nlohmann::json Accounts() const;
    const nlohmann::json& Account(const nlohmann::json& state, const std::string& database,
                                  const std::string& name) const;

    // The log's lines since the last ClearLog, and just their function names.
    std::vector<std::string> LogLines() const;
    std::vector<std::string> CallNames() const;
    void ClearLog() const;

private:
    std::string folder_;
    std::string state_;
    std::string log_;
};

}  // namespace db::sim
