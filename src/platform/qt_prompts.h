/*
 * Declares the Prompts implementation that shows real dialogs. It keeps no state between calls,
 * and the owner window is passed to the calls that need one.
 */
#pragma once

#include "platform/prompts.h"

// Prompts through Qt's message boxes, file dialogs and print dialog.
class QtPrompts : public Prompts {
public:
    void MessageBox(QWidget* owner, const std::u16string& text, const std::u16string& caption) override;
    void Beep() override;
    std::optional<std::string> OpenFileName(QWidget* owner, const std::u16string& filter,
                                            const std::string& folder) override;
    // With appendExtension the result can differ from the name confirmed in the dialog, so check
    // the returned path for an existing file.
    std::optional<std::string> SaveFileName(QWidget* owner, const std::u16string& filter,
                                            const std::u16string& initialName, const std::string& folder,
                                            bool appendExtension) override;
    bool ConfirmReplace(QWidget* owner, const std::string& path) override;
    bool AskYesNo(QWidget* owner, const std::u16string& text) override;
    SaveChoice AskSaveChanges(QWidget* owner, const std::u16string& name) override;
    bool ChoosePrinter(QPrinter& printer) override;
};
