#include "terminal/commands/command_options.h"

namespace terminal {
namespace {

// An option word as written: `--name`, `--name=value`, `-d` or `-dvalue`.
struct OptionWord {
    std::string name;
    bool longForm = false;
    bool valueAttached = false;
};

OptionWord Parsed(const std::string& word) {
    if (word.rfind("--", 0) == 0) {
        const std::string::size_type equals = word.find('=');
        return {word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2), true,
                equals != std::string::npos};
    }
    return {word.substr(1, 1), false, word.size() > 2};
}

const CLI::Option* OptionNamed(const CLI::App& command, const OptionWord& word) {
    for (const CLI::Option* option : command.get_options()) {
        if (option->get_positional()) {
            continue;
        }
        for (const std::string& name :
             word.longForm ? option->get_lnames() : option->get_snames()) {
            if (name == word.name) {
                return option;
            }
        }
    }
    return nullptr;
}

std::string LongName(const CLI::Option& option) {
    const std::vector<std::string>& names = option.get_lnames();
    return names.empty() ? option.get_name() : "--" + names.front();
}

}  // namespace

std::optional<UsageError> ReadOptions(const CLI::App& command, std::vector<std::string>& args) {
    std::vector<std::string> read;
    // CLI11 takes the next word for an option whose value may be left out, even after an
    // empty `--external=`; at the end of the options there is none to take.
    std::vector<std::string> withoutValue;
    std::size_t i = 0;
    for (; i < args.size() && args[i] != "--"; ++i) {
        const std::string& word = args[i];
        const bool optionWord = word.size() >= 2 && word.front() == '-';
        const OptionWord parsed = optionWord ? Parsed(word) : OptionWord{};
        const CLI::Option* option = optionWord ? OptionNamed(command, parsed) : nullptr;
        if (optionWord && option == nullptr) {
            return UsageError{std::string("unknown option '") + (parsed.longForm ? "--" : "-") +
                              parsed.name + "'"};
        }
        if (option == nullptr || option->get_expected_max() == 0 || parsed.valueAttached) {
            read.push_back(word);  // a positional, a flag, or an option with its value
        } else if (option->get_expected_min() == 0) {
            withoutValue.push_back(word);
        } else if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1].front() == '-') {
            return UsageError{word + " needs a value, and '" + args[i + 1] +
                              "' is taken for an option; a value that begins with '-' is written " +
                              LongName(*option) + "=" + args[i + 1]};
        } else {
            read.push_back(word);
            if (i + 1 < args.size()) {
                read.push_back(args[++i]);  // the value, which may look like an option's name
            }
        }
    }
    read.insert(read.end(), withoutValue.begin(), withoutValue.end());
    read.insert(read.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    args = std::move(read);
    return std::nullopt;
}

}  // namespace terminal
