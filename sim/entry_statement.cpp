// Statements: ALTER USER and ALTER PROFILE, and the dictionary queries the stand-in answers.

#include <cstring>

#include "alter_profile.h"
#include "alter_user.h"
#include "ascii_case.h"
#include "define_output.h"
#include "instance_version.h"
#include "oci_entry_points.h"
#include "profile_limit.h"
#include "release.h"
#include "server_time.h"
#include "session_access.h"
#include "sql_lexer.h"
#include "user_status.h"
#include "version_probe.h"

using namespace ocisim;
using namespace ocisim::oci;

namespace {

const FlagNames kExecuteModes = {{OCI_DESCRIBE_ONLY, "OCI_DESCRIBE_ONLY"},
                                 {OCI_COMMIT_ON_SUCCESS, "OCI_COMMIT_ON_SUCCESS"}};

ub2 statement_type(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '(')) {
        ++i;
    }
    std::string word;
    while (i < text.size() &&
           ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z'))) {
        word += ascii_upper(text[i]);
        ++i;
    }
    // Told from the first keyword, as the client does.
    constexpr std::pair<const char*, ub2> kTypes[] = {
        {"SELECT", OCI_STMT_SELECT},  {"WITH", OCI_STMT_SELECT},   {"UPDATE", OCI_STMT_UPDATE},
        {"DELETE", OCI_STMT_DELETE},  {"INSERT", OCI_STMT_INSERT}, {"CREATE", OCI_STMT_CREATE},
        {"DROP", OCI_STMT_DROP},      {"ALTER", OCI_STMT_ALTER},   {"BEGIN", OCI_STMT_BEGIN},
        {"DECLARE", OCI_STMT_DECLARE}};
    for (const auto& [keyword, type] : kTypes) {
        if (word == keyword) {
            return type;
        }
    }
    return 0;
}

const char* data_type_name(ub2 type) {
    switch (type) {
        case SQLT_CHR:
            return "SQLT_CHR";
        case SQLT_NUM:
            return "SQLT_NUM";
        case SQLT_INT:
            return "SQLT_INT";
        case SQLT_FLT:
            return "SQLT_FLT";
        case SQLT_STR:
            return "SQLT_STR";
        default:
            return "?";
    }
}

// Every execute and prepare starts over: the rows of the one before are gone,
// and the row count reads 0 until something is fetched or changed.
void close_cursor(Statement& statement) {
    statement.cursor_open = false;
    statement.rows.clear();
    statement.next_row = 0;
    statement.row_count = 0;
}

void prepare(Statement& statement, std::string_view text) {
    statement.text.assign(statement.charset, text);
    statement.prepared = true;
    statement.statement_type = statement_type(text);
    close_cursor(statement);
    statement.defines.clear();
    statement.binds.clear();
}

void log_statement(CallLine& line, const Registry& handles, const void* stmt, const void* err,
                   ub4 language, ub4 mode, std::string_view text) {
    line.field("stmt", handle_name(handles, stmt))
        .field("err", handle_name(handles, err))
        .field("language", language == OCI_NTV_SYNTAX ? "OCI_NTV_SYNTAX" : std::to_string(language))
        .field("mode", mode_name(mode, {}))
        .quoted("text", mask_statement(text));
}

// Moves up to `rows` rows from the open cursor into the defines.
sword fetch_rows(Statement& statement, ErrorHandle* error, ub4 rows) {
    if (!statement.cursor_open) {
        return fail(error, ora(1002));
    }
    if (statement.defines.empty()) {
        return fail(error, ora(24374));
    }
    bool truncated = false;
    for (ub4 i = 0; i < rows; ++i) {
        if (statement.next_row >= statement.rows.size()) {
            return OCI_NO_DATA;
        }
        const Row& row = statement.rows[statement.next_row++];
        if (row.error) {
            return fail(error, *row.error);
        }
        // A number row has its one column; a text row as many as were selected.
        const std::size_t columns = row.texts.empty() ? 1 : row.texts.size();
        for (const auto& define : statement.defines) {
            if (define->position > columns) {
                return fail(error, ora(1007));
            }
            auto written = row.texts.empty()
                               ? write_row(*define, i, row.value)
                               : write_text(*define, i, row.texts[define->position - 1]);
            if (auto* refused = std::get_if<OraError>(&written)) {
                return fail(error, *refused);
            }
            truncated = truncated || std::get<Output>(written) == Output::truncated;
        }
        ++statement.row_count;
    }
    return truncated ? warn(error, ora(24345)) : OCI_SUCCESS;
}

