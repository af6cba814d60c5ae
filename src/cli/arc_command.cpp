// heliora-cli arc: the anti-reflection coating calculator as its window runs it.
#include <iostream>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "optics/arc_calculator.h"
#include "project/text.h"

namespace {

// The calculator window's exchange of its four inputs, with the window's messages: the
// fields in order up to the first that is refused (an angle out of range is taken before
// it is refused, a text too long is not), the others keeping the window's first values.
std::vector<std::u16string> TakeInputs(const std::vector<std::string>& args, CArcCalculator& arc) {
    int aoi = 0;
    if (!ParseInteger(args[0], aoi)) return {u"Enter an integer."};
    arc.m_nAoi = aoi;
    if (aoi < 0 || aoi > 90) return {u"Enter an integer between 0 and 90."};
    std::u16string* texts[3] = {&arc.m_strIndex0, &arc.m_strIndex1, &arc.m_strIndex2};
    for (int i = 0; i < 3; ++i) {
        const std::u16string text = FromUtf8(args[1 + i]);
        if (text.size() > 5) return {u"Enter no more than 5 characters."};
        *texts[i] = text;
    }
    return {};
}

}  // namespace

int RunArcCommand(std::vector<std::string> args) {
    const CommandLine line("usage: heliora-cli arc AOI N0 N1 N2", args, {});
    if (line.Positional().size() != 4) line.Refuse();
    CArcCalculator arc;
    // The window's messages, all of them in its order: the exchange's, then its checks' on
    // what was taken. Any of them ends the command without the table.
    std::vector<std::u16string> messages = TakeInputs(line.Positional(), arc);
    for (std::u16string& message : arc.ValidateInputs()) messages.push_back(std::move(message));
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
