#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QPrinter>

#include "platform/prompts.h"

// Prompts for tests: records every message and beep, answers file dialogs from a queue
// (an empty answer is a cancel) and the print dialog with a PDF file or a cancel.
class FakePrompts : public Prompts {
public:
    struct Message {
        std::u16string text;
        std::u16string caption;
    };

    void MessageBox(QWidget*, const std::u16string& text, const std::u16string& caption) override {
        messages.push_back({text, caption});
    }
    void Beep() override { ++beeps; }
    std::optional<std::string> OpenFileName(QWidget*, const std::u16string& filter) override {
        filters.push_back(filter);
        return Next();
    }
    std::optional<std::string> SaveFileName(QWidget*, const std::u16string& filter,
                                            const std::u16string& initialName) override {
        filters.push_back(filter);
        initialNames.push_back(initialName);
        return Next();
    }
    bool ChoosePrinter(QPrinter& printer) override {
        ++printDialogs;
        if (printTo.empty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printTo));
        return true;
    }

    // The message texts in order.
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const Message& message : messages) texts.push_back(message.text);
        return texts;
    }

    std::vector<Message> messages;
    int beeps = 0;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<std::u16string> filters;
    std::vector<std::u16string> initialNames;
    std::string printTo;  // empty: the print dialog is cancelled
    int printDialogs = 0;

private:
    std::optional<std::string> Next() {
        if (fileAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};
