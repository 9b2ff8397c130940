#include "terminal/keyturn.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "product/keyturn_config.h"
#include "terminal/commands/account_commands.h"
#include "terminal/commands/alias_command.h"
#include "terminal/commands/command_options.h"
#include "terminal/commands/help_formatter.h"
#include "terminal/commands/status_command.h"
#include "terminal/output/exit_status.h"
#include "terminal/output/usage_error.h"
#include "terminal/output/written_output.h"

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

CLI::App* CommandNamed(CLI::App& keyturn, const std::string& name) {
    for (CLI::App* command : keyturn.get_subcommands({})) {
        if (command->get_name() == name) {
            return command;
        }
    }
    return nullptr;
}

// The first word that is no option: the command's name, or empty when there is none.
std::size_t CommandPosition(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].empty() || args[i].front() != '-') {
            return i;
        }
    }
    return args.size();
}

// CLI11's "The following argument was not expected: CN" as people say it. An unknown
// option has been named before CLI11 reads the words.
std::string Reworded(const CLI::ParseError& error) {
    const std::string text = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) == nullptr) {
        return text;
    }
    const std::string::size_type colon = text.find(": ");
    const std::string extras = colon == std::string::npos ? text : text.substr(colon + 2);
    if (extras.find(' ') == std::string::npos) {
        return "unexpected argument '" + extras + "'";
    }
    // Listed last first.
    std::istringstream words(extras);
    std::vector<std::string> inOrder{std::istream_iterator<std::string>(words), {}};
    std::reverse(inOrder.begin(), inOrder.end());
    std::string listed;
    for (const std::string& word : inOrder) {
        listed += (listed.empty() ? "'" : " '") + word + "'";
    }
    return "unexpected arguments " + listed;
}

int Refuse(Console& console, const std::string& text, const std::string& command) {
    WriteUsageError(console.err, text, command);
    return kUsageError;
}

// `keyturn help` and `keyturn help COMMAND`, as git and many others answer them.
int Help(CLI::App& keyturn, const std::vector<std::string>& topics, Console& console) {
    if (topics.empty()) {
        console.out << keyturn.help();
        return kSuccess;
    }
    const CLI::App* command = CommandNamed(keyturn, topics.front());
    if (command == nullptr || topics.size() > 1) {
        return Refuse(console, "unknown command '" + topics.back() + "'", "");
    }
    console.out << command->help(keyturn.get_name());
    return kSuccess;
}

// keyturn's parser, with every subcommand declared on it.
void Declare(CLI::App& keyturn, const std::vector<std::unique_ptr<Subcommand>>& subcommands) {
    // A flag never takes a value: `--password=...` is refused, not read as "true".
    keyturn.option_defaults()->disable_flag_override();
    keyturn.set_version_flag("-V,--version", std::string("keyturn ") + product::kVersion,
                             "Show the version and exit");
    keyturn.require_subcommand(0, 1);
    keyturn.formatter(std::make_shared<HelpFormatter>());
    keyturn.footer("Run 'keyturn COMMAND --help' for a command's options.");
    for (const auto& subcommand : subcommands) {
        subcommand->Define(*keyturn.add_subcommand(subcommand->Name(), subcommand->Summary()));
    }
}

// Answers `help`, or reads the named command's options as people mean them (rewriting
// `args` for CLI11); gives the exit status when that ends the run, or none to go on.
std::optional<int> ReadCommandWords(CLI::App& keyturn, std::vector<std::string>& args,
                                    std::string& name, Console& console) {
    const std::size_t at = CommandPosition(args);
    if (at == args.size()) {
        return std::nullopt;
    }
    name = args[at];
    const auto after = args.begin() + static_cast<std::ptrdiff_t>(at) + 1;
    if (name == "help") {
        return Help(keyturn, {after, args.end()}, console);
    }
    CLI::App* command = CommandNamed(keyturn, name);
    if (command == nullptr) {
        return Refuse(console, "unknown command '" + name + "'", "");
    }
    std::vector<std::string> options(after, args.end());
    if (const std::optional<UsageError> refusal = ReadOptions(*command, options)) {
        return Refuse(console, refusal->text, name);
    }
    args.resize(at + 1);
    args.insert(args.end(), options.begin(), options.end());
    return std::nullopt;
}

int ParseAndRun(int argc, const char* const* argv, Console& console) {
    CLI::App keyturn(
        "Changes Oracle account passwords, and administrators change accounts, "
        "on one database or many.",
        "keyturn");
    const std::vector<std::unique_ptr<Subcommand>> subcommands = Subcommands();
    Declare(keyturn, subcommands);

    std::vector<std::string> args(argv + 1, argv + argc);
    std::string name;
    if (const std::optional<int> ended = ReadCommandWords(keyturn, args, name, console)) {
        return *ended;
    }
    try {
        // CLI11 takes the words last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        keyturn.parse(reversed);
    } catch (const CLI::CallForHelp& help) {
        return keyturn.exit(help, console.out, console.err) == 0 ? kSuccess : kUsageError;
    } catch (const CLI::CallForVersion& version) {
        return keyturn.exit(version, console.out, console.err) == 0 ? kSuccess : kUsageError;
    } catch (const CLI::ParseError& error) {
        return Refuse(console, Reworded(error), name);
    }
    for (const auto& subcommand : subcommands) {
        if (keyturn.got_subcommand(subcommand->Name())) {
            return subcommand->Run(console);
        }
    }
    return Refuse(console, "a command is required", "");
}

}  // namespace

int RunKeyturn(int argc, const char* const* argv, Console& console) {
    return StatusWithOutputWritten(ParseAndRun(argc, argv, console), console);
}

}  // namespace terminal
