/*
 * Runs one row of a sites table at a time and turns it into a yield or a one-line reason for
 * having none. RunSite first takes the shared weather and horizon files, then lays the row's
 * values over the project's records, checks them, and settles tilt, row separation and mount in
 * that order. From there it goes either to the clear-sky engine or to the weather run, the latter
 * only after the file's distance and the weather choices pass. The loaders and OneLine give
 * failures the same form, a null value with a message.
 */
#include "weather/site_batch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "project/file_reading.h"
#include "project/message_sink.h"
#include "project/text.h"
#include "solar/horizon.h"
#include "weather/weather_file.h"
#include "yield/yield_calc.h"
#include "yield/yield_configuration.h"
#include "yield/yield_validation.h"

namespace {

// Collects a reader's messages.
class MessageList : public IMessageSink {
public:
    void ShowMessage(const std::u16string& text) override { m_aMessages.push_back(text); }
    std::vector<std::u16string> m_aMessages;
};

// The row's mount: the batch's, on the row's own tracker where it names one.
std::optional<FieldMount> MountOf(const SiteRow& row, const FieldMount& batch) {
    FieldMount mount = batch;
    if (row.tracker.empty()) return mount;
    const std::u16string_view names[3] = {u"fixed", u"single", u"dual"};
    const auto found = std::find(std::begin(names), std::end(names), row.tracker);
    if (found == std::end(names)) return std::nullopt;
    // The position in the list is cast straight to the enum, so the names must stay in the order
    // of Mount's values: "dual" is found at index 2 and becomes the Mount of value 2.
    mount.mount = static_cast<Mount>(found - std::begin(names));
    return mount;
}

SiteResult Refused(std::u16string message) { return {std::nullopt, std::nullopt, std::move(message), std::nullopt}; }

// The great-circle distance between two points (decimal degrees), km, on a sphere of the
// Earth's mean radius 6371.0 km (haversine formula).
double DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
    const double toRadians = 6.283185307179586 / 360;
    const double dLatitude = (latitude2 - latitude1) * toRadians, dLongitude = (longitude2 - longitude1) * toRadians;
    const double h = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(latitude1 * toRadians) * std::cos(latitude2 * toRadians) * std::sin(dLongitude / 2) *
                         std::sin(dLongitude / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would give NaN,
    // hence the cap. One degree along a meridian comes to about 111.2 km.
    return 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(h)));
}

// Why the row's site is too far from its weather file's to run on it, or nothing.
std::optional<std::u16string> DistantWeather(const SiteRow& row, const WeatherFile& file, const SiteBatch& batch) {
    if (batch.allowDistantWeather) return std::nullopt;
    const double km = DistanceKm(row.latitude, row.longitude, file.m_dLatitude, file.m_dLongitude);
    // The remainder takes the short way round the date line: 179.5 against -179.5 differs by 359,
    // which becomes -1 and so 1° apart, still within the limit.
    const double dLongitude = std::fabs(std::remainder(row.longitude - file.m_dLongitude, 360.0));
    const bool distant = batch.maxDistanceKm ? km > *batch.maxDistanceKm
                                             : std::fabs(row.latitude - file.m_dLatitude) > 1 || dLongitude > 1;
    if (!distant) return std::nullopt;
    const std::u16string limit = batch.maxDistanceKm ? FormatText("more than %.17g km", *batch.maxDistanceKm)
                                                     : std::u16string(u"more than 1\u00b0");
    return u"The weather file is for " + SiteText(file.m_dLatitude, file.m_dLongitude) + u"; the site is " +
           SiteText(row.latitude, row.longitude) + FormatText(", %.0f km away (", km) + limit +
           u"): give --allow-distant-weather to run it.";
}

// What the yield checks refuse of the row's site on the batch's records, as the yield
// window checks its inputs; the panel's angles in any degrees where the row gives them so
// (weather runs) checked as given, not only as the whole degrees the record takes; UTC
// offsets from -12 h to +14 h (Kiribati's Line Islands), where the window's check stops at 12 h.
std::vector<std::u16string> RowRefusals(const SiteRow& row, YieldInputs& inputs) {
    std::vector<std::u16string> messages =
        ValidateYieldInputs(inputs.m_site, inputs.m_refraction, inputs.m_yield).m_aMessages;
    const auto check = [&](const std::optional<double>& angle, double hi, const char16_t* message) {
        // Written as a negated range test so that NaN is refused too. The search keeps a message
        // from appearing twice when the record's whole degrees have already failed the same check.
        if (angle && !(*angle >= 0 && *angle <= hi) && std::find(messages.begin(), messages.end(), message) == messages.end())
            messages.push_back(message);
    };
    // The validator's refusal is recognised by its exact text, so this string must match it to the
    // letter. At +13 h the message is dropped; at -13 h it stays, reworded to the range that
    // applies here.
    const auto zone = std::find(messages.begin(), messages.end(), u"0.0 <= Time Zone Hours <= 12.0");
    if (zone != messages.end() && row.timeZone >= -12 && row.timeZone <= 14) messages.erase(zone);
    else if (zone != messages.end()) *zone = u"-12 <= time zone <= +14";
    check(row.panelAzimuth, 360, u"0 <= Azimuth <= 360");
    check(row.panelElevation, 90, u"0 <= Elevation <= 90");
    return messages;
}

}  // namespace

std::shared_ptr<const WeatherFile> LoadWeatherFile(const std::string& path, std::u16string& error) {
    const std::optional<std::string> content = ReadRegularFile(path, kMaxWeatherFileBytes, error);
    std::optional<WeatherFile> file;
    if (content) file = ReadWeatherFile(*content, error);
    // (The sites that share the file share its geocentric sun, made as it was read.)
    return file ? std::make_shared<const WeatherFile>(std::move(*file)) : nullptr;
}

