#pragma once

#include <cstdint>
#include <string>

#include "account/version_probe.h"
#include "db/database_error.h"
#include "db/database_session.h"
#include "fakes/run_log.h"

namespace account::testing {

// A database that records each call with its arguments in the run log, answers the
// version probe with a chosen release, and can fail any one call.
class FakeDatabaseSession : public db::DatabaseSession {
public:
    struct Failure {
        std::string call;  // "AttachServer", "BeginSession", ...; empty: nothing fails
        std::int32_t code = 0;
        std::string text;
        // The call does its work and then raises, as a sign-in with a warning does.
        bool takesEffect = false;
    };

    explicit FakeDatabaseSession(RunLog& log) : log_(log) {}

    Failure failure;
    int release = 19;

    void AttachServer(const std::string& alias) override {
        Call("AttachServer(" + alias + ")", [&] { signedIn_ = false; });
    }
    void BeginSession(const std::string& user, const std::string& password) override {
        Call("BeginSession(" + user + ", " + password + ")", [&] { signedIn_ = true; });
    }
    void ChangePassword(const std::string& user, const std::string& oldPassword,
                        const std::string& newPassword) override {
        Call("ChangePassword(" + user + ", " + oldPassword + ", " + newPassword + ")", [] {});
    }
    void ExecuteStatement(const std::string& text) override {
        lastStatement = text;
        Call("ExecuteStatement(" + text + ")", [] {});
    }
    int QueryNumber(const std::string& text, int defaultValue) override {
        const std::string query = text == kVersionProbe ? "<version probe>" : text;
        Call("QueryNumber(" + query + ", " + std::to_string(defaultValue) + ")", [] {});
        return release;
    }
    void EndSession() override {
        Call("EndSession()", [&] { signedIn_ = false; });
    }
    void DetachServer() noexcept override {
        log_.Add("DetachServer()");
        signedIn_ = false;
    }
    bool SignedIn() const override { return signedIn_; }

    std::string lastStatement;

private:
    template <typename Effect>
    void Call(const std::string& entry, Effect effect) {
        log_.Add(entry);
        const bool fails = !failure.call.empty() && entry.rfind(failure.call + "(", 0) == 0;
        if (!fails || failure.takesEffect) {
            effect();
        }
        if (fails) {
            throw db::DatabaseError(failure.code, failure.text);
        }
    }

    RunLog& log_;
    bool signedIn_ = false;
};

}  // namespace account::testing
