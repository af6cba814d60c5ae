#pragma once

#include <string>

// Where the core's readers report messages for the user: the window shows each in a
// message box, the command-line tool and the tests collect them.
class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual void ShowMessage(const std::u16string& text) = 0;
};
