// heliora-cli's argument layer: the arguments (NUL-separated in the input) read as the
// yield command reads them, the dates and shards among them, and the coating calculator
// on four of them.
// Invariants: a date taken is a calendar date's fields within range; a shard taken has
// 1 <= K <= N; the calculator's table comes only with exit 0 and holds no "nan".
#include <iostream>
#include <sstream>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    args.push_back(arg);

    try {
        const CommandLine line("usage", args, {"date", "dst", "height", "sites", "shard", "shard-count"},
                               {"day", "month", "year", "csv", "quiet"});
        const ProjectOptions options = ProjectOptionsOf(line);
        if (options.date) FUZZ_CHECK(options.date->ok());
        line.RunKind();
        if (const std::optional<std::string> shard = line.Value("shard")) {
            int k = 0, n = 0;
            ParseShard(*shard, line.Value("shard-count"), k, n);
            FUZZ_CHECK(k >= 1 && k <= n);
        }
    } catch (const UsageError&) {
    } catch (const HelpRequested&) {
    }

    if (args.size() == 4) {
        std::ostringstream out;
        std::streambuf* const standard = std::cout.rdbuf(out.rdbuf());
        std::streambuf* const errors = std::cerr.rdbuf(nullptr);
        int status = -1;
        try {
            status = RunArcCommand(args);
        } catch (const UsageError&) {
        } catch (const HelpRequested&) {
        }
        std::cout.rdbuf(standard);
        std::cerr.rdbuf(errors);
        std::cerr.clear();
        FUZZ_CHECK(status == 0 || out.str().empty());
        FUZZ_CHECK(out.str().find("nan") == std::string::npos);
    }
    return 0;
}