std::shared_ptr<const CurveSamples> LoadHorizonFile(const std::string& path, std::u16string& error) {
    CProjectData project;
    CurveRecords curves;
    MessageList messages;
    CHorizon horizon;
    // The reader works on a project, curves and message list of its own, so loading a horizon
    // leaves the batch's project untouched and its messages come back as the error text.
    horizon.m_pProject = &project;
    horizon.m_pParam = &project.m_AParam;
    horizon.m_pCurves = &curves;
    horizon.m_pMessages = &messages;
    if (!horizon.ReadFile(FromUtf8(path))) {
        error = OneLine(messages.m_aMessages);
        return nullptr;
    }
    // The samples go into a new shared object because the local project that holds them ends with
    // this function.
    return std::make_shared<const CurveSamples>(project.m_aCurveSamples[CURVE_HORIZON]);
}

// Empty messages are skipped before the separator is added, so no stray "; " appears: "a\nb", ""
// and "c" give "a b; c".
std::u16string OneLine(const std::vector<std::u16string>& messages) {
    std::u16string text;
    for (const std::u16string& message : messages) {
        if (message.empty()) continue;
        if (!text.empty()) text += u"; ";
        text += message;
    }
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return text;
}

std::string WeatherPathOf(const SiteRow& row, const std::string& folder) {
    const std::filesystem::path name = std::filesystem::path(ToUtf8(row.weather));
    return (name.is_absolute() ? name : std::filesystem::path(folder) / name).string();
}

SiteResult RunSite(const SiteRow& row, const SiteBatch& batch) {
    if (!row.error.empty()) return Refused(OneLine({row.error}));
    const bool weatherRun = batch.WeatherRun();
    std::optional<SharedFiles<WeatherFile>::Loaded> weather;
    // A file given for the whole batch wins over the row's own. Its deleter does nothing, since
    // the batch only points at it; whoever owns the file must keep it alive until the run ends.
    if (batch.weatherFile)
        weather = SharedFiles<WeatherFile>::Loaded{std::shared_ptr<const WeatherFile>(batch.weatherFile, [](auto*) {}), u""};
    else if (batch.weatherDir && !row.weather.empty())
        weather = batch.weatherFiles->Take(WeatherPathOf(row, *batch.weatherDir));
    std::optional<SharedFiles<CurveSamples>::Loaded> horizon;
    // Only taken here: a failed load is reported further down, after the tracker has been checked.
    if (!row.horizon.empty()) horizon = batch.horizons->Take(ToUtf8(row.horizon));

    const CProjectData& project = *batch.project;
    YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    // The row is written into this site's own inputs; the project is shared by the batch and stays
    // const.
    ApplySiteRow(row, inputs.m_site, inputs.m_yield);
    std::optional<FieldMount> mount = MountOf(row, batch.mount);
    if (!mount) return Refused(u"The tracker is fixed, single or dual, not " + row.tracker + u".");
    if (horizon) {
        if (!horizon->value) return Refused(horizon->error);
        // The row's horizon replaces the project's, and shading is switched on so that it counts
        // even where the project has it off.
        inputs.m_horizon = *horizon->value;
        inputs.m_site.m_bApplyHorizonShading = 1;
    }
    CYParam& y = inputs.m_yield;
    // This comes before the row's exact angles are put in place, which is why RowRefusals looks at
    // those angles separately.
    if (const std::vector<std::u16string> refusals = RowRefusals(row, inputs); !refusals.empty())
        return Refused(OneLine(refusals));
    // The exact tilt overrides the record's whole degrees, and the radians derived from it must be
    // renewed with it. The row separation below reads the same record, so it has to follow.
    if (row.panelElevation) {
        y.m_dPanelElevation = *row.panelElevation;
        y.DerivePanelElevationRad();
    }
    SetSeparation(y, RowSeparation(y));  // at the tilt the field takes
    // The exact azimuth travels in the mount, not in the yield record.
    if (row.panelAzimuth) mount->panelAzimuthDegrees = *row.panelAzimuth;
    if (!weatherRun) {
        // The sites share the cores: each run keeps to its own thread.
        CYieldCalc calc(inputs, YieldPath::kFast, *mount);
        calc.m_nThreads = 1;
        calc.m_pSharedDays = batch.days;
        const int kind = batch.kind;
        // A kind other than day or month runs the year.
        const YieldResult result = kind == YIELD_DAY     ? calc.RunDayYield()
                                   : kind == YIELD_MONTH ? *calc.RunMonthYield(nullptr)
                                                         : *calc.RunYearYield(nullptr);
        return {result.m_dYield, std::nullopt, u"", std::nullopt};
    }
    // Reached when the batch has a folder but the row's weather cell is empty.
    if (!weather) return Refused(u"The site names no weather file.");
    if (!weather->value) return Refused(OneLine({weather->error}));
    if (const std::optional<std::u16string> distant = DistantWeather(row, *weather->value, batch)) return Refused(*distant);
    // A copy for this site, because the mount differs from row to row while the batch's choices
    // are shared.
    WeatherOptions options = batch.weather;
    options.mount = *mount;
    if (std::u16string refusal = WeatherChoicesRefusal(options, y, false); !refusal.empty()) return Refused(refusal);
    std::optional<WeatherResult> result = RunWeatherYield(inputs, *weather->value, batch.kind, options, batch.hourly, nullptr, batch.setup);
    if (!result->m_strRefusal.empty()) return Refused(OneLine({result->m_strRefusal}));
    // The figures and the warning are taken out before the result itself is moved into the answer.
    const double energy = result->m_dEnergy, poa = result->m_dPoaGlobal;
    std::u16string warning = OneLine({result->m_strWarning});
    return {energy, poa, std::move(warning), std::move(result)};
}
