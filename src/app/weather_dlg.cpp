/*
 * Computes a year's yield from a weather file and shows it as monthly bars, totals, a solar access
 * table and a loss diagram. The fields are taken into the choices, and a background run combines
 * these with the file and the project. Its figures are kept with a copy of the yield record they
 * were computed from, and the labels, the printed page and the loss window all draw on them.
 * Editing a field, reading another file or replacing the choices drops the figures, so that they
 * do not stand beside inputs they do not belong to. The project and choices pointers must be set
 * before the window is created.
 */
#include "app/weather_dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "app/field_summary.h"
#include "app/solar_access_table.h"
#include "platform/background_run.h"
#include "platform/chart_view.h"
#include "platform/data_exchange.h"
#include "platform/printing.h"
#include "platform/prompts.h"
#include "project/file_reading.h"
#include "project/project_data.h"
#include "project/text.h"
#include "weather/weather_run.h"
#include "yield/panel_field.h"
#include "yield/yield_progress.h"

namespace {

constexpr int kWeatherTemplate = 144;
// Pairs of a caption and its patterns, separated by "|" and ended by "||"; patterns within a pair
// are separated by ";".
constexpr char16_t kWeatherFilter[] =
    u"Weather Files (*.json *.csv *.epw *.tm2)|*.json;*.csv;*.epw;*.tm2|PVGIS Typical Year or Series, JSON (*.json)|*.json|"
    u"PVGIS, TMY3, NSRDB PSM, SolarAnywhere, CAMS (*.csv)|*.csv|EnergyPlus Weather (*.epw)|*.epw|TMY2 (*.tm2)|*.tm2|"
    u"All Files (*)|*||";
constexpr char16_t kChartName[] = u"Weather Yield";

// The file at the path read as weather; nothing and the reason otherwise.
std::optional<WeatherFile> LoadWeather(const std::u16string& path, std::u16string& error) {
    const std::optional<std::string> content = ReadRegularFile(ToUtf8(path), kMaxWeatherFileBytes, error);
    if (!content) return std::nullopt;
    return ReadWeatherFile(*content, error);
}

}  // namespace

CWeatherDlg::CWeatherDlg(Prompts& prompts) : ExchangeToolWindow(kWeatherTemplate, prompts), m_dlgLosses(prompts) {}

