#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QPrinter>

#include "platform/prompts.h"

// Prompts for tests: records every message, question and beep, answers file dialogs from
// a queue (an empty answer is a cancel), the questions from queues (replace: Yes; yes or
// no: No; save changes: Discard, when empty) and the print dialog with a PDF file or a cancel.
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
    std::optional<std::string> OpenFileName(QWidget*, const std::u16string& filter,
                                            const std::string& folder) override {
        filters.push_back(filter);
        folders.push_back(folder);
        return Next();
    }
    std::optional<std::string> SaveFileName(QWidget*, const std::u16string& filter, const std::u16string& initialName,
                                            const std::string& folder, bool) override {
        filters.push_back(filter);
        initialNames.push_back(initialName);
        folders.push_back(folder);
        return Next();
    }
    bool ConfirmReplace(QWidget*, const std::string& path) override {
        replaceQuestions.push_back(path);
        return Pop(replaceAnswers, true);
    }
    bool AskYesNo(QWidget*, const std::u16string& text) override {
        yesNoQuestions.push_back(text);
        return Pop(yesNoAnswers, false);
    }
    SaveChoice AskSaveChanges(QWidget*, const std::u16string& name) override {
        saveQuestions.push_back(name);
        return Pop(saveAnswers, SaveChoice::kDiscard);
    }
    bool ChoosePrinter(QPrinter& printer) override {
        ++printDialogs;
        proposedPrintFiles.push_back(printer.outputFileName().toStdString());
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
    std::vector<std::string> folders;
    std::vector<std::string> replaceQuestions;  // the paths asked about
    std::deque<bool> replaceAnswers;
    std::vector<std::u16string> yesNoQuestions;
    std::deque<bool> yesNoAnswers;  // No when empty
    std::vector<std::u16string> saveQuestions;  // the names asked about
    std::deque<SaveChoice> saveAnswers;
    std::string printTo;  // empty: the print dialog is cancelled
    int printDialogs = 0;
    std::vector<std::string> proposedPrintFiles;  // the PDF file each print dialog proposed

private:
    template <class T>
    static T Pop(std::deque<T>& answers, T otherwise) {
        if (answers.empty()) return otherwise;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> Next() {
        if (fileAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};
