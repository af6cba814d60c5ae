#include "app/heliora_app.h"

#include <QApplication>
#include <QScreen>

#include "app/heliora_dlg.h"
#include "charts/wnd_par.h"
#include "platform/dialog_builder.h"
#include "platform/qt_prompts.h"

namespace {

int PrimaryScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInchX() + 0.5) : 96;
}

}  // namespace

int CHelioraApp::Run(int& argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Heliora"));
    QApplication::setWindowIcon(ApplicationIcon());
    SetScreenLogicalDpiSource(PrimaryScreenDpi);
    QtPrompts prompts;
    CHelioraDlg dialog(prompts);
    dialog.exec();  // the dialog's result is not used
    return 0;
}
