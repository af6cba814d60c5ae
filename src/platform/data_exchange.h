#pragma once

#include <string>

#include "platform/dialog_builder.h"

class Prompts;

// Moves values between a dialog's controls and the model, in one direction per object:
// taking the inputs (controls to model, parsing and checking each field) or showing the
// model (model to controls). Taking stops at the first bad field: its message is shown,
// the control gets the focus with its text selected, and the later fields keep their
// model values.
class DataExchange {
public:
    DataExchange(const DialogControls& controls, Prompts& prompts, QWidget* owner, bool saveAndValidate);

    bool IsSaving() const { return m_bSaveAndValidate; }
    // Takes the inputs without messages and without moving the focus.
    void Quietly() { m_bQuiet = true; }
    bool IsQuiet() const { return m_bQuiet; }
    // A refused field's message begins with the field's name ("Longitude minutes: Enter an
    // integer."; with `inSentence` "Albedo: enter a number between 0 and 1."), for a window
    // of many fields that look alike; for the fields after this call.
    void NameFields(bool inSentence = false) {
        m_bNameFields = true;
        m_bInSentence = inSentence;
    }
    // False once a field failed while taking the inputs.
    bool Succeeded() const { return !m_bFailed; }

    // A text of at most maxChars UTF-16 units (0: no limit); the edit refuses typing past it.
    void Text(int id, std::u16string& value, int maxChars = 0);
    void Int(int id, int& value);
    void Int(int id, int& value, int lo, int hi);
    void Number(int id, double& value);
    void Number(int id, double& value, double lo, double hi);
    // The item of a list that its text names (apart from blanks and letter case): the
    // list shows that item. Text that names no item is refused, with the range message
    // where the binding has a range.
    void Index(int id, int& value);
    void Index(int id, int& value, int lo, int hi);
    void Check(int id, int& value);
    // The checked button of a radio group whose buttons have the ids firstId, firstId + 1, ...
    void Radio(int firstId, int& value);

private:
    void Index(int id, int& value, const std::u16string& refusal);
    QString ReadText(int id) const;
    void WriteText(int id, const QString& text) const;
    // Shows the message, focuses the control and ends the exchange.
    void Fail(int id, const std::u16string& message);
    // Whether taking the inputs passes over the field: one failed before it, or the window
    // greyed it (a field that the window's choices do not use).
    bool Skip(int id) const;

    const DialogControls& m_controls;
    Prompts& m_prompts;
    QWidget* m_pOwner;
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
    bool m_bQuiet = false;
    bool m_bNameFields = false;
    bool m_bInSentence = false;
};

// A number as the dialogs show it: the shortest form with up to 15 significant digits.
QString FormatNumber(double value);
