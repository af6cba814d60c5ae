#pragma once

#include <QFont>
#include <QWidget>
#include <map>

#include "platform/dialog_template.h"

class QDialog;

// The controls of a built dialog, found by their template ids.
class DialogControls {
public:
    void Add(int id, QWidget* widget) { m_controls[id] = widget; }
    QWidget* Control(int id) const;

    template <class T>
    T* Get(int id) const {
        return qobject_cast<T*>(Control(id));
    }

private:
    std::map<int, QWidget*> m_controls;
};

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
// pixels, and returns the controls by id.
DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QDialog& dialog);

// The application icon (resource 128).
QIcon ApplicationIcon();