void CWeatherDlg::OnInitDialog() {
    QDialog& window = *Window();
    const std::pair<int, void (CWeatherDlg::*)()> commands[] = {
        {2002, &CWeatherDlg::OnReadFile}, {2008, &CWeatherDlg::OnYearYield}, {2009, &CWeatherDlg::OnPrint},
        {2010, &CWeatherDlg::OnClose}, {2032, &CWeatherDlg::OnLosses}};
    // The lambda copies the member pointer through an init-capture: C++17 does not let a lambda
    // capture a structured binding directly, and the table is gone by the time a button is
    // clicked.
    for (const auto& [id, command] : commands)
        QObject::connect(Controls().Get<QAbstractButton>(id), &QAbstractButton::clicked, &window,
                         [this, command = command] { (this->*command)(); });

    QWidget& page = *Controls().Page();
    Rect chartWindow;
    m_wndChart.m_layout.ComputeLayout({0, 0, page.width(), page.height()}, 250, 744, 0, chartWindow);
    // The chart works on its own copy of the yield record, so a later change in the project does
    // not relabel the bars of a finished run. OnYearYield renews the copy.
    m_chartRecord = m_pProject->m_YParam;
    m_wndChart.m_pResources = m_pResources;
    m_wndChart.m_pAParam = &m_pProject->m_AParam;
    m_wndChart.m_pYParam = &m_chartRecord;
    m_wndChart.m_pView = &m_view;
    m_pChartView = new ChartView(m_wndChart, &page);
    m_pChartView->Create(chartWindow);
    m_pChartView->EnableExport(m_prompts, 2, m_exportFolder, kChartName);
    // The series is read when the user exports, not now, so the CSV follows the latest run.
    m_pChartView->EnableDataExport([this] { return m_view.SeriesCsv(); }, std::u16string(kChartName) + u".csv");
    m_pChartView->AddMenuToggle(QStringLiteral("Bar Values"), m_wndChart.m_bBarValues);
    Controls().SetEnterCommand(2008);
    Controls().KeepInView({2008, 2009, 2032, 2010});
    Controls().KeepInView({2011});
    Controls().Get<QLabel>(2011)->setWordWrap(true);  // the totals over two lines where one is too short
    Controls().Get<QLabel>(2015)->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // a table
    // Another input makes the figures shown another model's: they go until the next run.
    Controls().WhenEdited(&window, [this] { ForgetRun(); });
    // Another module or option greys the fields it does not use, however it was chosen.
    QObject::connect(Controls().Get<QComboBox>(2020), &QComboBox::currentIndexChanged, &window,
                     [this] { ShowModelFields(); });
    for (const int id : {2016, 2024})
        QObject::connect(Controls().Get<QAbstractButton>(id), &QAbstractButton::toggled, &window,
                         [this] { ShowModelFields(); });
    m_dlgProgress.m_pOwner = &window;
    // A file already in memory is kept when the window is reopened. If loading fails, m_file stays
    // empty, the reason is shown in the file label, and the next opening tries again.
    if (!m_file && !m_pChoices->m_strFile.empty()) LoadChosenFile();
    // The window opens on an empty chart, without the totals of a run it no longer shows.
    ForgetRun();
    ShowFileInfo();
    UpdateData(false);
}

void CWeatherDlg::DoDataExchange(DataExchange& dx) {
    // Taken into a copy that becomes the choices only when every field holds: a refused
    // value is never kept (nor saved beside the project). A refused field names itself.
    WeatherChoices c = *m_pChoices;
    dx.NameFields(true);
    dx.Text(2001, c.m_strFile);
    dx.Index(2004, c.m_nSky, 0, 2);
    dx.Number(2005, c.m_dAlbedo, 0, 1);
    dx.Number(2006, c.m_dLossPercent, 0, 100);
    dx.Number(2007, c.m_dGammaPercent, -1, 0);
    dx.Index(2012, c.m_nOptics, 0, 1);
    dx.Number(2013, c.m_dU0, 5, 100);
    dx.Number(2014, c.m_dU1, 0, 50);
    BifacialOptions& bifacial = c.m_bifacial;
    // The check box is exchanged as an int, so the bool is converted before the exchange and back
    // after it; the same is done for the collector curve below.
    int on = bifacial.on ? 1 : 0;
    dx.Check(2016, on);
    bifacial.on = on == 1;
    dx.Number(2017, bifacial.bifaciality, 0, 1);
    dx.Number(2018, bifacial.heightAboveGround, 0.01, 100);
    dx.Number(2019, bifacial.rearLossPercent, 0, 100);
    // The module: lumped losses (the chain off), simple or Huld's.
    ElectricalChain& chain = c.m_chain;
    // One list stands for two settings: index 0 turns the chain off, 1 is the simple module and 2
    // is Huld's. Choosing 2 gives on = true with kHuld; choosing 0 gives on = false and sets the
    // module back to kSimple.
    int module = chain.on ? 1 + static_cast<int>(chain.module) : 0, cell = static_cast<int>(chain.cell);
    dx.Index(2020, module, 0, 2);
    chain.on = module > 0;
    chain.module = module == 2 ? ModuleModel::kHuld : ModuleModel::kSimple;
    dx.Index(2021, cell, 0, 2);
    chain.cell = static_cast<CellType>(cell);
    DcLosses& dc = chain.dcLosses;
    dx.Number(2022, dc.soilingPercent, 0, 100);
    dx.Number(2029, dc.wiringPercent, 0, 100);
    dx.Number(2030, dc.mismatchPercent, 0, 100);
    dx.Number(2031, dc.otherPercent, 0, 100);
    dx.Number(2023, chain.dcAcRatio, 0.5, 3);
    int curve = c.m_bCollectorCurve ? 1 : 0;
    dx.Check(2024, curve);
    c.m_bCollectorCurve = curve == 1;
    dx.Number(2025, c.m_collector.eta0, 0, 1);
    dx.Number(2026, c.m_collector.a1, 0, 20);
    dx.Number(2027, c.m_collector.a2, 0, 1);
    dx.Number(2028, c.m_dFluidTemperature, -30, 200);
    if (!dx.IsSaving() || dx.Succeeded()) *m_pChoices = c;
    // The greying is also done here because Qt sends currentIndexChanged and toggled only when a
    // value changes, and because it depends on the project's system type, which has no control in
    // this window.
    if (!dx.IsSaving()) ShowModelFields();
}

