#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>

#include "platform/dialog_template.h"

class QDialog;

class QPainter;

// The surface of a dialog that holds its template's controls, at the template's size. It
// sits in a scroll area filling the dialog: where the dialog is as large as its template
// (or larger) it shows whole, where the screen makes the dialog smaller it scrolls.
class DialogPage : public QWidget {
public:
    explicit DialogPage(QWidget* parent) : QWidget(parent) {}
    // Drawing on the page, over its background, below the controls.
    std::function<void(QPainter&)> m_onPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The controls of a built dialog, found by their template ids, and the page they sit on.
class DialogControls {
public:
    void Add(int id, QWidget* widget) { m_controls[id] = widget; }
    QWidget* Control(int id) const;

    template <class T>
    T* Get(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    // The button that Enter in a field presses: the window's main command (the others,
    // the template's default button among them, are pressed by a click or Space only).
    void SetEnterCommand(int id) const;

    // The controls stay in view when the window is smaller than its page and scrolls: they
    // go to a strip of their own beside the page's view (right of it, or below it where they
    // stand in the page's left half), in their order and spacing (shrunk where they do not
    // fit), never over the page; where the whole page shows they stand where the template
    // puts them (a window's command buttons and its result line).
    void KeepInView(std::initializer_list<int> ids) const;

    // Calls `changed` whenever the user changes the value of a control (types into an edit,
    // picks an item, ticks a box or a radio button), but for the controls of `except`.
    void WhenEdited(QObject* context, const std::function<void()>& changed, std::initializer_list<int> except = {}) const;
    // The same for the controls of `ids` only.
    void WhenTheseEdited(QObject* context, const std::function<void()>& changed, std::initializer_list<int> ids) const;

    // Where the dialog's own windows (charts) go, in the template's pixels.
    DialogPage* Page() const { return m_pPage; }
    void SetPage(DialogPage* page) { m_pPage = page; }

private:
    std::map<int, QWidget*> m_controls;
    DialogPage* m_pPage = nullptr;
};

// The tip a digits-only field shows at a refused keystroke or paste.
inline constexpr char kDigitsOnlyTip[] = "Unacceptable character \u2014 you can only type a number here.";

// Pixels per dialog unit: a quarter of the font's average character width across,
// an eighth of its character height down.
struct DialogUnits {
    double x = 1.5;
    double y = 1.625;
    QRect ToPixels(const QRect& units) const;
    QSize ToPixels(const QSize& units) const;
};

// The widget font for a template font ("MS Shell Dlg" is drawn with Liberation Sans) at
// the screen's resolution.
QFont DialogFont(const QString& face, int points);
DialogUnits DialogUnitsOf(const QFont& font);

// Turns the template into the dialog's caption, size, font and child widgets, placed in
// pixels on the dialog's page, and returns the controls by id. The page scrolls the
// control that takes the keyboard focus into view.
DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QDialog& dialog);

// A new caption for a button of a built dialog, with the button's Alt+letter where the
// caption holds it.
class QAbstractButton;
void SetButtonCaption(QAbstractButton& button, const QString& caption);

// A dialog's frame on its screen, once it is shown: where its template is larger than the
// screen's free area (less panels, at the current scale), the dialog takes that area and
// its page scrolls; it can then be resized up to any size. The frame is kept inside the
// free area either way. Nothing changes for a dialog that fits.
void FitToScreen(QWidget& dialog);

// A window that opens where its screen has room for another as wide beside it moves so
// that the two would stand centred side by side: its tool windows then open beside it.
void LeaveRoomBeside(QWidget& window);

// Where a window of the frame size goes beside its owner (frame rectangles, global pixels):
// right of it, else left, else below, where the free area has room; else the place within
// the free area that covers the least of `keepVisible` (the owner's chart).
QPoint PlaceBeside(const QRect& owner, const QSize& frame, const QRect& keepVisible, const QRect& available);

// The application icon (resource 128).
QIcon ApplicationIcon();
