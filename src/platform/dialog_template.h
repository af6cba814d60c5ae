#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

// A control of a dialog template: positions and sizes in dialog units.
struct ControlTemplate {
    int id = -1;         // -1 for static controls without an id
    QString kind;        // defbutton, button, edit, combo, check, radio, group, label, icon, progress
    QString text;
    QStringList items;   // the items of a list
    QStringList styles;  // right, number, readonly, sort, droplist, lefttext, group
    QRect rect;
    int icon = 0;        // icon resource of an icon control
    QString name;        // what assistive technology calls a field: the text of its label
    int labelFor = -1;   // a label: the id of the field it names

    bool HasStyle(const char* style) const { return styles.contains(QLatin1String(style)); }
};

// A dialog template as the resources hold it: caption, size in dialog units, font and
// controls in creation order, and the keyboard tab order by control id.
struct DialogTemplate {
    int id = 0;
    QString caption;
    QSize size;
    QString fontFace;
    int fontPoints = 8;
    QStringList styles;
    std::vector<ControlTemplate> controls;
    std::vector<int> tabOrder;
};

// Loads template `id` from the program's resources.
DialogTemplate LoadDialogTemplate(int id);

// A text of the program's string table ("" when it has none with that id).
QString LoadResourceString(int id);
