#include "terminal/keyturn.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <vector>

#include "keyturn_config.h"
#include "terminal/account_commands.h"
#include "terminal/alias_command.h"
#include "terminal/exit_status.h"
#include "terminal/status_command.h"

namespace terminal {
namespace {

// Every subcommand, in the order --help lists them; a new one is one more line here.
std::vector<std::unique_ptr<Subcommand>> Subcommands() {
    std::vector<std::unique_ptr<Subcommand>> all;
    all.push_back(MakePasswdCommand());
    all.push_back(MakeAlterCommand());
    all.push_back(MakeStatusCommand());
    all.push_back(MakeAliasesCommand());
    return all;
}

// Help that shows what each option takes, without CLI11's notes on requirements and
// exclusions: the usage line and the descriptions say those.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_positional() || option->get_type_size() == 0) {
            return std::string();
        }
        return " " + option->get_type_name();
    }
};

std::string UsageFailure(const CLI::App* /*app*/, const CLI::Error& error) {
    return std::string("keyturn: ") + error.what() + "\nRun 'keyturn --help' for the commands.\n";
}

}  // namespace

int RunKeyturn(int argc, const char* const* argv, Console& console) {
    CLI::App keyturn(
        "Changes Oracle account passwords, and administrators change accounts, "
        "on one database or many.",
        "keyturn");
    // A flag never takes a value: `--password=...` is refused, not read as "true".
    keyturn.option_defaults()->disable_flag_override();
    keyturn.set_version_flag("--version", std::string("keyturn ") + product::kVersion,
                             "Show the version and exit");
    keyturn.require_subcommand(1);
    keyturn.failure_message(UsageFailure);
    keyturn.formatter(std::make_shared<HelpFormatter>());

    const std::vector<std::unique_ptr<Subcommand>> subcommands = Subcommands();
    for (const auto& subcommand : subcommands) {
        subcommand->Define(*keyturn.add_subcommand(subcommand->Name(), subcommand->Summary()));
    }

    try {
        keyturn.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and the version are "errors" that end parsing with status 0.
        return keyturn.exit(error, console.out, console.err) == 0 ? kSuccess : kUsageError;
    }
    for (const auto& subcommand : subcommands) {
        if (keyturn.got_subcommand(subcommand->Name())) {
            return subcommand->Run(console);
        }
    }
    return kUsageError;
}

}  // namespace terminal
