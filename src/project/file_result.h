#pragma once

#include <string>

// Outcome of reading or writing a file: the message to show when it failed.
struct FileResult {
    bool m_bOk = true;
    std::u16string m_strMessage;
    bool m_bOpenFailed = false;  // the file could not be opened at all
};
