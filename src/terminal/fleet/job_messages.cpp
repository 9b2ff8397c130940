#include "terminal/fleet/job_messages.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace terminal {
namespace {

using account::Report;
using nlohmann::json;

// A message that is not the protocol; caught where a line is read.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kKinds[] = {"warning", "information", "error"};

std::string Line(const json& object) {
    // The texts came from the client; what is not UTF-8 shows as U+FFFD.
    return object.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

json OrNull(const std::optional<std::string>& text) {
    return text ? json(*text) : json(nullptr);
}

json ReportObject(const Report& report) {
    return {{"kind", kKinds[static_cast<int>(report.kind)]},
            {"text", report.text},
            {"code", report.code}};
}

json OutcomeObject(const DatabaseOutcome& o) {
    json reports = json::array();
    for (const Report& report : o.reports) {
        reports.push_back(ReportObject(report));
    }
    const account::AlterUserEffects& e = o.effects;
    json status = nullptr;
    if (o.status) {
        status = json::array();
        for (const std::optional<std::string>& column : account::StatusColumns(*o.status)) {
            status.push_back(OrNull(column));
        }
    }
    return {{"ok", o.ok},
            {"changed", o.changed},
            {"dry_run", o.dryRun},
            {"reports", std::move(reports)},
            {"statement", o.statement},
            {"effects",
             {{"password", e.password},
              {"hash_value", e.hashValue},
              {"identified", OrNull(e.identified)},
              {"identity_name", e.identityName},
              {"locked", e.locked ? json(*e.locked) : json(nullptr)},
              {"expired", e.expired},
              {"rollover_ended", e.rolloverEnded},
              {"not_done", e.notDone}}},
            {"exists", o.exists},
            {"status", std::move(status)}};
}

// The member `name` of an object; none when it is null.
const json* Nullable(const json& object, const char* name) {
    if (!object.is_object()) {
        throw Malformed("not an object");
    }
    const auto member = object.find(name);
    if (member == object.end()) {
        throw Malformed(std::string("no \"") + name + "\"");
    }
    return member->is_null() ? nullptr : &*member;
}

// The member `name` of an object, of exactly the type asked for.
const json& Member(const json& object, const char* name, json::value_t type) {
    const json* member = Nullable(object, name);
    const bool sameKind = member != nullptr &&
                          (member->type() == type ||
                           (type == json::value_t::number_integer && member->is_number_unsigned()));
    if (!sameKind) {
        throw Malformed(std::string("\"") + name + "\" of the wrong type");
    }
    return *member;
}

std::string Text(const json& object, const char* name) {
    return Member(object, name, json::value_t::string).get<std::string>();
}

bool Flag(const json& object, const char* name) {
    return Member(object, name, json::value_t::boolean).get<bool>();
}

std::optional<std::string> TextOrNull(const json& object, const char* name) {
    if (Nullable(object, name) == nullptr) {
        return std::nullopt;
    }
    return Text(object, name);
}

Report ReportFrom(const json& object) {
    Report report;
    const std::string kind = Text(object, "kind");
    bool known = false;
    for (int i = 0; i < 3; ++i) {
        if (kind == kKinds[i]) {
            report.kind = static_cast<Report::Kind>(i);
            known = true;
        }
    }
    if (!known) {
        throw Malformed("an unknown kind of report");
    }
    report.text = Text(object, "text");
    const json& code = Member(object, "code", json::value_t::number_integer);
    const std::int64_t number = code.get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        throw Malformed("an error number out of range");
    }
    report.code = static_cast<std::int32_t>(number);
    return report;
}

DatabaseOutcome OutcomeFrom(const json& object) {
    DatabaseOutcome o;
    o.ok = Flag(object, "ok");
    o.changed = Flag(object, "changed");
    o.dryRun = Flag(object, "dry_run");
    for (const json& report : Member(object, "reports", json::value_t::array)) {
        o.reports.push_back(ReportFrom(report));
    }
    o.statement = Text(object, "statement");
    const json& effects = Member(object, "effects", json::value_t::object);
    o.effects.password = Flag(effects, "password");
    o.effects.hashValue = Flag(effects, "hash_value");
    o.effects.identified = TextOrNull(effects, "identified");
    o.effects.identityName = Text(effects, "identity_name");
    if (Nullable(effects, "locked") != nullptr) {
        o.effects.locked = Flag(effects, "locked");
    }
    o.effects.expired = Flag(effects, "expired");
    o.effects.rolloverEnded = Flag(effects, "rollover_ended");
    o.effects.notDone = Text(effects, "not_done");
    o.exists = Flag(object, "exists");
    if (Nullable(object, "status") != nullptr) {
        db::TextRow columns;
        for (const json& column : Member(object, "status", json::value_t::array)) {
            if (!column.is_null() && !column.is_string()) {
                throw Malformed("a status column of the wrong type");
            }
            columns.push_back(column.is_null() ? std::nullopt
                                               : std::optional(column.get<std::string>()));
        }
        o.status = account::StatusFromColumns(columns);
        if (!o.status) {
            throw Malformed("a status of the wrong shape");
        }
    }
    return o;
}

}  // namespace

