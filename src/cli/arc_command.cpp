// heliora-cli arc: the anti-reflection coating calculator as its window runs it.
#include <iostream>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "optics/arc_calculator.h"
#include "project/text.h"

namespace {

// The calculator window's exchange of its four inputs, with the window's messages; false
// after the message of the first argument that cannot be taken. An index is taken only
// when the whole argument is one number (the window would read "1,5" as 1).
bool TakeInputs(const std::vector<std::string>& args, CArcCalculator& arc) {
    int aoi = 0;
    if (!ParseInteger(args[0], aoi)) {
        PrintMessage(u"Enter an integer.");
        return false;
    }
    if (aoi < 0 || aoi > 90) {
        PrintMessage(u"Enter an integer between 0 and 90.");
        return false;
    }
    arc.m_nAoi = aoi;
    std::u16string* texts[3] = {&arc.m_strIndex0, &arc.m_strIndex1, &arc.m_strIndex2};
    for (int i = 0; i < 3; ++i) {
        const std::u16string text = FromUtf8(args[1 + i]);
        if (text.size() > 5) {
            PrintMessage(u"Enter no more than 5 characters.");
            return false;
        }
        double number = 0;
        if (!ParseNumber(args[1 + i], number)) {
            PrintMessage(u"Enter a number.");
            return false;
        }
        *texts[i] = text;
    }
    return true;
}

}  // namespace

int RunArcCommand(std::vector<std::string> args) {
    const CommandLine line("usage: heliora-cli arc AOI N0 N1 N2", args, {});
    if (line.Positional().size() != 4) line.Refuse();
    CArcCalculator arc;
    if (!TakeInputs(line.Positional(), arc)) return kExitError;
    const std::vector<std::u16string> messages = arc.ValidateInputs();
    for (const std::u16string& message : messages) PrintMessage(message);
    if (!messages.empty()) return kExitError;
    arc.Calculate();

    const char* names[10] = {"rs_1", "rs_2", "rp_1", "rp_2", "reff_1", "reff_2", "teff_1", "teff_2", "phi_t_1", "phi_t_2"};
    std::string out;
    for (int r = 0; r < 10; ++r) out += std::string(names[r]) + '\t' + ToUtf8(arc.m_astrResult[r]) + '\n';
    const std::pair<const char*, const std::u16string*> coating[] = {
        {"arel", &arc.m_strArel}, {"pr", &arc.m_strPr}, {"pt", &arc.m_strPt}, {"critical_angle", &arc.m_strCriticalAngle}};
    for (const auto& [name, text] : coating) out += std::string(name) + '\t' + ToUtf8(*text) + '\n';
    std::cout << out;
    return kExitOk;
}