// The bound value of a placeholder as the caller's buffer holds it now;
// none for a NULL.
std::variant<std::optional<std::string>, OraError> bound_text(const Statement& statement,
                                                              const std::string& placeholder) {
    for (const auto& bind : statement.binds) {
        if (bind->placeholder != placeholder) {
            continue;
        }
        if (bind->indicator != nullptr && *bind->indicator == -1) {
            return std::optional<std::string>();
        }
        const auto* bytes = static_cast<const char*>(bind->value);
        const auto size = static_cast<std::size_t>(bind->value_size);
        // SQLT_STR ends at its NUL; SQLT_CHR is exactly value_sz bytes.
        return std::optional<std::string>(bind->type == SQLT_STR
                                              ? std::string(bytes, strnlen(bytes, size))
                                              : std::string(bytes, size));
    }
    return ora(1008);
}

using Rows = std::variant<std::vector<Row>, OraError>;

// Opens the cursor on the rows `make_rows` gives when the statement runs, and fetches as
// many as `iters` asks; a describe opens none.
template <class MakeRows>
sword answer(Statement& statement, ErrorHandle* error, ub4 iters, ub4 mode, MakeRows make_rows) {
    close_cursor(statement);
    if ((mode & OCI_DESCRIBE_ONLY) != 0) {
        return OCI_SUCCESS;
    }
    Rows rows = make_rows();
    if (auto* refused = std::get_if<OraError>(&rows)) {
        return fail(error, *refused);
    }
    statement.rows = std::get<std::vector<Row>>(std::move(rows));
    statement.cursor_open = true;
    return iters > 0 ? fetch_rows(statement, error, iters) : OCI_SUCCESS;
}

// The rows `rows_for` gives for the value bound to `placeholder` as the caller's buffer
// holds it now. A NULL gives none, as a comparison with NULL holds for no row.
template <class RowsFor>
Rows rows_for_bound(const Statement& statement, const std::string& placeholder, RowsFor rows_for) {
    auto value = bound_text(statement, placeholder);
    if (auto* refused = std::get_if<OraError>(&value)) {
        return *refused;
    }
    const auto& given = std::get<std::optional<std::string>>(value);
    return given ? Rows(rows_for(*given)) : Rows(std::vector<Row>{});
}

sword run_user_status(Statement& statement, ErrorHandle* error, const Database& database,
                      const Session& session, const UserStatusQuery& query, ub4 iters, ub4 mode) {
    if (auto refused = check_release(query, database)) {
        return fail(error, *refused);
    }
    const auto rows_for = [&](const std::string& name) {
        return evaluate(query, database, name, now());
    };
    return answer(statement, error, iters, mode, [&]() -> Rows {
        if (query.view == UserStatusQuery::View::user_users) {
            return rows_for(session.account);
        }
        return rows_for_bound(statement, query.placeholder, rows_for);
    });
}

sword run_query(Statement& statement, ErrorHandle* error, const Database& database,
                const Session& session, ub4 iters, ub4 mode) {
    const auto reader_entry = database.accounts.find(session.account);
    const Account* reader =
        reader_entry == database.accounts.end() ? nullptr : &reader_entry->second;
    if (auto status = parse_user_status(statement.text.view())) {
        // A view the reader may not see does not exist for him, whatever the select says;
        // his own row everyone may read.
        const bool own = status->view == UserStatusQuery::View::user_users;
        if (reader == nullptr || (!own && !reader->may_read_users)) {
            return fail(error, ora(942));
        }
        if (auto* refused = std::get_if<OraError>(&status->query)) {
            return fail(error, *refused);
        }
        return run_user_status(statement, error, database, session,
                               std::get<UserStatusQuery>(status->query), iters, mode);
    }
    if (auto limit = parse_profile_limit(statement.text.view())) {
        if (reader == nullptr || !reader->may_read_users) {
            return fail(error, ora(942));
        }
        if (auto* refused = std::get_if<OraError>(&*limit)) {
            return fail(error, *refused);
        }
        const auto& query = std::get<ProfileLimitQuery>(*limit);
        return answer(statement, error, iters, mode, [&] {
            return rows_for_bound(statement, query.placeholder, [&](const std::string& profile) {
                return evaluate(query, database, profile);
            });
        });
    }
    if (auto version = answer_instance_version(statement.text.view(), database)) {
        if (reader == nullptr || !reader->may_read_version) {
            return fail(error, ora(942));
        }
        if (auto* refused = std::get_if<OraError>(&*version)) {
            return fail(error, *refused);
        }
        return answer(statement, error, iters, mode, [&] { return *version; });
    }
    if (auto time = parse_server_time(statement.text.view())) {
        if (auto* refused = std::get_if<OraError>(&*time)) {
            return fail(error, *refused);
        }
        const auto& query = std::get<ServerTimeQuery>(*time);
        return answer(statement, error, iters, mode, [&] {
            const Seconds at = now();
            return rows_for_bound(statement, query.placeholder, [&](const std::string& seconds) {
                auto text = server_time_after(seconds, at);
                if (auto* refused = std::get_if<OraError>(&text)) {
                    return Rows(*refused);
                }
                Row row;
                row.texts.emplace_back(std::get<std::string>(std::move(text)));
                return Rows(std::vector<Row>{row});
            });
        });
    }
    auto parsed = parse_select(statement.text.view());
    if (auto* refused = std::get_if<OraError>(&parsed)) {
        return fail(error, *refused);
    }
    if (reader == nullptr || !reader->may_read_version) {
        return fail(error, ora(942));
    }
    return answer(statement, error, iters, mode,
                  [&] { return Rows(evaluate(std::get<VersionProbe>(parsed), database.banners)); });
}

