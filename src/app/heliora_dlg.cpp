#include "app/heliora_dlg.h"

#include <QAbstractButton>
#include <array>
#include <filesystem>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include "app/about_dlg.h"
#include "app/project_inputs.h"
#include "platform/chart_view.h"
#include "project/civil_time.h"
#include "project/file_reading.h"
#include "project/safe_file.h"
#include "project/site_checks.h"
#include "project/text.h"

namespace {

constexpr int kMainTemplate = 102;
constexpr char16_t kSunChartName[] = u"Sun Paths";
constexpr int kAboutMenuText = 101;
constexpr char16_t kProjectFilter[] = u"Heliora Project Files (*.heliora)|*.heliora||";
// Every profile format it reads first, the program's own horizon files among the others; a
// file is recognised by its content, whatever the filter or the name's ending.
constexpr char16_t kHorizonFilter[] =
    u"All Horizon Profiles (*.hor *.json *.txt *.csv)|*.hor;*.json;*.txt;*.csv|Horizon Files (*.hor)|*.hor|"
    u"PVGIS Horizon Profile, JSON (*.json)|*.json|PVGIS Horizon Profile, Text (*.txt)|*.txt|"
    u"Horizon CSV (*.csv)|*.csv||";

// The file a save writes for the chosen path: Roof.old becomes Roof.heliora; a name
// without a dot is used as chosen.
std::string ProjectTarget(const std::string& chosen) {
    const std::string name = FileNameOf(chosen);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? chosen : chosen.substr(0, chosen.size() - name.size() + dot) + ".heliora";
}

}  // namespace

