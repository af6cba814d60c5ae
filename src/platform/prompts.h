#pragma once

#include <optional>
#include <string>

class QPrinter;
class QWidget;

// How the program talks to the user: message boxes, the warning beep, file dialogs
// and the print dialog. The window uses the Qt implementation; tests use a fake.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A message box with an OK button, the caption and an exclamation icon.
    virtual void MessageBox(QWidget* owner, const std::u16string& text, const std::u16string& caption) = 0;
    virtual void Beep() = 0;
    // Filters in the form "Heliora Project Files (*.heliora)|*.heliora||". The chosen
    // file's full path (UTF-8), or nothing when the user cancels.
    virtual std::optional<std::string> OpenFileName(QWidget* owner, const std::u16string& filter) = 0;
    // Asks before replacing an existing file.
    virtual std::optional<std::string> SaveFileName(QWidget* owner, const std::u16string& filter,
                                                    const std::u16string& initialName) = 0;
    // The print dialog on a printer set up with the defaults; false when cancelled.
    virtual bool ChoosePrinter(QPrinter& printer) = 0;
};

// The caption of the program's own message boxes.
inline constexpr char16_t kAppName[] = u"Heliora";