// Makes the change a statement was parsed into, on the database as the store holds it
// now, or fails with the parser's or the change's error.
template <class Parsed, class Apply>
sword change_database(Simulator& sim, ErrorHandle* error, const std::string& database,
                      const std::variant<Parsed, OraError>& parsed, Apply apply) {
    if (const auto* refused = std::get_if<OraError>(&parsed)) {
        return fail(error, *refused);
    }
    auto failed = sim.commit(database, [&](State& next) -> std::optional<OraError> {
        Database* changed = next.database(database);
        if (changed == nullptr) {
            return ora(3114);
        }
        return apply(std::get<Parsed>(parsed), *changed);
    });
    return failed ? fail(error, std::move(*failed)) : OCI_SUCCESS;
}

sword run_change(Simulator& sim, Statement& statement, ErrorHandle* error,
                 const std::string& database, const Session& session) {
    close_cursor(statement);
    const std::string_view text = statement.text.view();
    switch (statement.statement_type) {
        case OCI_STMT_ALTER: {
            // The clauses a statement may have are the release's, as the parser knows them.
            const Database* known = sim.state.database(database);
            const bool rollover_known = known != nullptr && has_password_rollover(*known);
            if (alters_profile(text)) {
                return change_database(
                    sim, error, database, parse_alter_profile(text, rollover_known),
                    [&](const AlterProfile& change, Database& changed) {
                        return apply_alter_profile(change, changed, session.account);
                    });
            }
            return change_database(sim, error, database, parse_alter_user(text, rollover_known),
                                   [&](const AlterUser& change, Database& changed) {
                                       return apply_alter_user(change, changed, session.account,
                                                               now());
                                   });
        }
        case OCI_STMT_UPDATE:
        case OCI_STMT_DELETE:
        case OCI_STMT_INSERT:
            return fail(error, ora(942));
        default:
            return fail(error, ora(900));
    }
}

// Whether the statement holds the placeholder, given with its colon, in
// any letter case.
bool names_placeholder(std::string_view text, std::string_view placeholder) {
    if (placeholder.size() < 2 || placeholder[0] != ':') {
        return false;
    }
    auto tokenized = tokenize(text);
    if (std::holds_alternative<OraError>(tokenized)) {
        return false;
    }
    Tokens& tokens = std::get<Tokens>(tokenized);
    bool found = false;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        found = found || (tokens[i].is_symbol(':') && tokens[i + 1].kind == Token::Kind::word &&
                          same_ignoring_ascii_case(tokens[i + 1].value, placeholder.substr(1)));
    }
    // The statement may carry a password: its tokens go as they came.
    wipe(tokens);
    return found;
}