// Reads the controls rather than the choices, since the greying must follow a selection that has
// not been taken yet. With photovoltaic panels and Huld's module, for example, the cell type, DC
// losses and DC/AC ratio are enabled while the lumped loss and the temperature coefficient are
// greyed. The conditions repeat the panel type because a greyed check box keeps its tick.
void CWeatherDlg::ShowModelFields() {
    const bool photovoltaic = m_pProject->m_YParam.m_nSystemType == 0;
    const int module = Controls().Get<QComboBox>(2020)->currentIndex();  // lumped, simple, Huld
    const bool bifacial = Controls().Get<QAbstractButton>(2016)->isChecked();
    const bool collector = Controls().Get<QAbstractButton>(2024)->isChecked();
    const auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (const int id : ids) Controls().Get<QWidget>(id)->setEnabled(on);
    };
    // Each field only where the chosen module, panel type and options use it.
    enable({2006}, photovoltaic && module == 0);
    enable({2007}, photovoltaic && module != 2);
    enable({2016, 2020}, photovoltaic);
    enable({2017, 2018, 2019}, photovoltaic && bifacial);
    enable({2021}, photovoltaic && module == 2);
    enable({2022, 2029, 2030, 2031, 2023}, photovoltaic && module != 0);
    enable({2024}, !photovoltaic);
    enable({2025, 2026, 2027, 2028}, !photovoltaic && collector);
}

// Drops everything that came from a run, including the diagram in the loss window, but keeps the
// weather file, so the next run needs no new reading. The data are cleared even when the window is
// closed; the labels and the view are touched only while it is open.
void CWeatherDlg::ForgetRun() {
    m_view = CYieldView();
    // The weather chart shows energies only: its empty axis says so too.
    for (CYieldSeries& series : m_view.m_aSeries) series.m_strUnit = u"kWh";
    m_lastRun.reset();
    m_lastAccess.reset();
    m_strTotals.clear();
    m_dlgLosses.Show(std::nullopt);
    if (!m_bOpen) return;
    Controls().Get<QLabel>(2011)->setText(QString());
    Controls().Get<QLabel>(2015)->setText(QString());
    Controls().Get<QLabel>(2033)->setText(QString::fromStdU16String(FieldText()));
    m_pChartView->update();
}

// Called when the choices have been exchanged as a whole: the old file no longer belongs to them,
// so it is dropped and the one they name is loaded. Clearing m_strWarned lets a warning be said
// again for the new file. The choices pointer may be null only while the window is closed, because
// the open window's labels read it.
void CWeatherDlg::ChoicesReplaced() {
    m_file.reset();
    m_strWarned.clear();
    m_strFileInfo.clear();
    ForgetRun();
    if (m_pChoices && !m_pChoices->m_strFile.empty()) LoadChosenFile();
    if (!m_bOpen) return;
    ShowFileInfo();
    UpdateData(false);
}

