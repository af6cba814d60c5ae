#include "app/yield_dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

#include "app/field_summary.h"
#include "app/refraction_dlg.h"
#include "app/solar_access_table.h"
#include "platform/background_run.h"
#include "platform/chart_view.h"
#include "platform/data_exchange.h"
#include "platform/printing.h"
#include "platform/prompts.h"
#include "project/project_data.h"
#include "project/text.h"
#include "yield/yield_configuration.h"
#include "yield/yield_validation.h"

namespace {

constexpr int kYieldTemplate = 134;

}  // namespace

CYieldDlg::CYieldDlg(Prompts& prompts) : ExchangeToolWindow(kYieldTemplate, prompts), m_dlgWeather(prompts) {}

void CYieldDlg::OnInitDialog() {
    QDialog& window = *Window();
    const std::pair<int, void (CYieldDlg::*)()> commands[] = {
        {1035, &CYieldDlg::OnDayYield},      {1039, &CYieldDlg::OnMonthYield},
        {1040, &CYieldDlg::OnYearYield},     {1044, &CYieldDlg::OnPrintYield},
        {1077, &CYieldDlg::OnConfiguration}, {1078, &CYieldDlg::OnConfiguration},
        {1129, &CYieldDlg::OnWeather},       {1034, &CYieldDlg::OnClose},
    };
    for (const auto& [id, command] : commands)
        QObject::connect(Controls().Get<QAbstractButton>(id), &QAbstractButton::clicked, &window,
                         [this, command = command] { (this->*command)(); });
    QObject::connect(Controls().Get<QComboBox>(1124), &QComboBox::activated, &window, [this] { OnTypeChanged(); });
    // Another mount: the azimuth and elevation fields say what they stand for.
    QObject::connect(Controls().Get<QComboBox>(1131), &QComboBox::activated, &window, [this] { ShowMountLabels(); });
    // Another input makes the figures shown another field's: they go until the next run.
    Controls().WhenEdited(&window, [this] { InputsChanged(); }, {1036});
    Controls().SetEnterCommand(1035);
    Controls().KeepInView({1084, 1036, 1085, 1035, 1039, 1040, 1044, 1129, 1034});
    Controls().Get<QLabel>(1130)->setWordWrap(true);
    Controls().Get<QLabel>(1136)->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // a table

    Rect chartWindow;
    QWidget& page = *Controls().Page();
    m_wndChart.m_layout.ComputeLayout({0, 0, page.width(), page.height()}, 250, 744, 0, chartWindow);
    m_wndChart.m_pResources = m_pResources;
    m_wndChart.m_pAParam = m_pAParam;
    m_wndChart.m_pYParam = m_pYParam;
    m_wndChart.m_pView = &m_view;
    m_pChartView = new ChartView(m_wndChart, &page);
    m_pChartView->Create(chartWindow);
    m_pChartView->EnableExport(m_prompts, 2, m_exportFolder, u"Yield");
    m_pChartView->EnableDataExport([this] { return m_view.SeriesCsv(); }, u"Yield.csv");
    m_pChartView->AddMenuToggle(QStringLiteral("Bar Values"), m_wndChart.m_bBarValues);
    // The progress window belongs to the window whose run it shows.
    m_dlgProgress.m_pOwner = &window;

    UpdateData(false);
    // The labels follow the record from the start, not only after a change.
    ShowTypeLabels();
    ShowConfiguration();
    Controls().Get<QLabel>(1085)->setText(
        m_pYParam->m_strYieldUnit.empty() ? QStringLiteral("kWh") : QString::fromStdU16String(m_pYParam->m_strYieldUnit));
    UpdateData(false);
    ShowMountLabels();
    ShowNote();
    ShowAccess(m_access);  // the last year run's, as the chart keeps its bars
    // Opening the dialog computes the day at once, as soon as the window is up, so that a
    // message about its inputs stands over the window it belongs to.
    QMetaObject::invokeMethod(
        &window,
        [this] {
            OnDayYield();
            UpdateData(false);
        },
        Qt::QueuedConnection);
}

