#pragma once

// The application: starts Qt, runs the main dialog modally and ends when it closes.
class CHelioraApp {
public:
    virtual ~CHelioraApp() = default;
    int Run(int& argc, char** argv);
};