// Shows no message on failure: m_file becomes empty and the reason stays in m_strFileInfo for
// ShowFileInfo to display. On success the text is cleared, as ShowFileInfo then composes the
// description.
void CWeatherDlg::LoadChosenFile() {
    std::u16string error;
    m_file = LoadWeather(m_pChoices->m_strFile, error);
    m_strFileInfo = m_file ? u"" : error;
}

// Divides the year's energy by the irradiation on the whole gross surface: 10 panels of 2 m² under
// 1000 kWh/m² that deliver 8000 kWh give 8000 / (1000 × 20) = 0.4. It uses the record of the run,
// so m_chartRecord must be renewed before this is called for a new run. Without surface or
// irradiation it returns 0 instead of dividing by zero.
double CWeatherDlg::CollectorEfficiency(const WeatherResult& run) const {
    const CYParam& y = m_chartRecord;
    const double surface =
        y.m_dGrossSurface *
        PanelField(m_pProject->m_AParam, y, m_pProject->m_aCurveSamples[CURVE_HORIZON]).TotalPanels();
    return surface > 0 && run.m_dPoaGlobal > 0 ? run.m_dEnergy / (run.m_dPoaGlobal * surface) : 0;
}

std::u16string CWeatherDlg::CollectorTotals(const WeatherResult& run) const {
    const std::u16string fluid = m_pChoices->m_bCollectorCurve
                                     ? FormatText("mean fluid %.1f °C    ", m_pChoices->m_dFluidTemperature)
                                     : std::u16string();
    return fluid + FormatText("collector efficiency %.3f", CollectorEfficiency(run));
}

std::u16string CWeatherDlg::FieldText() const { return FieldSummary(*m_pProject, m_pChoices->m_mount.mount); }

// Rebuilds the labels from the stored state, and with them the chart's date text, which the
// printed page and the loss window use too. Without a file, m_strFileInfo is left as it is, so a
// load error stays readable.
void CWeatherDlg::ShowFileInfo() {
    m_wndChart.m_strDateText.clear();
    if (m_file) {
        // A typical year can join months from different years, so the earliest and latest stamps
        // need not be at the ends and all records are searched. The call to front relies on a
        // loaded file having at least one record.
        UtcSeconds first = m_file->m_aRecords.front().stamp, last = first;
        for (const WeatherRecord& r : m_file->m_aRecords) {
            first = std::min(first, r.stamp);
            last = std::max(last, r.stamp);
        }
        // The years the data come from, as the chart's date shows them too.
        std::u16string years = FormatText("%d", SecondsToCivil(first).year);
        // Data from 2005 to 2016 read "2005 … 2016"; data within one year show that year alone.
        if (const int lastYear = SecondsToCivil(last).year; lastYear != SecondsToCivil(first).year)
            years += FormatText(" … %d", lastYear);
        m_wndChart.m_strDateText = u" " + years;
        // Only hourly records are counted as hours; with a step of 30 minutes, 17520 records read
        // "17520 records every 30 minutes".
        const std::u16string records = m_file->m_dStepMinutes == 60
                                           ? FormatText("%zu hours", m_file->m_aRecords.size())
                                           : FormatText("%zu records every %g minutes", m_file->m_aRecords.size(),
                                                        m_file->m_dStepMinutes);
        m_strFileInfo = m_file->m_strFormat + u", " + SiteText(m_file->m_dLatitude, m_file->m_dLongitude) +
                        FormatText(", %.0f m, ", m_file->m_dElevation) + records + u" of " + years;
        // A file's own albedo stands in for the Albedo field where it gives one.
        if (std::any_of(m_file->m_aRecords.begin(), m_file->m_aRecords.end(),
                        [](const WeatherRecord& r) { return !std::isnan(r.albedo); }))
            m_strFileInfo += u", its own albedo";
    }
    Controls().Get<QLabel>(2003)->setText(QString::fromStdU16String(m_strFileInfo).replace('\n', ' '));
    Controls().Get<QLabel>(2011)->setText(QString::fromStdU16String(m_strTotals));
    Controls().Get<QLabel>(2033)->setText(QString::fromStdU16String(FieldText()));
    const std::u16string table = m_lastAccess ? TableText(SolarAccessTableLines(*m_lastAccess)) : u"";
    Controls().Get<QLabel>(2015)->setText(QString::fromStdU16String(table));
}

