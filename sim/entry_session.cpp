// Attaching to a database, signing in and out, and changing a password.

#include "oci_entry_points.h"
#include "rollover.h"
#include "session_access.h"
#include "sign_in.h"
#include "verifier.h"

using namespace ocisim;
using namespace ocisim::oci;

namespace {

const FlagNames kPasswordModes = {{OCI_AUTH, "OCI_AUTH"}};

std::string credential_name(ub4 credentials) {
    switch (credentials) {
        case OCI_CRED_RDBMS:
            return "OCI_CRED_RDBMS";
        case OCI_CRED_EXT:
            return "OCI_CRED_EXT";
        default:
            return std::to_string(credentials);
    }
}

// The account an external sign-in reaches: the operating-system user the
// database trusts, if it has one.
std::variant<std::string, OraError> external_account(const Database& database) {
    const auto it = database.accounts.find(database.external_account);
    if (database.external_account.empty() || it == database.accounts.end()) {
        return ora(1017);
    }
    if (it->second.locked) {
        return ora(28000);
    }
    return database.external_account;
}

}  // namespace

extern "C" {

sword OCIServerAttach(OCIServer* srvhp, OCIError* errhp, const OraText* dblink, sb4 dblink_len,
                      ub4 mode) {
    Call call("OCIServerAttach");
    auto& sim = call.sim();
    const auto sent = dblink_len > 0 ? text_of(dblink, static_cast<ub4>(dblink_len)) : "";
    call.line()
        .field("server", handle_name(sim.handles, srvhp))
        .field("err", handle_name(sim.handles, errhp))
        .quoted("alias", sent)
        .field("mode", mode_name(mode, {}));
    auto* server = sim.handles.find<Server>(srvhp);
    auto* error = sim.handles.find<ErrorHandle>(errhp);
    if (server == nullptr || error == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    const std::string alias = received(server->charset, sent);
    // A connect identifier of length 0 reaches the client's default database.
    const std::string resolved = alias.empty() ? sim.state.default_alias : alias;
    const std::string database = sim.state.database_name(resolved);
    return call.run(error, database, [&] {
        if (server->attachment != 0) {
            return fail(error, ora(24309));
        }
        if (resolved.empty() || sim.state.database(resolved) == nullptr) {
            return fail(error, ora(12154));
        }
        server->database = database;
        server->attachment = sim.next_attachment++;
        return OCI_SUCCESS;
    });
}

sword OCIServerDetach(OCIServer* srvhp, OCIError* errhp, ub4 mode) {
    Call call("OCIServerDetach");
    auto& sim = call.sim();
    call.line()
        .field("server", handle_name(sim.handles, srvhp))
        .field("err", handle_name(sim.handles, errhp))
        .field("mode", mode_name(mode, {}));
    auto* server = sim.handles.find<Server>(srvhp);
    auto* error = sim.handles.find<ErrorHandle>(errhp);
    if (server == nullptr || error == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, server->database, [&] {
        if (server->attachment == 0) {
            return fail(error, ora(3114));
        }
        server->attachment = 0;
        server->database.clear();
        return OCI_SUCCESS;
    });
}

sword OCISessionBegin(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credt, ub4 mode) {
    Call call("OCISessionBegin");
    auto& sim = call.sim();
    call.line()
        .field("svc", handle_name(sim.handles, svchp))
        .field("err", handle_name(sim.handles, errhp))
        .field("session", handle_name(sim.handles, usrhp))
        .field("cred", credential_name(credt))
        .field("mode", mode_name(mode, {}));
    auto* service = sim.handles.find<ServiceContext>(svchp);
    auto* error = sim.handles.find<ErrorHandle>(errhp);
    auto* session = sim.handles.find<Session>(usrhp);
    if (service == nullptr || error == nullptr || session == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, database_of(sim.handles, *service), [&] {
        // The password has done its work once the server has answered.
        struct Wipe {
            Session& session;
            ~Wipe() { session.password.wipe(); }
        } wipe{*session};
        const Server* server = attached_server(sim.handles, *service);
        if (server == nullptr) {
            return fail(error, ora(24327));
        }
        if (session->begun) {
            return fail(error, ora(24313));
        }
        const Database* database = sim.state.database(server->database);
        if (database == nullptr) {
            return fail(error, ora(3114));
        }
        auto account = credt == OCI_CRED_EXT     ? external_account(*database)
                       : credt == OCI_CRED_RDBMS ? authenticate(*database, session->username,
                                                                session->password.view(), now())
                                                 : std::variant<std::string, OraError>(ora(1017));
        if (auto* refused = std::get_if<OraError>(&account)) {
            return fail(error, *refused);
        }
        const std::string name = std::get<std::string>(account);
        const Account& stored = database->accounts.at(name);
        if (stored.expired) {
            return fail(error, ora(28001));
        }
        begin(*session, *service, *server, name);
        return stored.expires_soon ? warn(error, ora(28002)) : OCI_SUCCESS;
    });
}

sword OCISessionEnd(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 mode) {
    Call call("OCISessionEnd");
    auto& sim = call.sim();
    call.line()
        .field("svc", handle_name(sim.handles, svchp))
        .field("err", handle_name(sim.handles, errhp))
        .field("session", handle_name(sim.handles, usrhp))
        .field("mode", mode_name(mode, {}));
    auto* service = sim.handles.find<ServiceContext>(svchp);
    auto* error = sim.handles.find<ErrorHandle>(errhp);
    if (service == nullptr || error == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, database_of(sim.handles, *service), [&] {
        auto* session = sim.handles.find<Session>(usrhp != nullptr ? usrhp : service->session);
        if (session == nullptr || !session->begun) {
            return fail(error, ora(1012));
        }
        session->begun = false;
        session->account.clear();
        session->attachment = 0;
        return OCI_SUCCESS;
    });
}

sword OCIPasswordChange(OCISvcCtx* svchp, OCIError* errhp, const OraText* user_name, ub4 usernm_len,
                        const OraText* opasswd, ub4 opasswd_len, const OraText* npasswd,
                        ub4 npasswd_len, ub4 mode) {
    Call call("OCIPasswordChange");
    auto& sim = call.sim();
    const auto sent_user = text_of(user_name, usernm_len);
    call.line()
        .field("svc", handle_name(sim.handles, svchp))
        .field("err", handle_name(sim.handles, errhp))
        .quoted("user", sent_user)
        .masked("old")
        .masked("new")
        .field("mode", mode_name(mode, kPasswordModes));
    auto* service = sim.handles.find<ServiceContext>(svchp);
    auto* error = sim.handles.find<ErrorHandle>(errhp);
    if (service == nullptr || error == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    const std::string user = received(service->charset, sent_user);
    const Secret old_password(service->charset, text_of(opasswd, opasswd_len));
    const Secret new_password(service->charset, text_of(npasswd, npasswd_len));
    return call.run(error, database_of(sim.handles, *service), [&] {
        const bool authenticating = (mode & OCI_AUTH) != 0;
        const Server* server = attached_server(sim.handles, *service);
        if (server == nullptr) {
            return fail(error, ora(authenticating ? 24327 : 3114));
        }
        auto* session = sim.handles.find<Session>(service->session);
        if (authenticating) {
            // This mode signs in with the new password, so it needs a
            // session handle that has not been begun yet.
            if (session == nullptr) {
                return fail(error, ora(1012));
            }
            if (session->begun) {
                return fail(error, ora(24313));
            }
        } else if (active_session(sim.handles, *service) == nullptr) {
            return fail(error, ora(1012));
        }
        // Proven against the store as it is now: another process may have changed the
        // password since this one read it.
        std::string name;
        auto failed = sim.commit(server->database, [&](State& next) -> std::optional<OraError> {
            Database* database = next.database(server->database);
            if (database == nullptr) {
                return ora(3114);
            }
            const Seconds at = now();
            auto proven = authenticate(*database, user, old_password.view(), at);
            if (auto* refused = std::get_if<OraError>(&proven)) {
                return *refused;
            }
            if (new_password.empty()) {
                return ora(988);
            }
            name = std::get<std::string>(proven);
            change_verifier(*database, database->accounts.at(name),
                            make_verifier(new_password.view(), random_salt()), at);
            return std::nullopt;
        });
        if (failed) {
            return fail(error, std::move(*failed));
        }
        call.answer_after_change(server->database);
        if (authenticating) {
            begin(*session, *service, *server, name);
        }
        return OCI_SUCCESS;
    });
}

}  // extern "C"