CHelioraDlg::CHelioraDlg(Prompts& prompts, std::function<QDate()> clock)
    : m_prompts(prompts),
      m_clock(std::move(clock)),
      m_messageSink(prompts, this),
      m_hIcon(ApplicationIcon()),
      m_workspace(m_messageSink),
      m_dlgYield(prompts),
      m_dlgRefraction(prompts) {
    m_controls = BuildDialog(LoadDialogTemplate(kMainTemplate), *this);
    setWindowIcon(m_hIcon);
    m_printing.m_pPrompts = &m_prompts;
    // A chart printed to a file: in the project's folder, named after the project and the chart.
    m_printing.m_pdfProposal = [this](const std::u16string& chartName) {
        const std::u16string& project = m_workspace.m_project.m_AParam.m_strProjectName;
        const std::u16string name = project.empty() ? chartName : project + u" - " + chartName;
        return StartFolder(m_strProjectPath) + "/" + ToUtf8(name) + ".pdf";
    };

    // Where the platform has no system menu, the About entry sits in the context menu.
    const QString aboutText = LoadResourceString(kAboutMenuText);
    if (!aboutText.isEmpty()) {
        auto* about = new QAction(aboutText, this);
        connect(about, &QAction::triggered, this, &CHelioraDlg::OnAbout);
        addAction(about);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    QWidget& page = *m_controls.Page();
    m_workspace.CreateChart({0, 0, page.width(), page.height()});
    m_pChartView = new ChartView(m_workspace.m_chart, &page);
    m_pChartView->Create(m_workspace.m_rcChartWindow);
    // File dialogs start in the project's folder.
    const auto projectFolder = [this] { return StartFolder(m_strProjectPath); };
    m_pChartView->EnableExport(m_prompts, 2, projectFolder, kSunChartName);
    m_pChartView->EnableDataExport([this] { return m_workspace.SunPathsCsv(); }, u"Sun Paths.csv");
    // The sun chart's view: the polar diagram or the cartesian chart.
    m_pChartView->AddMenuToggle(QStringLiteral("Polar Diagram"), m_workspace.m_chart.m_bPolar);
    // A single-axis tracker's rotation over the date's path, on the cartesian chart.
    m_pChartView->AddMenuEntry(
        QStringLiteral("Tracker Rotation"), [this] { return m_workspace.m_chart.m_trackerRotation.m_bVisible; },
        [this] {
            m_workspace.m_chart.m_trackerRotation.m_bVisible = !m_workspace.m_chart.m_trackerRotation.m_bVisible;
            ShowFieldCurves();
        },
        [this] { return m_weatherChoices.m_mount.mount == Mount::kSingleAxis && !m_workspace.m_chart.m_bPolar; });
    // The rows' lines of equal loss of the direct light.
    m_pChartView->AddMenuEntry(
        QStringLiteral("Shading Lines"), [this] { return m_workspace.m_chart.m_shadingLines.m_bVisible; },
        [this] {
            m_workspace.m_chart.m_shadingLines.m_bVisible = !m_workspace.m_chart.m_shadingLines.m_bVisible;
            ShowFieldCurves();
        });
    m_strCaption = windowTitle();

    SetToday();
    if (m_clock().month() >= 4 && m_clock().month() <= 9) m_workspace.m_project.m_AParam.m_timeZone.m_bDST = 1;

    CProjectData& project = m_workspace.m_project;
    m_dlgRefraction.m_pAParam = &project.m_AParam;
    m_dlgRefraction.m_pRParam = &project.m_RParam;
    m_dlgRefraction.m_pYParam = &project.m_YParam;
    m_dlgRefraction.m_pPrinting = &m_printing;
    m_dlgRefraction.m_exportFolder = projectFolder;

    m_dlgYield.m_pProject = &project;
    m_dlgYield.m_pAParam = &project.m_AParam;
    m_dlgYield.m_pRParam = &project.m_RParam;
    m_dlgYield.m_pYParam = &project.m_YParam;
    m_dlgYield.m_pRefractionDlg = &m_dlgRefraction;
    m_dlgYield.m_pSunCurves = &m_workspace.m_chart.m_aCurves;
    m_dlgYield.m_pMainDlg = this;
    m_dlgYield.m_pMainWindow = this;
    m_dlgYield.m_pPrinting = &m_printing;
    m_dlgYield.m_exportFolder = projectFolder;
    m_dlgYield.m_pWeatherChoices = &m_weatherChoices;
    m_dlgYield.m_dlgWeather.m_pChoices = &m_weatherChoices;
    // After a run the "Convertible Power" box and the sun chart follow the power curve.
    m_dlgYield.m_onSunChartChanged = [this] {
        DataExchange dx(m_controls, m_prompts, this, false);
        dx.Check(1028, m_workspace.m_chart.m_aCurves[CURVE_POWER].m_bVisible);
        ShowFieldCurves();
    };
    ConnectCommands();
    UpdateData(false);
    OnShow();
    m_savedInputs = InputsAsShown();
}

CHelioraDlg::~CHelioraDlg() = default;

void CHelioraDlg::ConnectCommands() {
    const std::pair<int, void (CHelioraDlg::*)()> buttons[] = {
        {1009, &CHelioraDlg::OnShow},          {1056, &CHelioraDlg::OnOpenProject},
        {1057, &CHelioraDlg::OnSaveProject},   {1010, &CHelioraDlg::OnPrintChart},
        {1015, &CHelioraDlg::OnToday},         {1017, &CHelioraDlg::OnEglisau},
        {1019, &CHelioraDlg::OnZeroZero},      {1021, &CHelioraDlg::OnReadHorizonFile},
        {1020, &CHelioraDlg::OnClearHorizon},  {1061, &CHelioraDlg::OnAbout},
        {1045, &CHelioraDlg::OnRefraction},   {1029, &CHelioraDlg::OnYield},
        {1, &CHelioraDlg::accept},
        // The DST and curve check boxes recompute at once.
        {1014, &CHelioraDlg::OnShow},          {1016, &CHelioraDlg::OnShow},
        {1024, &CHelioraDlg::OnShow},          {1025, &CHelioraDlg::OnShow},
        {1026, &CHelioraDlg::OnShow},          {1027, &CHelioraDlg::OnShow},
        {1028, &CHelioraDlg::OnShow},
    };
    for (const auto& [id, command] : buttons)
        connect(m_controls.Get<QAbstractButton>(id), &QAbstractButton::clicked, this, command);
    // Enter in a field shows; OK and the close box close.
    m_controls.SetEnterCommand(1009);
    m_controls.KeepInView({1009, 1029, 1045, 1010, 1061, 1});
    // The site, its date and its horizon are the yield's inputs too: a change of them makes
    // the yield windows' figures another site's.
    const auto siteChanged = [this] { m_dlgYield.InputsChanged(); };
    m_controls.WhenTheseEdited(this, siteChanged, {1002, 1003, 1012, 1000, 1001, 1013, 1018, 1007, 1008, 1004, 1005, 1006, 1087});
    for (const int id : {1015, 1017, 1019, 1021, 1020})
        connect(m_controls.Get<QAbstractButton>(id), &QAbstractButton::clicked, this, siteChanged);
    // A new cursor curve: the same as the show command.
    connect(m_controls.Get<QComboBox>(1011), &QComboBox::activated, this, &CHelioraDlg::OnShow);
}

void CHelioraDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The native window exists from the first show on: follow its screen's resolution.
    if (m_bWatchingScreen || !windowHandle()) return;
    m_bWatchingScreen = true;
    FitToScreen(*this);
    LeaveRoomBeside(*this);  // for the tool windows, which open beside it
    connect(windowHandle(), &QWindow::screenChanged, this, &CHelioraDlg::OnDpiChanged);
    if (QScreen* screen = windowHandle()->screen())
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &CHelioraDlg::OnDpiChanged);
}