void CYieldDlg::DoDataExchange(DataExchange& dx) {
    CYParam& y = *m_pYParam;
    const bool thermal = y.m_nSystemType == 1;
    if (!dx.IsSaving()) {
        if (y.m_nSystemType == 0) {
            y.m_strDiodesOrSurface = FormatText("%d", y.m_nBypassDiodes);
            y.m_strPmppOrEfficiency = FormatText("%d", y.m_nPmpp);
        } else if (thermal) {
            y.m_strDiodesOrSurface = FormatText("%2.2f", y.m_dGrossSurface);
            y.m_strPmppOrEfficiency = FormatText("%d", y.m_nGrossEfficiency);
        }
    }
    dx.Int(1031, y.m_nPanelAzimuth);
    dx.Int(1032, y.m_nPanelElevation);
    dx.Text(1037, y.m_strWidth);
    dx.Text(1053, y.m_strDiodesOrSurface);
    dx.Text(1062, y.m_strPmppOrEfficiency);
    dx.Text(1054, y.m_strPitch);
    dx.Text(1117, y.m_strSeparation);
    dx.Int(1063, y.m_nPanelsPerRow);
    dx.Int(1064, y.m_nRows);
    dx.Check(1055, y.m_bRowShading);
    for (int m = 0; m < 12; ++m) dx.Int(1065 + m, y.m_anSunshine[m]);
    dx.Radio(1077, y.m_nConfiguration);
    dx.Text(1079, y.m_strAzimuth1);
    dx.Text(1080, y.m_strAzimuth2);
    dx.Text(1081, y.m_strPanels1);
    dx.Text(1082, y.m_strPanels2);
    dx.Text(1036, y.m_strYield);
    dx.Text(1086, y.m_strSunshineLocation);
    dx.Int(1125, y.m_nRadiation);
    dx.Index(1124, y.m_nSystemType);
    dx.Index(1119, y.m_nScaling);
    if (m_pWeatherChoices) {
        // The mount, kept beside the project with the weather choices.
        // The fields of the chosen mount only are taken, into a copy that becomes the mount's
        // only when all of them hold: a refused one stops the command and changes nothing
        // (the Part's own fields go on to the yield checks, as they always did).
        FieldMount mount = m_pWeatherChoices->m_mount;
        int kind = static_cast<int>(mount.mount), backtrack = mount.axis.backtrack ? 1 : 0;
        const bool before = dx.Succeeded();
        dx.NameFields(true);
        dx.Index(1131, kind, 0, 2);
        mount.mount = static_cast<Mount>(kind);
        const bool tracked = !dx.IsSaving() || mount.mount != Mount::kFixed;
        const bool single = !dx.IsSaving() || mount.mount == Mount::kSingleAxis;
        if (tracked) dx.Number(1132, mount.axis.maxAngleDegrees, 0, 90);
        if (single) {
            dx.Number(1137, mount.axis.tiltDegrees, 0, 45);
            dx.Check(1133, backtrack);
            mount.axis.backtrack = backtrack == 1;
            dx.Number(1134, mount.axis.crossAxisTiltDegrees, -30, 30);
        }
        if (dx.IsSaving()) {
            m_bMountRefused = before && !dx.Succeeded();
            if (before && !m_bMountRefused) m_pWeatherChoices->m_mount = mount;
        }
    }
    if (!dx.IsSaving() || !dx.Succeeded()) return;
    if (y.m_nSystemType == 0) {
        if (!y.m_strDiodesOrSurface.empty() && y.m_strDiodesOrSurface.find(u'.') != std::u16string::npos) {
            if (!dx.IsQuiet()) m_prompts.MessageBox(Window(), u"The number of bypass diodes must be an integer.", kAppName);
            y.m_nBypassDiodes = 3;
        } else {
            y.m_nBypassDiodes = ParseFieldInteger(y.m_strDiodesOrSurface);
        }
        y.m_nPmpp = ParseFieldInteger(y.m_strPmppOrEfficiency);
    } else if (thermal) {
        y.m_dGrossSurface = ParseFieldNumber(y.m_strDiodesOrSurface);
        y.m_nGrossEfficiency = ParseFieldInteger(y.m_strPmppOrEfficiency);
    }
}

