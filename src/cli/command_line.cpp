/*
 * Wraps QCommandLineParser so that a command gets plain strings and one kind of error. The
 * constructor does all the parsing and copies the results into the members; the other methods only
 * look them up. Negative numbers are marked before the parse and restored after it.
 */
#include "cli/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>

#include "cli/cli_common.h"

namespace {

// QCommandLineParser takes every argument that starts with a dash for an option. A
// negative number goes in under a name no option has and comes back out as itself.
constexpr char kNumberMark[] = "\x1F";

bool IsNegativeNumber(const std::string& arg) {
    // Only the second character decides: "-5" and "-.5" count, and so does "-5x", which is left
    // for the command to judge. A lone "-" does not.
    return arg.size() > 1 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

}  // namespace

CommandLine::CommandLine(std::string usage, const std::vector<std::string>& args,
                         const std::vector<std::string>& valued, const std::vector<std::string>& switches)
    : m_usage(std::move(usage)) {
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help(QStringLiteral("help"));
    parser.addOption(help);
    // The non-empty value name is what makes Qt expect a value after the option.
    for (const std::string& name : valued)
        parser.addOption(QCommandLineOption(QString::fromStdString(name), QString(), QStringLiteral("value")));
    for (const std::string& name : switches) parser.addOption(QCommandLineOption(QString::fromStdString(name)));

    QStringList arguments{QStringLiteral("heliora-cli")};
    for (const std::string& arg : args)
        arguments << QString::fromStdString(IsNegativeNumber(arg) ? kNumberMark + arg : arg);
    // parse() reports failure instead of ending the program as process() would. An unknown option
    // therefore wins over --help beside it.
    if (!parser.parse(arguments)) Refuse();
    if (parser.isSet(help)) throw HelpRequested{m_usage};

    const auto restore = [](const QString& text) {
        const std::string value = text.toStdString();
        return value.rfind(kNumberMark, 0) == 0 ? value.substr(1) : value;
    };
    for (const QString& name : parser.optionNames()) {
        const std::string option = name.toStdString();
        // Qt lists a repeated option once per occurrence; m_set keeps it once.
        if (std::find(m_set.begin(), m_set.end(), option) == m_set.end()) m_set.push_back(option);
    }
    for (const std::string& name : valued)
        if (IsSet(name)) m_values.emplace_back(name, restore(parser.value(QString::fromStdString(name))));
    for (const QString& positional : parser.positionalArguments()) m_positional.push_back(restore(positional));
}

bool CommandLine::IsSet(const std::string& name) const {
    return std::find(m_set.begin(), m_set.end(), name) != m_set.end();
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
    // Switches have no entry here, so ask IsSet about them.
    for (const auto& [option, value] : m_values)
        if (option == name) return value;
    return std::nullopt;
}

int CommandLine::RunKind() const {
    int kind = -1;
    for (const auto& [name, runKind] : {std::pair{"day", YIELD_DAY}, {"month", YIELD_MONTH}, {"year", YIELD_YEAR}}) {
        if (!IsSet(name)) continue;
        // A second kind is recognised by kind no longer being -1, which relies on the YIELD
        // constants being non-negative.
        if (kind >= 0) Refuse();
        kind = runKind;
    }
    return kind;
}

void CommandLine::Refuse() const { throw UsageError{m_usage}; }