void ParentChannel::Send(const std::string& line) {
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(channel_, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // the parent is gone, and this process with it
        }
        written += static_cast<std::size_t>(n);
    }
}

void ParentChannel::Report(const account::Report& report) {
    Send(Line({{"report", ReportObject(report)}}));
}

void ParentChannel::Sending() {
    Send(Line({{"sending", true}}));
}

void ParentChannel::Finished(const DatabaseOutcome& outcome) {
    Send(Line({{"outcome", OutcomeObject(outcome)}}));
}

bool JobMessageReader::Refuse(std::string fault) {
    if (fault_.empty()) {
        fault_ = std::move(fault);
    }
    pending_.clear();
    return false;
}

bool JobMessageReader::Take(std::string_view bytes) {
    if (!fault_.empty()) {
        return false;
    }
    total_ += bytes.size();
    if (total_ > kMaxTotal) {
        return Refuse("its process sent more than " + std::to_string(kMaxTotal / 1024) +
                      " KiB in all");
    }
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (pending_.size() + piece.size() > kMaxMessage) {
            return Refuse("its process sent a message longer than " +
                          std::to_string(kMaxMessage / 1024) + " KiB");
        }
        pending_.append(piece);
        if (end == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(end + 1);
        std::string line;
        line.swap(pending_);
        if (!Line(line)) {
            return false;
        }
    }
    return true;
}

bool JobMessageReader::Line(std::string_view line) {
    if (++count_ > kMaxMessages) {
        return Refuse("its process sent more than " + std::to_string(kMaxMessages) + " messages");
    }
    if (messages_.outcome) {
        return Refuse("its process sent a message after its outcome");
    }
    const json message = json::parse(line, nullptr, false);
    try {
        if (!message.is_object() || message.size() != 1) {
            throw Malformed("not an object of one member");
        }
        const std::string& name = message.begin().key();
        const json& value = message.begin().value();
        if (name == "report") {
            messages_.reports.push_back(ReportFrom(value));
        } else if (name == "sending" && value.is_boolean() && value.get<bool>()) {
            messages_.changeSent = true;
        } else if (name == "outcome") {
            messages_.outcome = OutcomeFrom(value);
        } else {
            throw Malformed("an unknown message");
        }
    } catch (const std::exception& error) {
        // nlohmann's own texts would quote what the child sent.
        const auto* malformed = dynamic_cast<const Malformed*>(&error);
        return Refuse(std::string("its process sent a malformed message (") +
                      (malformed != nullptr ? malformed->what() : "of the wrong shape") + ")");
    }
    return true;
}

}  // namespace terminal
