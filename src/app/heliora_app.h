#pragma once

#include <QStringList>
#include <optional>
#include <string>

// What the command line asks of the program.
struct StartRequest {
    enum Kind { kRun, kHelp, kVersion, kBadUsage } m_kind = kRun;
    std::optional<std::string> m_project;  // absolute path of the project file to open
    std::string m_strError;                // why the usage is bad
};

// The application: starts Qt, runs the main dialog modally and ends when it closes.
// A project file named on the command line is opened once the window is up.
class CHelioraApp {
public:
    virtual ~CHelioraApp() = default;
    int Run(int& argc, char** argv);

    // The request of the arguments (the program's own name first): --help, --version, or
    // running, with the project file named, if any.
    static StartRequest ParseArguments(const QStringList& arguments);
};