// Builds the three columns of the printed page: the weather data, the model and the totals. The
// first is filled only with a file loaded and the last only after a run; otherwise their cells
// keep their defaults. The model column shows the choices as last taken, while the totals use the
// record of the run.
BarPageBlock CWeatherDlg::PageBlock() const {
    const WeatherChoices& c = *m_pChoices;
    const CAParam& project = m_pProject->m_AParam;
    constexpr const char16_t* kSkyNames[3] = {u"Perez", u"Hay-Davies", u"Isotropic"};
    // Cell by cell: clang 14 crashes on this block written as one initialiser.
    // Each caption and its value fit their column of 27 characters of the page's font.
    const auto site = [](double latitude, double longitude) {
        // The sign becomes a letter: -33.92 and 18.42 give "33.92 S, 18.42 E". Zero counts as N
        // and E.
        return FormatText("%.2f %c, %.2f %c", std::fabs(latitude), latitude < 0 ? 'S' : 'N', std::fabs(longitude),
                          longitude < 0 ? 'W' : 'E');
    };
    BarPageBlock block;
    if (m_file) {
        auto& weather = block[0];
        weather[0] = {u"Weather Data", m_file->m_strFormat};
        weather[1] = {u"Data Site", site(m_file->m_dLatitude, m_file->m_dLongitude)};
        weather[2] = {u"Data Elevation", FormatText("%.0f m", m_file->m_dElevation)};
        // The date text starts with a blank, which substr drops. ShowFileInfo must have run since
        // the file was loaded, because substr(1) throws on an empty string.
        weather[3] = {u"Data Years", m_wndChart.m_strDateText.substr(1)};
        weather[4] = {u"Field Site", site(project.m_latitude.m_dValue, project.m_longitude.m_dValue)};
        weather[5] = {u"Records", FormatText("%zu h", m_file->m_aRecords.size())};
    }
    auto& model = block[1];
    // The clamp keeps the index inside the three names even if the stored choice lies outside 0 to
    // 2.
    model[0] = {u"Sky, Albedo", std::u16string(kSkyNames[std::clamp(c.m_nSky, 0, 2)]) + FormatText(", %.2f", c.m_dAlbedo)};
    model[1] = {u"Optics", c.m_nOptics == 1 ? u"Coating factors" : u"Physical"};
    // The module model, its losses (the chain's DC losses, or the lumped ones) and the inverter's DC/AC ratio.
    constexpr const char16_t* kCells[3] = {u"c-Si", u"CIS", u"CdTe"};
    model[2] = {u"Module", !c.m_chain.on ? std::u16string(u"Lumped")
                           : c.m_chain.module == ModuleModel::kHuld
                               ? u"Huld, " + std::u16string(kCells[std::clamp(static_cast<int>(c.m_chain.cell), 0, 2)])
                               : std::u16string(u"Simple")};
    // The chain's total and the lumped percentage exclude each other, so they share this cell.
    model[3] = c.m_chain.on ? BarPageCell{u"DC Losses", FormatText("%.1f %%", c.m_chain.dcLosses.TotalPercent())}
                            : BarPageCell{u"Losses", FormatText("%.1f %%", c.m_dLossPercent)};
    model[4] = {u"DC/AC Ratio", c.m_chain.on ? FormatText("%.2f", c.m_chain.dcAcRatio) : std::u16string(u"none")};
    model[5] = {u"\u03b3, u0, u1", FormatText("%.2f, %.1f, %.2f", c.m_dGammaPercent, c.m_dU0, c.m_dU1)};
    if (m_lastRun) {
        auto& totals = block[2];
        const double ratedKw =
            PanelField(project, m_chartRecord, m_pProject->m_aCurveSamples[CURVE_HORIZON]).RatedPowerKw();
        totals[0] = {u"Year Yield", FormatText("%.1f kWh", m_lastRun->m_dEnergy)};
        // A photovoltaic field of 6 kW that yields 9000 kWh shows 1500 kWh/kWp. Thermal
        // collectors, or a field without rated power, show the effective irradiation instead,
        // which also avoids a division by zero.
        totals[1] = m_chartRecord.m_nSystemType == 0 && ratedKw > 0
                        ? BarPageCell{u"Specific", FormatText("%.0f kWh/kWp", m_lastRun->m_dEnergy / ratedKw)}
                        : BarPageCell{u"Effective", FormatText("%.1f kWh/m2", m_lastRun->m_dPoaEffective)};
        totals[2] = {u"GHI", FormatText("%.1f kWh/m2", m_lastRun->m_dGhi)};
        totals[3] = {u"POA Global", FormatText("%.1f kWh/m2", m_lastRun->m_dPoaGlobal)};
        if (m_chartRecord.m_nSystemType == 0) {
            totals[4] = {u"Cell Temperature", FormatText("%.1f °C", m_lastRun->m_dCellTemperature)};
            totals[5] = {u"Performance Ratio", FormatText("%.3f", m_lastRun->m_dPerformanceRatio)};
        } else {
            totals[4] = {u"Fluid Temp.", m_pChoices->m_bCollectorCurve
                                                   ? FormatText("%.1f °C", m_pChoices->m_dFluidTemperature)
                                                   : std::u16string(u"not modelled")};
            totals[5] = {u"Efficiency", FormatText("%.3f", CollectorEfficiency(*m_lastRun))};
        }
    }
    return block;
}