void CYieldDlg::ShowConfiguration() {
    // The leading colons reach the free function, which the member of the same name hides.
    const ConfigurationLabels labels = ::ShowConfiguration(*m_pYParam);
    Controls().Get<QLabel>(1083)->setText(QString::fromStdU16String(labels.m_strGroupLetter));
    // Remembered because a tracker mount puts its own caption on label 1128; ShowMountLabels needs
    // this one when the mount is fixed again.
    m_strAzimuthLabel = labels.m_strAzimuthLabel;
    ShowMountLabels();
}

void CYieldDlg::ShowMountLabels() {
    // On trackers the panel's azimuth field stands for the axis's, and the panel's elevation
    // is the tracker's to set: its field is greyed, as are the fields the mount does not use.
    const Mount mount = Mount(Controls().Get<QComboBox>(1131)->currentIndex());
    const bool single = mount == Mount::kSingleAxis, dual = mount == Mount::kTwoAxis;
    Controls().Get<QLabel>(1128)->setText(single ? QStringLiteral("Axis Azimuth")
                                          : dual ? QStringLiteral("Azimuth at Rest")
                                                 : QString::fromStdU16String(m_strAzimuthLabel));
    Controls().Get<QLabel>(1135)->setText(QStringLiteral("Elevation"));
    for (const int id : {1032, 1135}) Controls().Get<QWidget>(id)->setEnabled(mount == Mount::kFixed);
    Controls().Get<QWidget>(1132)->setEnabled(single || dual);
    for (const int id : {1133, 1134, 1137, 1138}) Controls().Get<QWidget>(id)->setEnabled(single);
}

FieldMount CYieldDlg::PanelMount() const {
    // Without weather choices the default mount applies, and the runs still work.
    return m_pWeatherChoices ? m_pWeatherChoices->MountFor(*m_pYParam) : FieldMount{};
}

void CYieldDlg::ShowTypeLabels() {
    const int type = m_pYParam->m_nSystemType;
    // A type other than these two keeps the captions already shown.
    if (type != 0 && type != 1) return;
    const bool thermal = type == 1;
    Controls().Get<QLabel>(1120)->setText(thermal ? "Gross Surface" : "Bypass Diodes");
    Controls().Get<QLabel>(1123)->setText(thermal ? "m2" : "");
    Controls().Get<QLabel>(1121)->setText(thermal ? "Gross Efficiency" : "Pmpp @ 800 W/m2");
    Controls().Get<QLabel>(1122)->setText(thermal ? "%" : "W");
}

void CYieldDlg::ShowLoadedRecord() {
    if (!m_bOpen) return;
    ShowConfiguration();
    ShowTypeLabels();
    UpdateData(false);
    ShowMountLabels();
    ShowNote();
    ForgetRun();  // another project's figures
}

void CYieldDlg::ForgetRun() {
    m_view = CYieldView();
    ShowAccess(std::nullopt);
    if (m_pChartView) m_pChartView->update();
}

void CYieldDlg::InputsChanged() {
    if (!m_bOpen) return;
    ForgetRun();
    m_pYParam->m_strYield.clear();
    Controls().Get<QLineEdit>(1036)->clear();
    m_dlgWeather.ForgetRun();
}

