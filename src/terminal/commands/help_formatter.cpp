#include "terminal/commands/help_formatter.h"

#include <sstream>

namespace terminal {
namespace {

constexpr std::size_t kScreenWidth = 80;
// Where the descriptions begin: room for the longest option with its value.
constexpr std::size_t kNameColumn = 28;

std::string DescriptionColumn(const std::string& text) {
    return Wrapped(text, kScreenWidth - kNameColumn);
}

}  // namespace

std::string Wrapped(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string wrapped;
    std::size_t lineLength = 0;
    for (std::string word; words >> word;) {
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
    }
    return wrapped;
}

HelpFormatter::HelpFormatter() {
    column_width(kNameColumn);
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    if (option->get_positional() || option->get_expected_max() == 0) {
        return std::string();  // a flag
    }
    // A value that may be left out is given only with `=`.
    if (option->get_expected_min() == 0) {
        return "[=" + option->get_type_name() + "]";
    }
    return " " + option->get_type_name();
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
    return DescriptionColumn(option->get_description());
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
    std::ostringstream out;
    CLI::detail::format_help(out, command->get_name(),
                             DescriptionColumn(command->get_description()), kNameColumn);
    return out.str();
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
    const std::string description = app->get_description();
    return description.empty() ? std::string() : Wrapped(description, kScreenWidth) + "\n";
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
    const std::string footer = app->get_footer();
    return footer.empty() ? std::string() : Wrapped(footer, kScreenWidth) + "\n";
}

}  // namespace terminal
