/*
 * Turns the command line into a request and carries it out. Help, version and usage errors are
 * answered on the console before any display is needed, with exit codes 0, or 1 if the output
 * cannot be written, and 2 for bad usage. Otherwise a display is looked for, Qt is started, the
 * process-wide settings are made and the main dialog runs until it is closed. That order matters,
 * since Qt ends the process itself when it cannot reach a display.
 */
#include "app/heliora_app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <iostream>

#include "app/heliora_dlg.h"
#include "charts/wnd_par.h"
#include "platform/dialog_builder.h"
#include "platform/numeric_locale.h"
#include "platform/qt_prompts.h"

namespace {

const char kUsage[] =
    "usage: heliora [PROJECT.heliora]\n"
    "  Opens the solar-geometry workbench, with the project file when one is named.\n"
    "  --help     this text\n"
    "  --version  the program's version\n";

const char kNoDisplay[] =
    "heliora: no display; heliora-cli renders the charts and runs every computation without one (see README)";

// A display to open the window on: X11 or Wayland, or a platform chosen explicitly.
bool DisplayAvailable() {
    // A variable that is set but empty counts as missing, just like one that is not set.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int PrimaryScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Adding 0.5 before the cut rounds to the nearest whole number, so 95.6 gives 96; without a
    // screen the value is 96 too.
    return screen ? static_cast<int>(screen->logicalDotsPerInchX() + 0.5) : 96;
}

}  // namespace

StartRequest CHelioraApp::ParseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringLiteral("help")), version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project file to open."));
    StartRequest request;
    // parse() only reports an error, where process() would print and exit by itself. An unknown
    // option is bad usage even next to --help, and --help wins over --version.
    if (!parser.parse(arguments)) {
        request.m_kind = StartRequest::kBadUsage;
        request.m_strError = parser.errorText().toStdString();
    } else if (parser.isSet(help)) {
        request.m_kind = StartRequest::kHelp;
    } else if (parser.isSet(version)) {
        request.m_kind = StartRequest::kVersion;
    } else if (parser.positionalArguments().size() > 1) {
        request.m_kind = StartRequest::kBadUsage;
        request.m_strError = "one project file at the most";
    } else if (!parser.positionalArguments().isEmpty()) {
        // A relative name is resolved against the current folder here, so the request no longer
        // depends on it.
        request.m_project = QFileInfo(parser.positionalArguments().front()).absoluteFilePath().toStdString();
    }
    return request;
}

int CHelioraApp::Run(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const StartRequest request = ParseArguments(arguments);
    switch (request.m_kind) {
        // The flush brings out a failed write, for example to a full disk, in time for the exit
        // code to tell of it.
        case StartRequest::kHelp: std::cout << kUsage; return std::cout.flush() ? 0 : 1;
        case StartRequest::kVersion: std::cout << "heliora " HELIORA_VERSION "\n"; return std::cout.flush() ? 0 : 1;
        case StartRequest::kBadUsage: std::cerr << "heliora: " << request.m_strError << '\n' << kUsage; return 2;
        case StartRequest::kRun: break;
    }
    if (!DisplayAvailable()) {
        std::cerr << kNoDisplay << '\n';
        return 1;
    }
    // A display that is named but cannot be reached ends Qt's start with a fatal message:
    // say ours instead, and end as without a display.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // (Qt's own warning before it, "could not connect to display", names the display.)
        if (type != QtFatalMsg) return qt_message_output(type, context, message);
        std::cerr << kNoDisplay << '\n';
        // Qt aborts the process once a fatal message's handler returns, so the handler must end it
        // first; _Exit does so without running destructors or exit handlers.
        std::_Exit(1);
    });
    // Qt keeps the reference to argc, so the caller's variable has to live as long as this object.
    QApplication application(argc, argv);
    // Null brings back Qt's default handler: a later fatal message is not about the display.
    qInstallMessageHandler(nullptr);
    // This has to follow the QApplication constructor, which on Unix takes the C locale from the
    // environment and would undo an earlier setting.
    UseCNumbers();
    QApplication::setApplicationName(QStringLiteral("Heliora"));
    QApplication::setApplicationVersion(QStringLiteral(HELIORA_VERSION));
    QApplication::setWindowIcon(ApplicationIcon());
    SetScreenLogicalDpiSource(PrimaryScreenDpi);
    // Declared before the dialog, which refers to it, and therefore destroyed after it.
    QtPrompts prompts;
    CHelioraDlg dialog(prompts);
    // The zero timer fires once exec() runs the event loop, so messages about the file have a main
    // window to belong to. The path is copied into the callback.
    if (request.m_project)
        QTimer::singleShot(0, &dialog, [&dialog, path = *request.m_project] { dialog.OpenProject(path); });
    dialog.exec();  // the dialog's result is not used
    return 0;
}