sword fetch(Call& call, OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, ub4 mode) {
    auto& handles = call.sim().handles;
    call.line()
        .field("stmt", handle_name(handles, stmtp))
        .field("err", handle_name(handles, errhp))
        .number("nrows", nrows)
        .field("orientation",
               orientation == OCI_FETCH_NEXT ? "OCI_FETCH_NEXT" : std::to_string(orientation))
        .field("mode", mode_name(mode, {}));
    auto* statement = handles.find<Statement>(stmtp);
    auto* error = handles.find<ErrorHandle>(errhp);
    if (statement == nullptr || error == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, "", [&] {
        if (orientation != OCI_FETCH_NEXT && orientation != OCI_DEFAULT) {
            return fail(error, ora(1002));
        }
        if (nrows == 0) {
            statement->cursor_open = false;
            return OCI_SUCCESS;
        }
        return fetch_rows(*statement, error, nrows);
    });
}

}  // namespace

extern "C" {

sword OCIStmtPrepare(OCIStmt* stmtp, OCIError* errhp, const OraText* stmt, ub4 stmt_len,
                     ub4 language, ub4 mode) {
    Call call("OCIStmtPrepare");
    auto& handles = call.sim().handles;
    const auto text = text_of(stmt, stmt_len);
    log_statement(call.line(), handles, stmtp, errhp, language, mode, text);
    auto* statement = handles.find<Statement>(stmtp);
    auto* error = handles.find<ErrorHandle>(errhp);
    if (statement == nullptr || error == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, "", [&] {
        prepare(*statement, text);
        return OCI_SUCCESS;
    });
}

sword OCIStmtPrepare2(OCISvcCtx* svchp, OCIStmt** stmtp, OCIError* errhp, const OraText* stmt,
                      ub4 stmt_len, const OraText*, ub4, ub4 language, ub4 mode) {
    Call call("OCIStmtPrepare2");
    auto& handles = call.sim().handles;
    const auto text = text_of(stmt, stmt_len);
    call.line().field("svc", handle_name(handles, svchp));
    log_statement(call.line(), handles, nullptr, errhp, language, mode, text);
    auto* service = handles.find<ServiceContext>(svchp);
    auto* error = handles.find<ErrorHandle>(errhp);
    if (service == nullptr || error == nullptr || stmtp == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, database_of(handles, *service), [&] {
        auto* statement = handles.add<Statement>();
        statement->from_prepare2 = true;
        statement->charset = service->charset;
        prepare(*statement, text);
        *stmtp = reinterpret_cast<OCIStmt*>(statement);
        return OCI_SUCCESS;
    });
}

sword OCIStmtRelease(OCIStmt* stmtp, OCIError* errhp, const OraText*, ub4, ub4 mode) {
    Call call("OCIStmtRelease");
    auto& handles = call.sim().handles;
    call.line()
        .field("stmt", handle_name(handles, stmtp))
        .field("err", handle_name(handles, errhp))
        .field("mode", mode_name(mode, {}));
    auto* statement = handles.find<Statement>(stmtp);
    auto* error = handles.find<ErrorHandle>(errhp);
    // Only statements that OCIStmtPrepare2 made are released; the others
    // belong to whoever allocated them.
    if (statement == nullptr || !statement->from_prepare2 ||
        (errhp != nullptr && error == nullptr)) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, "", [&] {
        handles.remove(statement);
        return OCI_SUCCESS;
    });
}

sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4 rowoff,
                     const OCISnapshot*, OCISnapshot*, ub4 mode) {
    Call call("OCIStmtExecute");
    auto& sim = call.sim();
    call.line()
        .field("svc", handle_name(sim.handles, svchp))
        .field("stmt", handle_name(sim.handles, stmtp))
        .field("err", handle_name(sim.handles, errhp))
        .number("iters", iters)
        .number("rowoff", rowoff)
        .field("mode", mode_name(mode, kExecuteModes));
    auto* service = sim.handles.find<ServiceContext>(svchp);
    auto* statement = sim.handles.find<Statement>(stmtp);
    auto* error = sim.handles.find<ErrorHandle>(errhp);
    if (service == nullptr || statement == nullptr || error == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, database_of(sim.handles, *service), [&] {
        const Server* server = attached_server(sim.handles, *service);
        if (server == nullptr) {
            return fail(error, ora(3114));
        }
        const Session* session = active_session(sim.handles, *service);
        if (session == nullptr) {
            return fail(error, ora(1012));
        }
        if (!statement->prepared) {
            return fail(error, ora(24337));
        }
        Database* database = sim.state.database(server->database);
        if (database == nullptr) {
            return fail(error, ora(3114));
        }
        if (statement->statement_type == OCI_STMT_SELECT) {
            return run_query(*statement, error, *database, *session, iters, mode);
        }
        if ((mode & OCI_DESCRIBE_ONLY) != 0) {
            return OCI_SUCCESS;
        }
        // A statement that is no query runs once per iteration; none is an error.
        if (iters == 0) {
            return fail(error, ora(24333));
        }
        const sword status = run_change(sim, *statement, error, server->database, *session);
        if (status == OCI_SUCCESS) {
            call.answer_after_change(server->database);
        }
        return status;
    });
}