void CYieldDlg::ShowNote() {
    // The model behind this window's figures, so that they are not taken for the weather
    // run's; and a field that would yield next to nothing, said instead of left silent.
    std::u16string note = u"Clear sky \u00d7 sunshine hours of " + m_pYParam->m_strSunshineLocation;
    if (FacesAwayFromEquator(*m_pYParam, m_pAParam->m_latitude.m_nHemisphere == 1))
        note += u"\nThe panels face away from the equator.";
    const FieldMount mount = PanelMount();
    if (mount.mount == Mount::kSingleAxis && mount.axis.tiltDegrees > 0)
        note += FormatText("\nThe tracker's axis tilts %g\u00b0.", mount.axis.tiltDegrees);
    Controls().Get<QLabel>(1130)->setText(QString::fromStdU16String(note));
}

bool CYieldDlg::Validate() {
    if (m_pMainDlg) SendMessage(*m_pMainDlg, UWM_TAKE_INPUTS);
    if (m_pRefractionDlg && m_pRefractionDlg->m_bOpen) SendMessage(*m_pRefractionDlg, UWM_TAKE_INPUTS);
    UpdateData(true);  // whatever it took, the checks decide
    const YieldValidation validation = ValidateYieldInputs(*m_pAParam, *m_pRParam, *m_pYParam);
    // The site's checks end the validation without a beep.
    ReportChecks(validation.m_aMessages, !validation.m_bDateFailed);
    if (validation.m_bDateFailed) return false;
    ShowConfiguration();
    UpdateData(false);
    ShowNote();
    return validation.Ok() && !m_bMountRefused;
}

// Computes on the calling thread, without a progress window. The access table is cleared
// afterwards, as it belongs to year runs only.
void CYieldDlg::OnDayYield() {
    if (!m_bOpen || !Validate()) return;
    ShowRun(CYieldCalc({*m_pAParam, *m_pRParam, *m_pYParam, m_pProject->m_aCurveSamples[CURVE_HORIZON]},
                       YieldPath::kFast, PanelMount())
                .RunDayYield());
    ShowAccess(std::nullopt);
}

void CYieldDlg::OnMonthYield() { RunLong(YIELD_MONTH); }

void CYieldDlg::OnYearYield() { RunLong(YIELD_YEAR); }

void CYieldDlg::RunLong(int kind) {
    if (!m_bOpen || !Validate()) return;
    const YieldInputs inputs{*m_pAParam, *m_pRParam, *m_pYParam, m_pProject->m_aCurveSamples[CURVE_HORIZON]};
    const FieldMount mount = PanelMount();
    // Set by the worker only after a completed year. After a month it is still empty, so
    // ShowAccess below removes an earlier year's table.
    std::optional<SolarAccessResult> access;
    const std::optional<YieldResult> result = RunInBackground(
        [&inputs, &mount, &access, kind](IYieldProgress* progress) {
            CYieldCalc calc(inputs, YieldPath::kFast, mount);
            std::optional<YieldResult> run = kind == YIELD_MONTH ? calc.RunMonthYield(progress) : calc.RunYearYield(progress);
            if (run && kind == YIELD_YEAR) access = ClearSkySolarAccess(inputs, mount);
            return run;
        },
        m_dlgProgress);
    // A stopped run leaves every previous result as it was.
    if (!result || !m_bOpen) return;
    ShowRun(*result);
    ShowAccess(access);
}

// Label and printed page take their lines from the same m_aPageTable, so they cannot differ. Needs
// an open window for the label.
void CYieldDlg::ShowAccess(std::optional<SolarAccessResult> access) {
    m_access = std::move(access);
    m_wndChart.m_aPageTable = m_access ? SolarAccessTableLines(*m_access) : std::vector<std::u16string>{};
    Controls().Get<QLabel>(1136)->setText(QString::fromStdU16String(TableText(m_wndChart.m_aPageTable)));
}

