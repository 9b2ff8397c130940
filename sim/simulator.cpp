#include "simulator.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "state_folder.h"

namespace ocisim {

namespace {

// Every alias is unknown without a store, and ORA-12154 alone does not say why.
// Said once a process, as a client makes an environment per connection.
void SayHowToNameTheStore() {
    static std::once_flag said;
    std::call_once(said, [] {
        std::fputs(
            "ocisim: OCISIM_STATE is not set, so the stand-in knows no database (ORA-12154).\n"
            "Set it to a copy of sim/demo_state.json; `make demo` makes one and shows the line.\n",
            stderr);
    });
}

}  // namespace

bool Simulator::reload() {
    const char* path = std::getenv("OCISIM_STATE");
    state_path = path != nullptr ? path : "";
    if (state_path.empty()) {
        SayHowToNameTheStore();
        state = State{};
        return true;
    }
    try {
        state = load_state(state_path);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ocisim: %s\n", e.what());
        state = State{};
        state_path.clear();
        return false;
    }
}

std::optional<OraError> Simulator::commit(const Change& change) {
    if (state_path.empty()) {
        State next = state;
        if (auto refused = change(next)) {
            return refused;
        }
        state = std::move(next);
        return std::nullopt;
    }
    try {
        if (is_state_folder(state_path)) {
            // Locked in one order by every process, so two such changes never
            // each hold what the other waits for.
            std::vector<std::unique_ptr<StateFileLock>> locks;
            for (const std::string& file : state_folder_files(state_path, state)) {
                locks.push_back(std::make_unique<StateFileLock>(file));
            }
            const State before = load_state_folder(state_path);
            State next = before;
            if (auto refused = change(next)) {
                return refused;
            }
            save_changed_parts(state_path, before, next);
            state = std::move(next);
            return std::nullopt;
        }
        const StateFileLock lock(state_path);
        State next = load_state(state_path);
        if (auto refused = change(next)) {
            return refused;
        }
        save_state(state_path, next);
        state = std::move(next);
        return std::nullopt;
    } catch (const NotUtf8&) {
        return ora(29275);
    } catch (const std::exception& e) {
        return not_saved(state_path, e.what());
    }
}

std::optional<OraError> Simulator::commit(const std::string& database, const Change& change) {
    const std::string name = state.database_name(database);
    if (state_path.empty() || !is_state_folder(state_path) || state.database(name) == nullptr) {
        return commit(change);
    }
    const std::string file = database_file(state_path, name);
    try {
        const StateFileLock lock(file);
        State next = state;
        next.databases.at(name) = load_database_file(file, name);
        if (auto refused = change(next)) {
            return refused;
        }
        save_database_file(file, name, next.databases.at(name));
        state.databases.at(name) = std::move(next.databases.at(name));
        return std::nullopt;
    } catch (const NotUtf8&) {
        return ora(29275);
    } catch (const std::exception& e) {
        return not_saved(file, e.what());
    }
}

Simulator& simulator() {
    static Simulator instance;
    return instance;
}

oci::sword fail(Handle* record, OraError error) {
    if (record != nullptr) {
        record->error = std::move(error);
    }
    return oci::OCI_ERROR;
}

oci::sword warn(Handle* record, OraError error) {
    if (record != nullptr) {
        record->error = std::move(error);
    }
    return oci::OCI_SUCCESS_WITH_INFO;
}

Call::Call(std::string_view function)
    : sim_(simulator()), lock_(sim_.mutex), function_(function), line_(function) {}

oci::sword Call::finish(oci::sword status, const Handle* record) {
    const std::int32_t code = record != nullptr && record->error ? record->error->code : 0;
    line_.write(status, code);
    return status;
}

void Call::await_answer(std::string_view database) {
    const Database* server = database.empty() ? nullptr : sim_.state.database(database);
    if (server == nullptr) {
        return;
    }
    const bool silent = server->stops_answering_at == function_;
    const auto delay =
        std::chrono::milliseconds(function_ == "OCIServerAttach" ? server->answer_delay_ms : 0);
    if (!silent && delay.count() <= 0) {
        return;
    }
    if (silent) {
        never_answer();
    }
    lock_.unlock();
    std::this_thread::sleep_for(delay);
    lock_.lock();
}

void Call::never_answer() {
    lock_.unlock();
    for (;;) {
        ::pause();
    }
}

void Call::answer_after_change(std::string_view database) {
    const Database* server = sim_.state.database(database);
    if (server != nullptr && server->stops_answering_at == "change") {
        never_answer();
    }
}

void Call::report(Handle* record, const Fault& fault) {
    if (record != nullptr && (fault.code != 0 || !fault.text.empty())) {
        record->error = OraError{fault.code, fault.text};
    }
}

std::string handle_name(const Registry& handles, const void* pointer) {
    if (pointer == nullptr) {
        return "null";
    }
    const Handle* handle = handles.find_any(pointer);
    return handle != nullptr ? handle_type_name(handle->type) : "invalid";
}

}  // namespace ocisim