void CHelioraDlg::DoDataExchange(DataExchange& dx) {
    CAParam& site = m_workspace.m_project.m_AParam;
    CCurveWnd& chart = m_workspace.m_chart;
    dx.Text(1088, site.m_strSiteName, 100);
    dx.Int(1000, site.m_longitude.m_nDegrees, 0, 180);
    dx.Int(1001, site.m_longitude.m_nMinutes, 0, 59);
    dx.Index(1013, site.m_longitude.m_nHemisphere);
    dx.Int(1002, site.m_latitude.m_nDegrees, 0, 90);
    dx.Int(1003, site.m_latitude.m_nMinutes, 0, 59);
    dx.Index(1012, site.m_latitude.m_nHemisphere);
    dx.Index(1007, site.m_timeZone.m_nSign, 0, 1);
    dx.Number(1008, site.m_timeZone.m_dHours, 0, 12);
    dx.Check(1016, site.m_timeZone.m_bDST);
    dx.Int(1004, site.m_date.m_nYear);
    dx.Index(1005, site.m_date.m_nMonth);
    dx.Int(1006, site.m_date.m_nDay);
    dx.Index(1011, chart.m_nCursorCurve);
    dx.Number(1018, site.m_dElevation);
    dx.Check(1025, chart.m_aCurves[CURVE_DEC21].m_bVisible);
    dx.Check(1026, chart.m_aCurves[CURVE_MAR21].m_bVisible);
    dx.Check(1027, chart.m_aCurves[CURVE_JUN21].m_bVisible);
    dx.Check(1024, chart.m_aCurves[CURVE_DATE].m_bVisible);
    dx.Check(1014, chart.m_aCurves[CURVE_HORIZON].m_bVisible);
    dx.Check(1028, chart.m_aCurves[CURVE_POWER].m_bVisible);
    dx.Text(1093, site.m_strSunrise);
    dx.Text(1094, site.m_strSunset);
    dx.Text(1022, site.m_strHorizonFile);
    dx.Check(1087, site.m_bApplyHorizonShading);
    dx.Text(1037, site.m_strProjectName, 40);
}

void CHelioraDlg::SplitDecimalAngles() {
    struct Fields {
        int degrees, minutes, hemisphere, maxDegrees;
    };
    for (const Fields& f : {Fields{1002, 1003, 1012, 90}, Fields{1000, 1001, 1013, 180}}) {
        auto* degrees = m_controls.Get<QLineEdit>(f.degrees);
        const std::string text = degrees->text().toStdString();
        double value = 0;
        if (text.find('.') == std::string::npos || !ParseNumber(text, value)) continue;
        if (const std::optional<DegreesAndMinutes> split = SplitDecimalDegrees(value, f.maxDegrees)) {
            degrees->setText(QString::number(split->degrees));
            m_controls.Get<QLineEdit>(f.minutes)->setText(QString::number(split->minutes));
            m_controls.Get<QComboBox>(f.hemisphere)->setCurrentIndex(split->hemisphere);
        }
    }
}

bool CHelioraDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) SplitDecimalAngles();
    DataExchange dx(m_controls, m_prompts, this, saveAndValidate);
    dx.NameFields();
    DoDataExchange(dx);
    return dx.Succeeded();
}

intptr_t CHelioraDlg::OnWindowMessage(unsigned message, uintptr_t, intptr_t) {
    if (message == UWM_TAKE_INPUTS) {
        UpdateData(true);
        OnShow();
    }
    return 0;
}

bool CHelioraDlg::CheckSite() {
    const std::u16string message = CheckSiteInputs(m_workspace.m_project.m_AParam);
    if (message.empty()) return true;
    m_prompts.MessageBox(this, message, kAppName);
    return false;
}

