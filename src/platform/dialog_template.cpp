/*
 * Reads dialog templates and strings from JSON files in the application's resources. A missing
 * file ends the program, while a missing key turns into an empty or default value. Nothing is
 * cached, so each call opens and parses its file again.
 */
#include "platform/dialog_template.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject LoadJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing resource %s", qPrintable(path));
    // Text that doesn't parse as a JSON object yields an empty object, without a message.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList Strings(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& item : value.toArray()) strings << item.toString();
    return strings;
}

}  // namespace

DialogTemplate LoadDialogTemplate(int id) {
    const QJsonObject json = LoadJson(QStringLiteral(":/dialogs/%1.json").arg(id));
    DialogTemplate dialog;
    dialog.id = id;
    dialog.caption = json["caption"].toString();
    const QJsonArray size = json["size"].toArray();
    dialog.size = QSize(size[0].toInt(), size[1].toInt());
    const QJsonArray font = json["font"].toArray();
    dialog.fontFace = font[0].toString();
    dialog.fontPoints = font[1].toInt();
    dialog.styles = Strings(json["styles"]);
    for (const QJsonValue& value : json["controls"].toArray()) {
        const QJsonObject object = value.toObject();
        ControlTemplate control;
        // BuildDialog registers ids from 0 up only, so a control without an id is created but
        // can't be looked up.
        control.id = object["id"].toInt(-1);
        control.kind = object["kind"].toString();
        control.text = object["text"].toString();
        control.items = Strings(object["items"]);
        control.styles = Strings(object["styles"]);
        const QJsonArray rect = object["rect"].toArray();
        // Left, top, width and height in dialog units; BuildDialog turns them into pixels.
        control.rect = QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
        control.icon = object["icon"].toInt();
        control.name = object["name"].toString();
        // -1 marks a label that names no field.
        control.labelFor = object["for"].toInt(-1);
        dialog.controls.push_back(control);
    }
    // The order matters: BuildDialog links each id to the one before it.
    for (const QJsonValue& value : json["tabOrder"].toArray()) dialog.tabOrder.push_back(value.toInt());
    return dialog;
}

// An unknown id gives an empty string.
QString LoadResourceString(int id) { return LoadJson(QStringLiteral(":/strings.json"))[QString::number(id)].toString(); }
