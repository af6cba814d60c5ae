#pragma once

#include <string>
#include <vector>

// The commands of heliora-cli. Each takes the arguments after its name and returns the
// exit status; bad usage throws UsageError.
int RunSpaCommand(std::vector<std::string> args);
int RunProjectCommand(std::vector<std::string> args);
int RunSunriseCommand(std::vector<std::string> args);
int RunSiteCommand(std::vector<std::string> args);
int RunSunpathCommand(std::vector<std::string> args);
int RunHorizonCommand(std::vector<std::string> args);
int RunRenderCommand(std::vector<std::string> args);
int RunOpticsCommand(std::vector<std::string> args);
int RunYieldCommand(std::vector<std::string> args);
int RunArcCommand(std::vector<std::string> args);