void CHelioraDlg::OnShow() {
    // Whatever it took, the checks look at the model as it now stands; a refused field
    // computes and shows nothing new, so that every typed value stays where it was typed.
    const bool taken = UpdateData(true);
    if (!CheckSite() || !taken) return;
    m_workspace.ComputeSunPaths();
    ShowFieldCurves();
    UpdateData(false);
}

void CHelioraDlg::ShowFieldCurves() {
    m_workspace.SetFieldMount(m_weatherChoices.MountFor(m_workspace.m_project.m_YParam));
    m_pChartView->update();
}

void CHelioraDlg::OnOpenProject() {
    // Edits are not lost without a question; Cancel leaves everything as it was.
    if (!MayLeaveProject()) return;
    if (const std::optional<std::string> path =
            m_prompts.OpenFileName(this, kProjectFilter, StartFolder(m_strProjectPath))) {
        OpenProject(*path);
        return;
    }
    ShowAll();
}

void CHelioraDlg::ShowAll() {
    UpdateData(false);
    m_dlgYield.ShowLoadedRecord();
    // An open refraction dialog shows the project's layer stack, labelled for its type.
    if (m_dlgRefraction.m_bOpen) SendMessage(m_dlgRefraction, UWM_PANEL_TYPE_CHANGED);
    OnShow();
}

void CHelioraDlg::OpenProject(const std::string& path) {
    m_workspace.m_project.m_AParam.m_strFileName = FromUtf8(FileNameOf(path));
    const FileResult result = m_workspace.OpenProject(path);
    // A file that opened but could not be read ends the command here.
    if (!result.m_bOk && !result.m_bOpenFailed) return;
    std::u16string weatherProblem;
    if (result.m_bOk) {
        // The weather choices beside the project, or the defaults where it has none.
        const std::string weatherPath = WeatherChoicesPath(path);
        WeatherChoicesReading weather = ReadWeatherChoicesFile(weatherPath);
        m_weatherChoices = weather.m_choices;
        weatherProblem = std::move(weather.m_strProblem);
        m_strUnreadWeatherPath = weatherProblem.empty() ? std::string() : weatherPath;
        m_dlgYield.m_dlgWeather.ChoicesReplaced();
    }
    ShowAll();
    if (result.m_bOk) MarkSaved(path);
    if (!weatherProblem.empty()) m_prompts.MessageBox(this, weatherProblem, kAppName);
}

void CHelioraDlg::OnSaveProject() { SaveProject(); }

bool CHelioraDlg::SaveProject() {
    if (!UpdateData(true) || !TakeToolInputs()) return false;
    CAParam& site = m_workspace.m_project.m_AParam;
    if (site.m_strProjectName.empty()) {
        m_prompts.Beep();
        m_prompts.MessageBox(this, u"Please enter a project name !", u"Error");
        return false;
    }
    // The overwrite question names the file that is written, not the name typed.
    const std::optional<std::string> target =
        ChooseSaveTarget(m_prompts, this, kProjectFilter, site.m_strProjectName + u".heliora",
                         StartFolder(m_strProjectPath), false, ProjectTarget);
    if (!target) return false;

    const std::string name = FileNameOf(*target);
    site.m_strProjectName = FromUtf8(name.substr(0, name.find_last_of('.')));
    site.m_strFileName = site.m_strProjectName + u".heliora";
    // The weather choices go beside the project, where there are any to keep: written first
    // to a temporary file, so that a failure there leaves the project file as it was too.
    const std::string weatherPath = WeatherChoicesPath(*target);
    std::error_code statusError;
    const bool weatherFound = std::filesystem::symlink_status(weatherPath, statusError).type() !=
                                  std::filesystem::file_type::not_found &&
                              !statusError;
    bool writeWeather = m_weatherChoices != WeatherChoices() || weatherFound;
    // A choices file that could not be read when the project was opened is replaced only on a Yes.
    if (writeWeather && weatherFound && weatherPath == m_strUnreadWeatherPath)
        writeWeather = m_prompts.AskYesNo(this, u"The weather settings in " + FromUtf8(weatherPath) +
                                                    u" could not all be read when the project was opened.\n"
                                                    u"Replace them with the settings the program holds now?");
    std::optional<PendingFile> weather;
    if (writeWeather) {
        weather.emplace(weatherPath, WeatherChoicesJson(m_weatherChoices), LinkHandling::kReplace);
        if (!weather->Written().m_bOk) {
            m_prompts.MessageBox(this,
                                 u"The weather settings cannot be written to " + FromUtf8(weatherPath) + u":\n" +
                                     weather->Written().m_strMessage + u"\nThe project was not saved.",
                                 kAppName);
            return false;
        }
    }
    const FileResult result = m_workspace.m_project.WriteFile(*target);
    if (!result.m_bOk) {
        m_prompts.MessageBox(this, result.m_strMessage, kAppName);
        return false;
    }
    if (weather) {
        const FileResult placed = weather->Commit();
        if (!placed.m_bOk) {
            // The project is on disk; its weather choices are not: leaving asks to save again.
            MarkSaved(*target);
            m_savedInputs.clear();
            m_prompts.MessageBox(this,
                                 u"The project itself was saved, but its weather settings could not be written to " +
                                     FromUtf8(weatherPath) + u":\n" + placed.m_strMessage,
                                 kAppName);
            return false;
        }
        m_strUnreadWeatherPath.clear();
    }
    // The name box shows the name the file was saved under.
    DataExchange dx(m_controls, m_prompts, this, false);
    dx.Text(1037, site.m_strProjectName, 40);
    MarkSaved(*target);
    return true;
}