sword OCIDefineByPos(OCIStmt* stmtp, OCIDefine** defnp, OCIError* errhp, ub4 position, void* valuep,
                     sb4 value_sz, ub2 dty, void* indp, ub2* rlenp, ub2* rcodep, ub4 mode) {
    Call call("OCIDefineByPos");
    auto& handles = call.sim().handles;
    call.line()
        .field("stmt", handle_name(handles, stmtp))
        .field("err", handle_name(handles, errhp))
        .number("position", position)
        .field("dty", data_type_name(dty))
        .number("size", value_sz)
        .field("mode", mode_name(mode, {}));
    auto* statement = handles.find<Statement>(stmtp);
    auto* error = handles.find<ErrorHandle>(errhp);
    if (statement == nullptr || error == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, "", [&] {
        if (position == 0) {
            return fail(error, ora(1007));
        }
        if (valuep == nullptr || !supported_define(dty, value_sz)) {
            return fail(error, ora(932));
        }
        Define* define = nullptr;
        for (auto& existing : statement->defines) {
            define = existing->position == position ? existing.get() : define;
        }
        if (define == nullptr) {
            define = statement->defines.emplace_back(std::make_unique<Define>()).get();
        }
        *define = Define{position, valuep, value_sz, dty, static_cast<sb2*>(indp), rlenp, rcodep};
        if (defnp != nullptr) {
            *defnp = reinterpret_cast<OCIDefine*>(define);
        }
        return OCI_SUCCESS;
    });
}

sword OCIBindByName(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, const OraText* placeholder,
                    sb4 placeh_len, void* valuep, sb4 value_sz, ub2 dty, void* indp, ub2*, ub2*,
                    ub4 maxarr_len, ub4*, ub4 mode) {
    Call call("OCIBindByName");
    auto& handles = call.sim().handles;
    // A negative length: the placeholder ends at its NUL.
    const auto name = placeh_len < 0 ? std::string_view(reinterpret_cast<const char*>(placeholder))
                                     : text_of(placeholder, static_cast<ub4>(placeh_len));
    // The value is never logged: a bound value may be anything.
    call.line()
        .field("stmt", handle_name(handles, stmtp))
        .field("err", handle_name(handles, errhp))
        .quoted("placeholder", name)
        .field("dty", data_type_name(dty))
        .number("size", value_sz)
        .number("maxarr_len", maxarr_len)
        .field("mode", mode_name(mode, {}));
    auto* statement = handles.find<Statement>(stmtp);
    auto* error = handles.find<ErrorHandle>(errhp);
    if (statement == nullptr || error == nullptr || placeholder == nullptr) {
        return call.finish(OCI_INVALID_HANDLE, nullptr);
    }
    return call.run(error, "", [&] {
        if (!statement->prepared || !names_placeholder(statement->text.view(), name)) {
            return fail(error, ora(1036));
        }
        if (valuep == nullptr || value_sz < 0 || (dty != SQLT_CHR && dty != SQLT_STR) ||
            maxarr_len != 0) {
            return fail(error, ora(932));
        }
        auto bind = std::make_unique<Bind>();
        for (char c : name.substr(1)) {
            bind->placeholder += ascii_upper(c);
        }
        bind->value = valuep;
        bind->value_size = value_sz;
        bind->type = dty;
        bind->indicator = static_cast<const sb2*>(indp);
        std::erase_if(statement->binds,
                      [&](const auto& held) { return held->placeholder == bind->placeholder; });
        if (bindpp != nullptr) {
            *bindpp = reinterpret_cast<OCIBind*>(bind.get());
        }
        statement->binds.push_back(std::move(bind));
        return OCI_SUCCESS;
    });
}

sword OCIStmtFetch(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, ub4 mode) {
    Call call("OCIStmtFetch");
    return fetch(call, stmtp, errhp, nrows, orientation, mode);
}

sword OCIStmtFetch2(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, sb4, ub4 mode) {
    Call call("OCIStmtFetch2");
    return fetch(call, stmtp, errhp, nrows, orientation, mode);
}

}  // extern "C"
