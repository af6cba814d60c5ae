#pragma once

#include <string>
#include <vector>

class CAParam;
class CRParam;
class CYParam;

// The outcome of checking the inputs of a yield run.
struct YieldValidation {
    std::vector<std::u16string> m_aMessages;  // in the order the checks ran
    bool m_bDateFailed = false;  // a date or site-angle check failed: nothing after it ran, no beep
    bool Ok() const { return m_aMessages.empty(); }
};

// Checks the site's date and angles, the yield parameters and the layer stack's numbers
// before a run and derives what the run needs: the panel angles in radians, the width and
// pitch from their texts (the pitch text becomes "10.0" for a single row) and the row
// separation with its text. A failed date or site-angle check ends the checks; every other
// check reports and the next one runs.
YieldValidation ValidateYieldInputs(const CAParam& site, const CRParam& refraction, CYParam& yield);
