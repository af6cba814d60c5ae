/*
 * Holds the file dialog logic that is the same for every Prompts implementation: a save loop that
 * asks again after a refused replacement, and helpers that take paths apart.
 */
#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>

std::optional<std::string> ChooseSaveTarget(Prompts& prompts, QWidget* owner, const std::u16string& filter,
                                            const std::u16string& initialName, const std::string& folder,
                                            bool appendExtension,
                                            const std::function<std::string(const std::string&)>& targetOf) {
    std::u16string name = initialName;
    std::string start = folder;
    for (;;) {
        const std::optional<std::string> chosen = prompts.SaveFileName(owner, filter, name, start, appendExtension);
        if (!chosen) return std::nullopt;
        const std::string target = targetOf(*chosen);
        // The target is checked, not the chosen path: if targetOf turns a.txt into a.png, only an
        // existing a.png raises the question.
        if (!QFileInfo::exists(QString::fromStdString(target)) || prompts.ConfirmReplace(owner, target)) return target;
        // "No": back to the dialog, where the user left it.
        const QFileInfo info(QString::fromStdString(*chosen));
        // The dialog reopens with the name as chosen, so targetOf is not applied to its own
        // result.
        name = info.fileName().toStdU16String();
        start = info.absolutePath().toStdString();
    }
}

std::string StartFolder(const std::string& currentFile) {
    if (!currentFile.empty()) {
        const QFileInfo info(QString::fromStdString(currentFile));
        // A file that is gone still gives its folder, as long as the folder exists.
        if (info.absoluteDir().exists()) return info.absolutePath().toStdString();
    }
    return QDir::homePath().toStdString();
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
