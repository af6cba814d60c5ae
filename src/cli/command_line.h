#pragma once

#include <optional>
#include <string>
#include <vector>

// --help after a command: its usage goes to standard output and the program exits 0.
struct HelpRequested {
    std::string usage;
};

// One command's arguments, read by QCommandLineParser: options as --name, --name VALUE
// or --name=VALUE, in any order with the positional arguments. A negative number (-5,
// -1.5) is a positional argument, not an option. --help is every command's option.
class CommandLine {
public:
    // The command's usage text, its options that take a value and its switches (names
    // without the dashes). Parses the arguments; throws HelpRequested for --help and the
    // UsageError with the usage text for anything the command does not take.
    CommandLine(std::string usage, const std::vector<std::string>& args, const std::vector<std::string>& valued,
                const std::vector<std::string>& switches = {});

    bool IsSet(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    const std::vector<std::string>& Positional() const { return m_positional; }
    // The single run kind among --day, --month and --year: YIELD_DAY, YIELD_MONTH or
    // YIELD_YEAR; -1 when none is given. Two are refused.
    int RunKind() const;

    // Throws the command's usage error.
    [[noreturn]] void Refuse() const;

private:
    std::string m_usage;
    std::vector<std::string> m_set;                                  // the options given
    std::vector<std::pair<std::string, std::string>> m_values;       // name, last value
    std::vector<std::string> m_positional;
};
