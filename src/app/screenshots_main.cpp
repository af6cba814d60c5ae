// heliora-screenshots: the guide's pictures of every window, rendered on Qt's offscreen
// platform (1280 × 800 at 96 dpi) from the default project on 21 June 2020, a weather file
// and a horizon file: heliora-screenshots WEATHER HORIZON FOLDER writes FOLDER/*.png.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QPixmap>
#include <cstdlib>
#include <deque>
#include <iostream>

#include "app/heliora_dlg.h"
#include "app/refraction_dlg.h"
#include "app/weather_dlg.h"
#include "app/yield_dlg.h"
#include "charts/wnd_par.h"
#include "platform/numeric_locale.h"
#include "platform/prompts.h"

namespace {

// Answers the file dialogs from a queue and lets every question and message pass: a run of
// the program without anyone at it.
class QueuedPrompts : public Prompts {
public:
    // Paths are handed out front first, one for each open dialog; an empty queue acts like a
    // cancelled dialog.
    std::deque<std::string> m_files;
    // The texts the program showed; main prints them at the end, and a single one makes the exit
    // code 1.
    std::vector<std::u16string> m_messages;

    void MessageBox(QWidget*, const std::u16string& text, const std::u16string&) override { m_messages.push_back(text); }
    void Beep() override {}
    std::optional<std::string> OpenFileName(QWidget*, const std::u16string&, const std::string&) override {
        if (m_files.empty()) return std::nullopt;
        std::string file = m_files.front();
        m_files.pop_front();
        return file;
    }
    std::optional<std::string> SaveFileName(QWidget*, const std::u16string&, const std::u16string&, const std::string&,
                                            bool) override {
        return std::nullopt;
    }
    bool ConfirmReplace(QWidget*, const std::string&) override { return false; }
    bool AskYesNo(QWidget*, const std::u16string&) override { return false; }
    SaveChoice AskSaveChanges(QWidget*, const std::u16string&) override { return SaveChoice::kDiscard; }
    bool ChoosePrinter(QPrinter&) override { return false; }
};

// Qt's processEvents leaves deferred deletions undelivered, so they are sent explicitly. The
// rounds repeat because handling one event can post others, such as a layout followed by a
// repaint.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window's picture into the folder; false (and why) where it cannot be written.
bool Save(QWidget* window, const QString& folder, const char* name) {
    Settle();
    const QString path = QDir(folder).filePath(QString::fromUtf8(name) + QStringLiteral(".png"));
    // A null window, which is what a dialog that did not open may give, counts as a failed picture
    // rather than being dereferenced.
    if (window && window->grab().save(path)) return true;
    std::cerr << "heliora-screenshots: cannot write " << path.toStdString() << '\n';
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: heliora-screenshots WEATHER.csv HORIZON.hor FOLDER\n";
        return 2;
    }
    // This must come before the QApplication, whose constructor chooses the platform plugin. A
    // value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // This comes after the QApplication because on Unix its constructor sets the process locale
    // from the environment.
    UseCNumbers();
    SetScreenLogicalDpiSource([] { return 96; });
    const QString folder = QString::fromLocal8Bit(argv[3]);
    if (!QDir().mkpath(folder)) {
        std::cerr << "heliora-screenshots: cannot make the folder " << argv[3] << '\n';
        return 1;
    }
    QueuedPrompts prompts;
    // The fixed clock keeps the pictures the same whatever day the program runs on.
    CHelioraDlg main(prompts, [] { return QDate(2020, 6, 21); });
    main.show();
    main.OnShow();
    bool saved = Save(&main, folder, "main-window");

    // The queue is filled just before the command that asks for a file, so the path goes to the
    // right dialog.
    prompts.m_files = {argv[2]};
    main.OnReadHorizonFile();
    // Save stands first in the expression so that it still runs after an earlier picture has
    // failed; the other order would skip the remaining pictures.
    saved = Save(&main, folder, "horizon") && saved;

    main.OnRefraction();
    CRefractionDlg& refraction = main.RefractionDialog();
    refraction.OnCalculate();
    saved = Save(refraction.Window(), folder, "refraction-window") && saved;
    refraction.OnArc();
    saved = Save(refraction.m_dlgArc.Window(), folder, "coating-calculator") && saved;
    refraction.OnClose();

    main.OnYield();
    CYieldDlg& yield = main.YieldDialog();
    yield.OnYearYield();
    saved = Save(yield.Window(), folder, "yield-window") && saved;

    yield.OnWeather();
    CWeatherDlg& weather = yield.m_dlgWeather;
    prompts.m_files = {argv[1]};
    weather.OnReadFile();
    weather.OnYearYield();
    saved = Save(weather.Window(), folder, "weather-window") && saved;
    weather.OnLosses();
    saved = Save(weather.m_dlgLosses.Window(), folder, "losses-window") && saved;
    weather.OnClose();

    // Single-axis trackers with bifacial panels: the yield window's mount, the weather run.
    yield.Controls().Get<QComboBox>(1131)->setCurrentIndex(1);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is sent by hand
    // to make the yield window react.
    yield.Controls().Get<QComboBox>(1131)->activated(1);
    yield.OnWeather();
    weather.Controls().Get<QAbstractButton>(2016)->setChecked(true);
    weather.OnYearYield();
    saved = Save(weather.Window(), folder, "trackers-bifacial") && saved;
    for (const std::u16string& message : prompts.m_messages)
        std::cerr << "heliora-screenshots: the program said: " << std::string(message.begin(), message.end()) << '\n';
    // The exit code is 0 only when each picture was written and the program showed no message;
    // wrong arguments gave 2 above.
    return saved && prompts.m_messages.empty() ? 0 : 1;
}
