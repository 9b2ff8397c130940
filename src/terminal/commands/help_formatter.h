#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace terminal {

// keyturn's --help: at most 80 columns, each option written as the manual page writes
// it (`--dba ACCOUNT`, `--external[=CERT]`), without CLI11's notes on requirements and
// exclusions, which the usage line and the descriptions say in words.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();

    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_subcommand(const CLI::App* command) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;
};

// `text` broken at blanks into lines of at most `width` characters (a longer word
// stands alone), joined by line feeds.
std::string Wrapped(const std::string& text, std::size_t width);

}  // namespace terminal