// The file is read completely before anything is replaced, so a cancelled dialog or an unreadable
// file leaves the current file, choices and figures as they were.
void CWeatherDlg::OnReadFile() {
    const std::optional<std::string> path =
        m_prompts.OpenFileName(Window(), kWeatherFilter, m_fileFolder ? m_fileFolder() : StartFolder(std::string()));
    if (!path) return;
    std::u16string error;
    std::optional<WeatherFile> file = LoadWeather(FromUtf8(*path), error);
    if (!file) {
        m_prompts.MessageBox(Window(), error, kAppName);
        return;
    }
    // The typed values are taken first, or UpdateData(false) below would overwrite them with the
    // old choices. The new path is stored after this because the exchange also takes the file
    // field, which still shows the previous path. The result is not tested: if a field is refused,
    // the choices keep their earlier values and the fields return to them.
    UpdateData(true);
    m_file = std::move(file);
    m_pChoices->m_strFile = FromUtf8(*path);
    m_strWarned.clear();
    ForgetRun();
    ShowFileInfo();
    UpdateData(false);
}

// Checks its own fields, then the file, then the other windows' inputs, and stops at the first
// that fails. A run that is stopped or refused returns before the stored figures are replaced.
void CWeatherDlg::OnYearYield() {
    if (!m_bOpen || !UpdateData(true)) return;
    if (!m_file) {
        m_prompts.Beep();
        m_prompts.MessageBox(Window(), u"Read a weather file first.", kAppName);
        return;
    }
    // What every open window shows, checked as the yield runs check it.
    if (!m_takeYieldInputs || !m_takeYieldInputs()) return;
    CProjectData& project = *m_pProject;
    // The inputs and options are put together only after m_takeYieldInputs, so that they hold what
    // the other windows show.
    const YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    const WeatherOptions options = m_pChoices->Options(project.m_YParam);
    // The background function returns only the bars, so the run and the solar access come back
    // through these captured variables. An empty return has two meanings, told apart by weather:
    // empty if the run was stopped, set with a refusal text if the inputs were refused.
    std::optional<WeatherResult> weather;
    std::optional<SolarAccessResult> access;
    const std::optional<YieldResult> bars = RunInBackground(
        [&](IYieldProgress* progress) -> std::optional<YieldResult> {
            weather = RunWeatherYield(inputs, *m_file, YIELD_YEAR, options, false, progress);
            if (!weather || !weather->m_strRefusal.empty()) return std::nullopt;
            access = WeatherSolarAccess(inputs, *m_file, options);
            // The months as a year series of the bar chart, in kWh.
            YieldResult result;
            result.m_nKind = YIELD_YEAR;
            result.m_date = inputs.m_site.m_date;
            result.m_dYield = weather->m_dEnergy;
            result.m_dCalibration = 1;
            result.m_nSlots = 12;
            result.m_nValues = 12;
            std::copy(weather->m_adBars.begin(), weather->m_adBars.begin() + 12, result.m_adRaw.begin());
            return result;
        },
        m_dlgProgress);
    // The window may have been closed while the run was under way, so m_bOpen is tested again
    // before its controls are used.
    if (!m_bOpen || !weather) return;  // stopped: the previous run stays
    // A file's warning is said once, not on every run of it.
    if (!weather->m_strWarning.empty() && weather->m_strWarning != m_strWarned)
        m_prompts.MessageBox(Window(), weather->m_strWarning, kAppName);
    // An empty warning is stored too, so that a warning which returns after a run without one is
    // said again.
    m_strWarned = weather->m_strWarning;
    if (!weather->m_strRefusal.empty()) {
        m_prompts.Beep();
        m_prompts.MessageBox(Window(), weather->m_strRefusal, kAppName);
        return;
    }
    m_lastRun = weather;
    m_lastAccess = access;
    m_chartRecord = project.m_YParam;
    // The bars are certain to be present here: they are missing only after a stopped or refused
    // run, and both have returned above. The record is copied first because ShowRun and
    // CollectorTotals work from it.
    m_view.ShowRun(*bars, m_chartRecord, m_scratchCurves, m_wndChart.m_layout.m_nPlotHeight);
    // The model is named with the figures, so that they are not taken for the clear sky's;
    // photovoltaic panels are rated at standard test conditions here.
    const bool photovoltaic = project.m_YParam.m_nSystemType == 0;
    m_strTotals = FormatText("Year %.1f kWh from weather file %s%s    global horizontal %.1f kWh/m²    on the plane "
                             "%.1f kWh/m², effective %.1f kWh/m²    ",
                             weather->m_dEnergy, FileNameOf(ToUtf8(m_pChoices->m_strFile)).c_str(),
                             photovoltaic ? " (Pmpp at 1000 W/m²)" : "", weather->m_dGhi, weather->m_dPoaGlobal,
                             weather->m_dPoaEffective) +
                  (photovoltaic ? FormatText("cell %.1f °C    performance ratio %.3f", weather->m_dCellTemperature,
                                             weather->m_dPerformanceRatio)
                                : CollectorTotals(*weather));
    const double ratedKw =
        PanelField(project.m_AParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]).RatedPowerKw();
    if (project.m_YParam.m_nSystemType == 0 && ratedKw > 0)
        m_strTotals += FormatText("    specific yield %.0f kWh/kWp", weather->m_dEnergy / ratedKw);
    if (options.chain.on && project.m_YParam.m_nSystemType == 0)
        m_strTotals += FormatText("    DC %.1f kWh, AC %.1f kWh, clipped %.1f kWh", weather->m_dDcEnergy,
                                  weather->m_dEnergy, weather->m_dClipping);
    // The gain is stored as a fraction, so 0.08 is shown as 8.0 %.
    if (options.bifacial.on && project.m_YParam.m_nSystemType == 0)
        m_strTotals += FormatText("    rear %.1f kWh/m², bifacial gain %.1f %%", weather->m_dPoaBack,
                                  100 * weather->m_dBifacialGain);
    ShowLosses();
    ShowFileInfo();
    m_pChartView->update();
}

