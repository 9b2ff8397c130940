#pragma once

// The process-wide stand-in server: the account store, the handles, and the
// frame every entry point runs in (one lock, the fault rules, the log line).

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "call_log.h"
#include "error_texts.h"
#include "faults.h"
#include "handles.h"
#include "state.h"

namespace ocisim {

struct Simulator {
    std::mutex mutex;
    std::string state_path;  // empty: no store file, nothing to write back
    State state;
    Registry handles;
    std::uint64_t next_attachment = 1;

    // Reads OCISIM_STATE afresh; false (and a line on stderr) when the file
    // cannot be read or makes no sense.
    bool reload();
    // A change to the store: refuses with an error, or changes the state it is given.
    using Change = std::function<std::optional<OraError>(State&)>;
    // Applies `change` to the store as the file holds it now, under the file's lock, and
    // writes it back; what other processes changed since this one read the file is kept.
    // A change that is refused, or a store that cannot be written, stays as it was, and
    // the error says why.
    std::optional<OraError> commit(const Change& change);
    // The same for a change to one database alone. On a store kept in a folder
    // it locks, reads and writes that database's file only, so that changes to
    // other databases go on meanwhile; what `change` does to anything else of
    // the state is not kept.
    std::optional<OraError> commit(const std::string& database, const Change& change);
};

Simulator& simulator();

// Sets the error on the handle that reports it and gives the status.
oci::sword fail(Handle* record, OraError error);
oci::sword warn(Handle* record, OraError error);

class Call {
public:
    explicit Call(std::string_view function);
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    Simulator& sim() { return sim_; }
    CallLine& line() { return line_; }

    // Runs the call's work under the injected faults: a fault with status
    // OCI_SUCCESS_WITH_INFO lets the work happen and then reports its record;
    // any other status stops the call before it does anything. `record` is
    // the handle OCIErrorGet reads afterwards (null when there is none);
    // `database` restricts which faults apply.
    template <class Work>
    oci::sword run(Handle* record, std::string_view database, Work&& work) {
        if (record != nullptr) {
            record->error.reset();
        }
        await_answer(database);
        std::vector<Fault> faults = sim_.state.faults;
        auto decision = take_fault(faults, function_, database);
        if (decision.state_changed) {
            // Decided again on the file as it is now: another process may have used the
            // fault up meanwhile.
            auto failed = sim_.commit([&](State& next) -> std::optional<OraError> {
                decision = take_fault(next.faults, function_, database);
                return std::nullopt;
            });
            if (failed) {
                return finish(fail(record, std::move(*failed)), record);
            }
        }
        const auto& fault = decision.fired;
        const bool informational = fault && fault->status == oci::OCI_SUCCESS_WITH_INFO;
        if (fault && !informational) {
            report(record, *fault);
            return finish(fault->status, record);
        }
        oci::sword status = work();
        if (informational && status == oci::OCI_SUCCESS) {
            report(record, *fault);
            status = oci::OCI_SUCCESS_WITH_INFO;
        }
        return finish(status, record);
    }

    oci::sword finish(oci::sword status, const Handle* record);

    // After a change: a server that goes silent once it has made one never answers.
    void answer_after_change(std::string_view database);

private:
    static void report(Handle* record, const Fault& fault);
    // Waits as `database`'s server does before it answers this call, without holding the
    // simulator's lock, so that calls to other databases go on meanwhile; never returns
    // for a call the server does not answer.
    void await_answer(std::string_view database);
    // As a client blocked in a read on a socket that stays quiet: only a signal ends it.
    [[noreturn]] void never_answer();

    Simulator& sim_;
    std::unique_lock<std::mutex> lock_;
    std::string function_;
    CallLine line_;
};

// How a handle pointer shows in the log.
std::string handle_name(const Registry& handles, const void* pointer);

}  // namespace ocisim