void CHelioraDlg::OnPrintChart() {
    UpdateData(true);
    CCurveWnd& chart = m_workspace.m_chart;
    chart.m_bScreen = false;
    m_printing.PrintChart(chart, 2, kSunChartName);
    chart.m_bScreen = true;
}

void CHelioraDlg::SetToday() {
    const QDate today = m_clock();
    SetCalendarDate(m_workspace.m_project.m_AParam.m_date,
                    std::chrono::year{today.year()} / std::chrono::month{static_cast<unsigned>(today.month())} /
                        std::chrono::day{static_cast<unsigned>(today.day())});
}

void CHelioraDlg::OnToday() {
    UpdateData(true);
    SetToday();
    UpdateData(false);
    OnShow();
}

void CHelioraDlg::OnEglisau() {
    UpdateData(true);
    m_workspace.m_project.m_AParam.SetDefaultSite();
    UpdateData(false);
    OnShow();
}

void CHelioraDlg::OnZeroZero() {
    UpdateData(true);
    CAParam& site = m_workspace.m_project.m_AParam;
    site.m_strSiteName = u"Aequator, Greenwich";
    for (CAngle* angle : {&site.m_longitude, &site.m_latitude}) {
        angle->m_nHemisphere = 0;
        angle->m_nDegrees = 0;
        angle->m_nMinutes = 0;
        angle->m_nSeconds = 0;
    }
    site.m_dElevation = 0.0;
    site.m_timeZone.m_nSign = 0;
    site.m_timeZone.m_dHours = 0.0;
    site.m_timeZone.m_bDST = 0;
    site.m_strSunrise.clear();
    site.m_strSunset.clear();
    UpdateData(false);
    OnShow();
}

void CHelioraDlg::OnReadHorizonFile() {
    if (const std::optional<std::string> path =
            m_prompts.OpenFileName(this, kHorizonFilter, StartFolder(m_strProjectPath))) {
        CAParam& site = m_workspace.m_project.m_AParam;
        const std::u16string previousPath = site.m_strHorizonPath;
        const std::u16string previousFile = site.m_strHorizonFile;
        site.m_strHorizonPath = FromUtf8(*path);
        site.m_strHorizonFile = FromUtf8(FileNameOf(*path));
        if (!m_workspace.m_horizon.ReadFile(site.m_strHorizonPath)) {
            if (m_workspace.m_chart.m_aCurves[CURVE_HORIZON].m_bHasData) {
                // The file could not be opened: the loaded horizon stays, with its name.
                site.m_strHorizonPath = previousPath;
                site.m_strHorizonFile = previousFile;
            } else {
                // No horizon is left: none is named either.
                m_workspace.m_horizon.Clear();
            }
            // The model is not shown as a whole (typed fields would be lost), but the
            // horizon's controls and the chart follow it.
            ShowHorizon();
            return;
        }
    }
    UpdateData(false);
    OnShow();
}

void CHelioraDlg::ShowHorizon() {
    DataExchange dx(m_controls, m_prompts, this, false);
    dx.Text(1022, m_workspace.m_project.m_AParam.m_strHorizonFile);
    dx.Check(1014, m_workspace.m_chart.m_aCurves[CURVE_HORIZON].m_bVisible);
    m_pChartView->update();
}

void CHelioraDlg::OnClearHorizon() {
    UpdateData(true);
    m_workspace.m_horizon.Clear();
    UpdateData(false);
    OnShow();
}

