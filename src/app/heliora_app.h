#pragma once

#include <QStringList>
#include <optional>
#include <string>

// The application: starts Qt, runs the main dialog modally and ends when it closes.
// A project file named on the command line is opened once the window is up.
class CHelioraApp {
public:
    virtual ~CHelioraApp() = default;
    int Run(int& argc, char** argv);

    // The absolute path of the project file named in the arguments (the program's own
    // name first), or nothing when none is named.
    static std::optional<std::string> ProjectArgument(const QStringList& arguments);
};
