#pragma once

#include "platform/prompts.h"
#include "project/message_sink.h"

// Shows the core's messages in message boxes captioned with the program's name.
class PromptsMessageSink : public IMessageSink {
public:
    PromptsMessageSink(Prompts& prompts, QWidget* owner) : m_prompts(prompts), m_pOwner(owner) {}
    void ShowMessage(const std::u16string& text) override { m_prompts.MessageBox(m_pOwner, text, kAppName); }

private:
    Prompts& m_prompts;
    QWidget* m_pOwner;
};
