// heliora-cli: batch access to Heliora's computations and project files.
// Data go to standard output, messages to standard error; the exit status is 0 on
// success, 1 on a reported error and 2 on bad usage.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "cli/output_buffer.h"

namespace {

// The program's arguments pass from main to RunCommand, which takes off the first one as the
// command's name and hands the rest to a single handler, whose return value becomes the exit
// status. A handler can also leave by throwing HelpRequested or UsageError, and RunCommand turns
// both into a printed text and a status. Everything sent to std::cout on the way collects in the
// OutputBuffer that main installs. Main therefore has to install the buffer before the command
// runs, ask it about failed writes afterwards and detach it last.
const char kUsage[] =
    "usage: heliora-cli COMMAND [ARGS]\n"
    "  spa                                   SPA cases from a TSV table on standard input\n"
    "  project new FILE [--date YYYY-MM-DD]  write the default project\n"
    "  project show FILE                     the project as JSON\n"
    "  project resave IN OUT                 load a project and store it again\n"
    "  sunrise [FILE] [--date D] [--dst 0|1] sunrise and sunset as the dialog shows them\n"
    "  site [FILE] [--date D] [--dst 0|1]    the site, its date, sunrise and sunset\n"
    "  sunpath [FILE] [--date D] [--dst 0|1] [--csv [--shading-lines] [--tracker single [TRACKER OPTIONS]]]\n"
    "                                        the four day trajectories, a row per sample; with --tracker\n"
    "                                        the CSV ends in the tracker's rotation, --shading-lines adds\n"
    "                                        the rows' lines of equal loss\n"
    "  horizon FILE                          the horizon profile read from a horizon file (.hor,\n"
    "                                        PVGIS JSON or text, CSV)\n"
    "  render [FILE] --chart sun|refraction|yield [--day|--month|--year] [--polar] --out PATH [--date D]\n"
    "         [--dst 0|1] [--shading-lines] [--tracker single [TRACKER OPTIONS]]\n"
    "                                        a chart as PNG or SVG (screen) or PDF (page); --polar draws the\n"
    "                                        sun chart as a polar diagram, --shading-lines the rows' lines\n"
    "                                        of equal loss, --tracker the tracker's rotation\n"
    "  optics [FILE] [--from-texts] [--csv | --physical [--absorption KL]]\n"
    "                                        transmission, Phi Cell and convertible power, 0..90 degrees\n"
    "  yield [FILE] (--day | --month | --year) [--date D] [--height H] [--csv]\n"
    "        [--tracker single|dual [TRACKER OPTIONS]]\n"
    "                                        a yield run as JSON, or its bars as CSV\n"
    "  yield --sites SITES.csv|- (--day | --month | --year) [--date D] [--shard K/N | --shard auto\n"
    "        [--shard-count N]] [--out OUT.csv] [--quiet] [--weather-dir DIR [WEATHER OPTIONS]] [FILE]\n"
    "        [--tracker single|dual [TRACKER OPTIONS]]\n"
    "                                        the yield of every site of the CSV, a CSV line each\n"
    "  yield [FILE] (--day | --month | --year) --weather W [--sky perez|haydavies|isotropic] [--albedo A]\n"
    "        [--loss L%] [--gamma G%/K] [--optics physical|part] [--u0 U0] [--u1 U1] [--hourly | --csv | --losses]\n"
    "        [--tracker single|dual [TRACKER OPTIONS]] [--bifacial [--bifaciality F] [--height-above-ground H]\n"
    "        [--rear-loss L%]] [--module simple|huld [--cell-type csi|cis|cdte]] [--dc-loss P%|S,W,M,O%] [--dc-ac R]\n"
    "        [--collector ETA0,A1,A2 [--fluid-temperature T]] [--gaps refuse|skip]\n"
    "                                        the yield under a weather file's records (PVGIS, EPW, TMY3,\n"
    "                                        TMY2, NSRDB)\n"
    "  arc AOI N0 N1 N2                      the anti-reflection coating calculator\n"
    "  weather FILE [--json | --csv]         what a weather file is (format, site, step, period), or its\n"
    "                                        records as the runs take them\n"
    "  tracker                               single-axis tracker rotations from a TSV table on standard input\n"
    "  shading [FILE] [--csv] [--tracker single|dual [TRACKER OPTIONS]]\n"
    "                                        the share of the direct light the horizon and the rows let\n"
    "                                        through, per sun azimuth 0..359 and elevation 0..90 (1 degree)\n"
    "  access [FILE] [--date D] [--weather W [--sky S] [--albedo A]] [--json] [--tracker single|dual [TRACKER OPTIONS]]\n"
    "                                        solar access, TOF and TSRF per month and for the year, from the\n"
    "                                        weather file or the clear-sky model\n"
    "TRACKER OPTIONS: [--axis-tilt T] [--axis-azimuth A] [--max-angle M] [--backtrack 0|1] [--cross-axis-tilt S]\n"
    "WEATHER OPTIONS: those of yield --weather from --sky to --fluid-temperature\n"
    "Without FILE the default project (Eglisau) with today's date is used.\n"
    "heliora-cli COMMAND --help shows the command's usage; heliora-cli --version the version.\n";

// Runs the command the arguments name; its exit status.
int RunCommand(std::vector<std::string> args) {
    // The name is copied because the erase below shifts the vector's elements. Without arguments
    // it is the empty string, which matches no command and reaches the throw at the end of the
    // chain.
    const std::string command = args.empty() ? "" : args[0];
    // Handlers see only what follows their own name: "project show a" reaches RunProjectCommand as
    // {"show", "a"}.
    if (!args.empty()) args.erase(args.begin());
    // Only the two exception types below are turned into a status here, so a handler has to report
    // its other failures itself and return a status for them.
    try {
        if (command == "spa") return RunSpaCommand(args);
        if (command == "tracker") return RunTrackerCommand(args);
        if (command == "shading") return RunShadingCommand(args);
        if (command == "access") return RunAccessCommand(args);
        if (command == "project") return RunProjectCommand(args);
        if (command == "sunrise") return RunSunriseCommand(args);
        if (command == "site") return RunSiteCommand(args);
        if (command == "sunpath") return RunSunpathCommand(args);
        if (command == "horizon") return RunHorizonCommand(args);
        if (command == "render") return RunRenderCommand(args);
        if (command == "optics") return RunOpticsCommand(args);
        if (command == "yield") return RunYieldCommand(args);
        if (command == "arc") return RunArcCommand(args);
        if (command == "weather") return RunWeatherCommand(args);
        // These spellings count only as the first argument. A --help after a command stays in
        // args, where that command's CommandLine answers it by throwing HelpRequested.
        if (command == "--help" || command == "-h" || command == "help") {
            std::cout << kUsage;
            return kExitOk;
        }
        if (command == "--version") {
            // The version is joined to its neighbours as adjacent literals, so HELIORA_VERSION
            // must expand to a string literal.
            std::cout << "heliora-cli " HELIORA_VERSION "\n";
            return kExitOk;
        }
        // Thrown inside the try block on purpose: a missing or unknown command takes the same path
        // as a usage error from a handler, and ends in the catch below.
        throw UsageError{command.empty() ? "no command given" : "unknown command '" + command + "'"};
    } catch (const HelpRequested& help) {
        // A command's usage text is kept without a final line break, as it also serves as an error
        // message, so one is added here; kUsage brings its own.
        std::cout << help.usage << '\n';
        return kExitOk;
    } catch (const UsageError& error) {
        // The general usage follows the message on standard error, which keeps a redirected
        // standard output free of anything but data.
        std::cerr << "heliora-cli: " << error.message << '\n' << kUsage;
        return kExitUsage;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Declared in main so that it outlives everything RunCommand prints.
    OutputBuffer output;
    // The stream stores just the pointer and does not own the buffer. Output written before this
    // line would bypass it and its record of the first error.
    std::cout.rdbuf(&output);
    // argv[0], the program's own name, is skipped; a call without arguments gives an empty vector.
    const int status = RunCommand(std::vector<std::string>(argv + 1, argv + argc));
    // Data that did not reach their file (a full disk, /dev/full) are a failure, whatever
    // the command computed.
    const bool written = OutputWritten(output);
    // std::cout lives longer than main and is flushed once more at program exit, when the local
    // buffer is already gone, so the pointer must be taken back here. A stream without a buffer is
    // in a failed state, so nothing can be printed through it after this line.
    std::cout.rdbuf(nullptr);
    // A failed write outranks the command's own status: even kExitUsage becomes kExitError then.
    return written ? status : kExitError;
}
