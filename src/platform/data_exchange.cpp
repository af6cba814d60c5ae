/*
 * Carries values between a window's edits, lists and buttons and the model's variables; a flag
 * fixed at construction picks the direction, so the same sequence of binding calls can serve both.
 * When taking inputs, a binding first asks Skip, then reads its control, and either assigns the
 * value or calls Fail. Fail sets m_bFailed, which nothing resets, so Skip passes over the later
 * fields and the order of calls decides which bad field is reported. The ranged overloads run the
 * plain ones first, then check the result.
 */
#include "platform/data_exchange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

#include "platform/prompts.h"
#include "project/text.h"

namespace {

// Refuses typing past a number of characters, while a longer text put in by the program
// stays whole (taking the inputs then reports it).
class MaxLengthValidator : public QValidator {
public:
    MaxLengthValidator(int maxChars, QObject* parent) : QValidator(parent), m_nMaxChars(maxChars) {}
    State validate(QString& input, int&) const override { return input.size() <= m_nMaxChars ? Acceptable : Invalid; }

private:
    int m_nMaxChars;
};

// Fills %1 first, then %2 in the result, so `first` must not itself contain "%2". The limits 0 and
// 90 turn "between %1 and %2" into "between 0 and 90".
std::u16string Substitute(const char16_t* message, const QString& first, const QString& second = QString()) {
    return QString::fromStdU16String(message).replace("%1", first).replace("%2", second).toStdU16String();
}

// The item of the list that its text names, apart from leading and trailing blanks and
// letter case; -1 when it names none.
int MatchingItem(const QComboBox& combo) {
    const QString text = combo.currentText().trimmed();
    // Of items that differ only in blanks or case, the first wins.
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i).trimmed().compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

// Fifteen digits hide binary rounding: 0.1 shows as "0.1", where 17 digits would give
// 0.10000000000000001. From 1e15 upwards the exponent form appears ("1e+15").
QString FormatNumber(double value) { return QString::asprintf("%.15g", value); }

// The controls and prompts are held by reference and must outlive the exchange.
DataExchange::DataExchange(const DialogControls& controls, Prompts& prompts, QWidget* owner, bool saveAndValidate)
    : m_controls(controls), m_prompts(prompts), m_pOwner(owner), m_bSaveAndValidate(saveAndValidate) {}

QString DataExchange::ReadText(int id) const {
    if (auto* edit = m_controls.Get<QLineEdit>(id)) return edit->text();
    if (auto* combo = m_controls.Get<QComboBox>(id)) return combo->currentText();
    return QString();
}

void DataExchange::WriteText(int id, const QString& text) const {
    if (auto* edit = m_controls.Get<QLineEdit>(id)) edit->setText(text);
    // Qt ignores setEditText on a selection-only list, so such a list is set through its index
    // instead (see Index).
    if (auto* combo = m_controls.Get<QComboBox>(id)) combo->setEditText(text);
}

bool DataExchange::Skip(int id) const {
    if (!m_bSaveAndValidate) return false;
    if (m_bFailed) return true;
    // A field greyed by the window's own choice is not in use: its text is neither taken nor refused.
    const QWidget* control = m_controls.Control(id);
    // Qt sets this attribute on a control disabled in its own right. Testing isEnabled() instead
    // would also skip fields whose parent alone is disabled.
    return control && control->testAttribute(Qt::WA_ForceDisabled);
}

void DataExchange::Fail(int id, const std::u16string& message) {
    // Set ahead of the quiet return, so that Succeeded reports the failure even without a message.
    m_bFailed = true;
    if (m_bQuiet) return;
    QWidget* control = m_controls.Control(id);
    const bool named = m_bNameFields && control && !control->accessibleName().isEmpty();
    std::u16string text = message;
    if (named && m_bInSentence && !text.empty()) text = QString(QChar(text[0])).toLower().toStdU16String() + text.substr(1);
    if (named) text = control->accessibleName().toStdU16String() + u": " + text;
    m_prompts.MessageBox(m_pOwner, text, kAppName);
    if (control) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
        // A selection-only list has no line edit, hence the null test.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    }
}

void DataExchange::Text(int id, std::u16string& value, int maxChars) {
    if (Skip(id)) return;
    auto* edit = m_controls.Get<QLineEdit>(id);
    if (!m_bSaveAndValidate) {
        // Only the first showing installs the validator, and one the edit already has, such as a
        // digits check, stays in place. The edit is its parent and deletes it.
        if (edit && maxChars > 0 && !edit->validator()) edit->setValidator(new MaxLengthValidator(maxChars, edit));
        WriteText(id, QString::fromStdU16String(value));
        return;
    }
    const std::u16string text = ReadText(id).toStdU16String();
    if (maxChars > 0 && text.size() > static_cast<size_t>(maxChars)) {
        Fail(id, Substitute(u"Enter no more than %1 characters.", QString::number(maxChars)));
        return;
    }
    value = text;
}

void DataExchange::Int(int id, int& value) {
    if (Skip(id)) return;
    if (!m_bSaveAndValidate) {
        WriteText(id, QString::number(value));
        return;
    }
    // Parsed into a local, so that refused text leaves the model's value alone.
    int parsed = 0;
    if (!ParseInteger(ReadText(id).toStdString(), parsed)) {
        Fail(id, u"Enter an integer.");
        return;
    }
    value = parsed;
}

void DataExchange::Int(int id, int& value, int lo, int hi) {
    // Needed although the inner call skips too: for a greyed field that call returns without a
    // failure, and the old model value would then be range-checked and could be refused.
    if (Skip(id)) return;
    Int(id, value);
    // After a parse failure m_bFailed is already set, which prevents a second message for the same
    // field.
    if (m_bSaveAndValidate && !m_bFailed && (value < lo || value > hi))
        Fail(id, Substitute(u"Enter an integer between %1 and %2.", QString::number(lo), QString::number(hi)));
}

void DataExchange::Number(int id, double& value) {
    if (Skip(id)) return;
    if (!m_bSaveAndValidate) {
        WriteText(id, FormatNumber(value));
        return;
    }
    double parsed = 0;
    if (!ParseNumber(ReadText(id).toStdString(), parsed)) {
        Fail(id, u"Enter a number.");
        return;
    }
    value = parsed;
}

void DataExchange::Number(int id, double& value, double lo, double hi) {
    if (Skip(id)) return;
    Number(id, value);
    // Written so that a value that is not a number is refused too.
    if (m_bSaveAndValidate && !m_bFailed && !(value >= lo && value <= hi))
        Fail(id, Substitute(u"Enter a number between %1 and %2.", FormatNumber(lo), FormatNumber(hi)));
}

void DataExchange::Index(int id, int& value) { Index(id, value, u"Select an item from the list."); }

void DataExchange::Index(int id, int& value, int lo, int hi) {
    if (Skip(id)) return;
    const std::u16string range =
        Substitute(u"Enter an integer between %1 and %2.", QString::number(lo), QString::number(hi));
    Index(id, value, range);
    // The limits apply to the item's zero-based position, not to a number in its text.
    if (m_bSaveAndValidate && !m_bFailed && (value < lo || value > hi)) Fail(id, range);
}

void DataExchange::Index(int id, int& value, const std::u16string& refusal) {
    if (Skip(id)) return;
    auto* combo = m_controls.Get<QComboBox>(id);
    if (!combo) return;
    if (!m_bSaveAndValidate) {
        const bool item = value >= 0 && value < combo->count();
        // A value outside the list shows as no selection and empty text.
        combo->setCurrentIndex(item ? value : -1);
        combo->setEditText(item ? combo->itemText(value) : QString());
        return;
    }
    // A selection-only list without a selection holds a value from the model that names
    // no item: nothing was chosen, so the model keeps it.
    if (!combo->isEditable() && combo->currentIndex() < 0) return;
    // Typed text that names an item selects it; any other text is refused.
    const int index = MatchingItem(*combo);
    if (index < 0) {
        Fail(id, refusal);
        return;
    }
    // Rewrites what was typed in the list's own spelling: " glass " becomes "Glass" if that is the
    // item.
    combo->setCurrentIndex(index);
    combo->setEditText(combo->itemText(index));
    value = index;
}

void DataExchange::Check(int id, int& value) {
    if (Skip(id)) return;
    auto* button = m_controls.Get<QAbstractButton>(id);
    if (!button) return;
    if (m_bSaveAndValidate)
        value = button->isChecked() ? 1 : 0;
    else
        button->setChecked(value == 1);
}

void DataExchange::Radio(int firstId, int& value) {
    // The first button stands for the whole group: if it is greyed, the value stays as it is.
    if (Skip(firstId)) return;
    // Remains -1 when no button is checked.
    if (m_bSaveAndValidate) value = -1;
    for (int i = 0;; ++i) {
        auto* button = m_controls.Get<QAbstractButton>(firstId + i);
        // The first id without a button ends the group, so its ids must be consecutive and the id
        // after the last must not belong to a button. With ids 100 to 102 and 102 checked, the
        // value is 2.
        if (!button) break;
        if (m_bSaveAndValidate && button->isChecked()) value = i;
        if (!m_bSaveAndValidate) button->setChecked(i == value);
    }
}
