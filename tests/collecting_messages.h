#pragma once

#include <string>
#include <vector>

#include "project/message_sink.h"

// Collects the messages a reader reports, in order.
class CollectingMessages : public IMessageSink {
public:
    void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
    std::vector<std::u16string> messages;
};
