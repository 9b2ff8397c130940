#include "terminal/account_outcome.h"

#include <algorithm>

#include "account/compose_alter_user.h"
#include "terminal/job_messages.h"

namespace terminal {
namespace {

using account::PasswordType;
using account::Report;

std::string Described(const AccountChange& change, const AccountEffects& effects) {
    std::vector<std::string> done;
    if (effects.password) {
        done.emplace_back(change.passwordType == PasswordType::HashValue ? "hash value set"
                                                                         : "new password set");
    }
    if (effects.identified) {
        const std::string as =
            change.identityName.empty() ? "" : " as '" + change.identityName + "'";
        done.emplace_back("identified " + *effects.identified + as);
    }
    if (effects.locked) {
        done.emplace_back(*effects.locked ? "account locked" : "account unlocked");
    }
    if (effects.expired) {
        done.emplace_back("password expired");
    }
    std::string text = "User " + change.username + " changed: ";
    for (std::size_t i = 0; i < done.size(); ++i) {
        text += (i == 0 ? "" : ", ") + done[i];
    }
    return text;
}

std::string Seconds(int seconds) {
    return std::to_string(seconds) + " s";
}

}  // namespace

AccountEffects EffectsOf(const AccountChange& change, bool newValueTyped, bool oracle7) {
    AccountEffects effects;
    if (!change.advanced) {
        effects.password = true;
        return effects;
    }
    effects.password = account::SetsPassword(change.passwordType) && newValueTyped;
    if (change.passwordType == PasswordType::IdentifiedExternally) {
        effects.identified = "externally";
    } else if (change.passwordType == PasswordType::IdentifiedGlobally) {
        effects.identified = "globally";
    }
    if (account::SetsPassword(change.passwordType) && !oracle7 &&
        change.lock != account::LockChoice::Unchanged) {
        effects.locked = change.lock == account::LockChoice::Lock;
    }
    effects.expired = change.expire;
    return effects;
}

DatabaseOutcome AccountOutcome(const JobEnd& end, const AccountChange& change, bool newValueTyped) {
    const JobMessages messages = ReadJobMessages(end.sent);
    DatabaseOutcome outcome;
    outcome.alias = end.alias;
    outcome.dryRun = change.dryRun;
    outcome.statement = messages.maskedStatement;
    outcome.timedOut = end.timedOut;
    outcome.reports = messages.reports;
    // The run's one information is its success.
    const auto success =
        std::find_if(outcome.reports.begin(), outcome.reports.end(),
                     [](const Report& report) { return report.kind == Report::Kind::Information; });
    outcome.ok = success != outcome.reports.end();
    outcome.changed = outcome.ok && !change.dryRun;
    if (outcome.ok) {
        outcome.effects = EffectsOf(change, newValueTyped, messages.oracle7.value_or(false));
        if (change.dryRun) {
            success->text =
                change.advanced ? "would run: " + outcome.statement : "current password accepted";
        } else if (change.advanced) {
            success->text = Described(change, outcome.effects);
        }
    }

    if (messages.finished && end.completed) {
        return outcome;
    }
    const std::string how =
        end.timedOut ? "no answer within " + Seconds(change.parallel.timeoutSeconds)
                     : (end.failure.empty() ? "the exchange ended early"
                                            : "the exchange ended early: " + end.failure);
    std::string said;
    if (outcome.ok) {
        said = how + " while signing out";
    } else if (messages.changeSent) {
        outcome.uncertain = true;
        said = how + " after the change was sent: it may or may not have been made";
    } else {
        said = how + "; nothing was changed";
    }
    outcome.reports.push_back(Report::DatabaseError(0, said));
    return outcome;
}

}  // namespace terminal
