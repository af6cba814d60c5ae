#include "app/heliora_app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include "app/heliora_dlg.h"
#include "charts/wnd_par.h"
#include "platform/dialog_builder.h"
#include "platform/numeric_locale.h"
#include "platform/qt_prompts.h"

namespace {

int PrimaryScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInchX() + 0.5) : 96;
}

}  // namespace

std::optional<std::string> CHelioraApp::ProjectArgument(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project file to open."));
    parser.parse(arguments);
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) return std::nullopt;
    return QFileInfo(files.front()).absoluteFilePath().toStdString();
}

int CHelioraApp::Run(int& argc, char** argv) {
    QApplication application(argc, argv);
    UseCNumbers();
    QApplication::setApplicationName(QStringLiteral("Heliora"));
    QApplication::setWindowIcon(ApplicationIcon());
    SetScreenLogicalDpiSource(PrimaryScreenDpi);
    QtPrompts prompts;
    CHelioraDlg dialog(prompts);
    if (const std::optional<std::string> project = ProjectArgument(QApplication::arguments()))
        QTimer::singleShot(0, &dialog, [&dialog, path = *project] { dialog.OpenProject(path); });
    dialog.exec();  // the dialog's result is not used
    return 0;
}