void CHelioraDlg::OnYield() {
    if (m_dlgYield.m_bOpen) return;
    m_dlgYield.m_pResources = &m_workspace.m_resources;
    m_dlgYield.Create(this);
}

void CHelioraDlg::OnRefraction() {
    if (m_dlgRefraction.m_bOpen) return;
    m_dlgRefraction.m_pResources = &m_workspace.m_resources;
    m_dlgRefraction.Create(this);
    m_dlgRefraction.m_pMainDlg = this;
}

void CHelioraDlg::OnAbout() {
    CAboutDlg about(m_workspace.m_resources, this);
    about.exec();
}

void CHelioraDlg::OnDpiChanged() {
    // The chart is laid out anew for the new resolution and its window follows.
    Rect window;
    const QWidget& page = *m_controls.Page();
    m_workspace.m_chart.m_layout.ComputeLayout({0, 0, page.width(), page.height()}, 256, 720, 0, window);
    m_pChartView->Relayout(window);
    m_pChartView->repaint();
}

std::u16string CHelioraDlg::InputsAsShown() {
    CProjectData& project = m_workspace.m_project;
    CurveRecords& curves = m_workspace.m_chart.m_aCurves;
    const CAParam site = project.m_AParam;
    const CRParam refraction = project.m_RParam;
    const CYParam yield = project.m_YParam;
    std::array<int, CURVE_COUNT> visible;
    for (int i = 0; i < CURVE_COUNT; ++i) visible[i] = curves[i].m_bVisible;
    const int cursorCurve = m_workspace.m_chart.m_nCursorCurve;

    DataExchange dx(m_controls, m_prompts, this, true);
    dx.Quietly();
    DoDataExchange(dx);
    const WeatherChoices weather = m_weatherChoices;
    m_dlgYield.TakeInputsQuietly();
    m_dlgYield.m_dlgWeather.TakeInputsQuietly();
    m_dlgRefraction.TakeInputsQuietly();
    std::u16string inputs = ProjectInputs(project.m_AParam, project.m_RParam, project.m_YParam) +
                            FromUtf8(WeatherChoicesJson(m_weatherChoices));
    m_weatherChoices = weather;

    project.m_AParam = site;
    project.m_RParam = refraction;
    project.m_YParam = yield;
    for (int i = 0; i < CURVE_COUNT; ++i) curves[i].m_bVisible = visible[i];
    m_workspace.m_chart.m_nCursorCurve = cursorCurve;
    return inputs;
}

void CHelioraDlg::MarkSaved(const std::string& path) {
    m_savedInputs = InputsAsShown();
    m_strProjectPath = path;
    setWindowTitle(m_strCaption + QStringLiteral(" — ") + QString::fromStdString(FileNameOf(path)));
}

bool CHelioraDlg::TakeToolInputs() {
    CWeatherDlg& weather = m_dlgYield.m_dlgWeather;
    const bool yieldTaken = (!m_dlgYield.m_bOpen || m_dlgYield.UpdateData(true)) &&
                            (!weather.m_bOpen || weather.UpdateData(true));
    return yieldTaken && (!m_dlgRefraction.m_bOpen || m_dlgRefraction.UpdateData(true));
}

bool CHelioraDlg::MayLeaveProject() {
    if (InputsAsShown() == m_savedInputs) return true;
    const std::u16string& projectName = m_workspace.m_project.m_AParam.m_strProjectName;
    const std::u16string name = !m_strProjectPath.empty() ? FromUtf8(FileNameOf(m_strProjectPath))
                                : !projectName.empty()    ? projectName + u".heliora"
                                                          : u"Untitled";
    switch (m_prompts.AskSaveChanges(this, name)) {
        case Prompts::SaveChoice::kSave: return SaveProject();
        case Prompts::SaveChoice::kDiscard: return true;
        case Prompts::SaveChoice::kCancel: break;
    }
    return false;
}

void CHelioraDlg::accept() {
    if (UpdateData(true) && MayLeaveProject()) Close(QDialog::Accepted);
}

void CHelioraDlg::reject() {
    if (MayLeaveProject()) Close(QDialog::Rejected);
}

void CHelioraDlg::Close(int result) {
    // The tool windows go with the main window.
    if (m_dlgYield.m_bOpen) m_dlgYield.OnClose();
    if (m_dlgRefraction.m_bOpen) m_dlgRefraction.OnClose();
    done(result);
}
