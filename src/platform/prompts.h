#pragma once

#include <functional>
#include <optional>
#include <string>

class QPrinter;
class QWidget;

// How the program talks to the user: message boxes, questions, the warning beep, file
// dialogs and the print dialog. The window uses the Qt implementation; tests use a fake.
class Prompts {
public:
    // The answers to "Save changes to …?".
    enum class SaveChoice { kSave, kDiscard, kCancel };

    virtual ~Prompts() = default;

    // A message box with an OK button, the caption and an exclamation icon.
    virtual void MessageBox(QWidget* owner, const std::u16string& text, const std::u16string& caption) = 0;
    virtual void Beep() = 0;
    // Filters in the form "Heliora Project Files (*.heliora)|*.heliora||"; "All Files (*)"
    // is offered beside them. The dialog starts in the folder (UTF-8). The chosen file's
    // full path (UTF-8), or nothing when the user cancels.
    virtual std::optional<std::string> OpenFileName(QWidget* owner, const std::u16string& filter,
                                                    const std::string& folder) = 0;
    // Does not ask before replacing a file: the caller knows the name it will write and
    // asks with ConfirmReplace. With appendExtension, a name that matches none of the
    // filter's patterns gets the extension of the chosen filter.
    virtual std::optional<std::string> SaveFileName(QWidget* owner, const std::u16string& filter,
                                                    const std::u16string& initialName, const std::string& folder,
                                                    bool appendExtension) = 0;
    // "<name> already exists. Do you want to replace it?"; true for Yes.
    virtual bool ConfirmReplace(QWidget* owner, const std::string& path) = 0;
    // A question with Yes and No (the default); true for Yes.
    virtual bool AskYesNo(QWidget* owner, const std::u16string& text) = 0;
    // "Save changes to <name>?" with Save, Discard and Cancel.
    virtual SaveChoice AskSaveChanges(QWidget* owner, const std::u16string& name) = 0;
    // The print dialog on a printer set up with the defaults ("Print to File (PDF)" among
    // the choices); false when cancelled.
    virtual bool ChoosePrinter(QPrinter& printer) = 0;
};

// The caption of the program's own message boxes.
inline constexpr char16_t kAppName[] = u"Heliora";

// Asks for the name of a file to write until the user accepts one: targetOf turns the
// chosen path into the path that will actually be written, and an existing target is
// replaced only after ConfirmReplace. The target, or nothing when the user cancels.
std::optional<std::string> ChooseSaveTarget(Prompts& prompts, QWidget* owner, const std::u16string& filter,
                                            const std::u16string& initialName, const std::string& folder,
                                            bool appendExtension,
                                            const std::function<std::string(const std::string&)>& targetOf);

// The folder a file dialog starts in: the folder of the file at the path, or the user's
// home folder when there is no such file yet.
std::string StartFolder(const std::string& currentFile);

// The file name of a path, without its folder.
std::string FileNameOf(const std::string& path);
