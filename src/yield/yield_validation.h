#pragma once

#include <string>
#include <vector>

class CAParam;
class CYParam;

// The outcome of checking the inputs of a yield run.
struct YieldValidation {
    std::vector<std::u16string> m_aMessages;  // in the order the checks ran
    bool m_bDateFailed = false;               // a date check failed: nothing after it ran
    bool Ok() const { return m_aMessages.empty(); }
};

// Checks the site's date and the yield parameters before a run and derives what the
// run needs: the panel angles in radians, the width and pitch from their texts (the pitch
// text becomes "10.0" for a single row) and the row separation with its text. A failed
// date check ends the checks; every other check reports and the next one runs.
YieldValidation ValidateYieldInputs(const CAParam& site, CYParam& yield);