// Opens the diagram of the last run, or makes a run first if there is none. The panel type is
// tested beforehand so that a thermal field does not go through a run that has no diagram to show.
void CWeatherDlg::OnLosses() {
    if (!m_bOpen) return;
    // The field of the last run, or of the run to come.
    if ((m_lastRun ? m_chartRecord : m_pProject->m_YParam).m_nSystemType != 0) {
        m_prompts.Beep();
        m_prompts.MessageBox(Window(),
                             u"The loss diagram follows a photovoltaic field's energy to the grid; this field's panels "
                             u"are thermal collectors.",
                             kAppName);
        return;
    }
    // The run can be stopped or refused, the window can close during it, and the inputs it takes
    // can change the panel type, so all three conditions are tested again afterwards.
    if (!m_lastRun) OnYearYield();
    if (!m_bOpen || !m_lastRun || m_chartRecord.m_nSystemType != 0) return;
    // These are handed over before Create because the loss window passes them on to its chart and
    // export menu while it is being initialised.
    m_dlgLosses.m_pResources = m_pResources;
    m_dlgLosses.m_pPrinting = m_pPrinting;
    m_dlgLosses.m_exportFolder = m_exportFolder;
    ShowLosses();
    m_dlgLosses.Create(Window());
}

// Refreshes the loss window's chart after a run even if that window is closed, so it opens with
// the current diagram. The titles are set before Show, which triggers the repaint. The years come
// from the weather chart's date text, which ShowFileInfo must have filled.
void CWeatherDlg::ShowLosses() {
    if (!m_lastRun || m_chartRecord.m_nSystemType != 0) return;
    CLossWnd& chart = m_dlgLosses.m_wndChart;
    const std::u16string file = FromUtf8(FileNameOf(ToUtf8(m_pChoices->m_strFile)));
    chart.m_strTitle = u"Losses of the year, " + file;
    chart.m_strDateText = m_wndChart.m_strDateText;
    chart.m_strPageLine = u"Project:   " + m_pProject->m_AParam.m_strProjectName + u"    Weather:   " + file;
    m_dlgLosses.Show(m_lastRun->m_losses);
}