void CYieldDlg::ShowRun(const YieldResult& result) {
    // Comes first: the unit label and the yield field below show the record as it stands after
    // this call. The plot height must already have been computed by the layout.
    m_view.ShowRun(result, *m_pYParam, *m_pSunCurves, m_wndChart.m_layout.m_nPlotHeight);
    Controls().Get<QLabel>(1084)->setText(QStringLiteral("Yield"));
    Controls().Get<QLabel>(1085)->setText(QString::fromStdU16String(m_pYParam->m_strYieldUnit));
    m_pChartView->update();
    if (m_onSunChartChanged) m_onSunChartChanged();
    UpdateData(false);
}

void CYieldDlg::OnConfiguration() {
    // Takes the radio buttons into the record first, since ShowConfiguration works from the
    // record; UpdateData(false) then shows the texts it has set.
    UpdateData(true);
    ShowConfiguration();
    UpdateData(false);
    ShowNote();
}

void CYieldDlg::OnTypeChanged() {
    // The other controls are not taken first: the type's presets replace them.
    m_pYParam->m_nSystemType = Controls().Get<QComboBox>(1124)->currentIndex();
    m_pYParam->SetTypeDefaults();
    ShowTypeLabels();
    // The layer stack gets its presets before the refraction window is told, and that window hears
    // of the new type before it is asked to recalculate.
    m_pRParam->ApplyPanelType(m_pYParam->m_nSystemType);
    if (m_pRefractionDlg && m_pRefractionDlg->m_bOpen) {
        SendMessage(*m_pRefractionDlg, UWM_PANEL_TYPE_CHANGED);
        SendMessage(*m_pRefractionDlg, UWM_RECALCULATE);
    }
    UpdateData(false);
}

void CYieldDlg::OnPrintYield() {
    // The page names the field its figures rate, under its mount.
    const bool ran = m_view.m_aSeries[m_view.m_nCurrentSeries].m_bFilled;
    m_wndChart.m_strPageLine = u"    Field:   " + FieldSummary(*m_pProject, PanelMount().mount,
                                                              ran ? std::optional<double>(m_pYParam->m_dYield) : std::nullopt);
    m_wndChart.m_bScreen = false;
    m_pPrinting->PrintChart(m_wndChart, 2, u"Yield");
    m_wndChart.m_bScreen = true;
}

// Hands over the pointers anew at each opening. They must all be set before Create, because the
// weather window's OnInitDialog uses the project, the choices and the resources without testing
// them for null.
void CYieldDlg::OnWeather() {
    if (m_dlgWeather.m_bOpen) return;
    m_dlgWeather.m_pProject = m_pProject;
    m_dlgWeather.m_pChoices = m_pWeatherChoices;
    // Lets the weather run validate through this window; the weather window is a member here, so
    // the captured pointer stays valid as long as the callback does.
    m_dlgWeather.m_takeYieldInputs = [this] { return Validate(); };
    m_dlgWeather.m_pMainWindow = m_pMainWindow;
    m_dlgWeather.m_pResources = m_pResources;
    m_dlgWeather.m_pPrinting = m_pPrinting;
    m_dlgWeather.m_exportFolder = m_exportFolder;
    m_dlgWeather.m_fileFolder = m_exportFolder;
    m_dlgWeather.Create(Window());
}

void CYieldDlg::OnClose() {
    // The weather window goes with the yield window it belongs to.
    if (m_dlgWeather.m_bOpen) m_dlgWeather.OnClose();
    if (m_pMainWindow) m_pMainWindow->activateWindow();
    // OnInitDialog makes a new view at the next opening; the old pointer must not be used in
    // between.
    m_pChartView = nullptr;
    DestroyWindow();
}

void CYieldDlg::OnDpiChanged() {
    // The chart's layout follows the new resolution and its window moves with it.
    Rect chartWindow;
    const QWidget& page = *Controls().Page();
    // The same arguments as in OnInitDialog, applied to the page's present size, so the chart
    // keeps its place in the window.
    m_wndChart.m_layout.ComputeLayout({0, 0, page.width(), page.height()}, 250, 744, 0, chartWindow);
    m_pChartView->Relayout(chartWindow);
    Window()->update();
}