// The inputs are taken while the controls still exist, and the loss window is closed before the
// window that owns it.
void CWeatherDlg::OnClose() {
    TakeInputsQuietly();
    if (m_dlgLosses.m_bOpen) m_dlgLosses.OnClose();
    DestroyWindow();
}

void CWeatherDlg::OnPrint() {
    // The page tells the weather run's story: its file, sites, model, losses and totals.
    m_wndChart.m_strPageLine = m_file ? u"    Weather:   " + FromUtf8(FileNameOf(ToUtf8(m_pChoices->m_strFile))) : u"";
    m_wndChart.m_strPageLine += u"    Field:   " + FieldText();
    if (m_lastRun && m_lastRun->m_dPoaBack > 0)
        m_wndChart.m_strPageLine += FormatText("    Bifacial: rear %.1f kWh/m2, gain %.1f %%", m_lastRun->m_dPoaBack,
                                               100 * m_lastRun->m_dBifacialGain);
    m_wndChart.m_pageBlock = PageBlock();
    // Without a run the table is set to empty, so that one left from an earlier print does not
    // appear again.
    m_wndChart.m_aPageTable = m_lastAccess ? SolarAccessTableLines(*m_lastAccess) : std::vector<std::u16string>{};
    // The window and the page share this chart, so the flag is lowered only for the print and must
    // be raised afterwards.
    m_wndChart.m_bScreen = false;
    m_pPrinting->PrintChart(m_wndChart, 2, kChartName);
    m_wndChart.m_bScreen = true;
}
