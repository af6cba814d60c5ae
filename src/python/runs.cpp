// read_weather, weather_yield, clear_sky_yield, read_sites and site_line: the runs of
// heliora-cli yield on a project, a site's row and a weather file or its records.
#include <cmath>
#include <filesystem>
#include <map>
#include <limits>
#include <type_traits>

#include "charts/loss_wnd.h"
#include "charts/sites_csv.h"
#include "charts/sun_workspace.h"
#include "charts/yield_view.h"
#include "project/file_reading.h"
#include "weather/extra_columns.h"
#include "project/table_text.h"
#include "project/text.h"
#include "python/bindings.h"
#include "weather/run_options.h"
#include "weather/site_batch.h"
#include "weather/table_reader.h"
#include "weather/weather_choices.h"
#include "weather/weather_file.h"
#include "weather/weather_tables.h"
#include "yield/yield_calc.h"
#include "yield/yield_validation.h"

namespace {

using Options = std::map<std::string, std::string>;

// The keywords of a call as the run options read them: their names with underscores, a
// flag's value empty.
class KeywordOptions : public OptionTexts {
public:
    // Reads weather files and sites tables into Python dicts, and runs yields on a project whose
    // figures go back as dicts. Python values are checked and turned into C++ records while the
    // interpreter lock is held; file reading in the readers and the yield calculations run with it
    // released, and results become Python objects once it is back. Keywords reach the option
    // parsers through this adapter. They are parsed once before the project is opened, so a wrong
    // one is refused early, and again together with the settings kept beside the project file, if
    // there are such.
    explicit KeywordOptions(const Options& options) : m_options(options) {}
    std::optional<std::string> Value(std::string_view name) const override {
        // An empty text is a value as the command line's --tracker '' is, and refused as it is.
        const auto found = m_options.find(Keyword(name));
        if (found == m_options.end()) return std::nullopt;
        return found->second;
    }
    // A flag is set by its presence alone; its value is not looked at, so a flag that is off must
    // be left out of the map.
    bool IsSet(std::string_view name) const override { return m_options.count(Keyword(name)) > 0; }
    // Gives the name with underscores, as a Python caller writes it.
    std::string Shown(std::string_view name) const override { return Keyword(name); }

private:
    // An option 'a-b' is looked up as 'a_b'. OptionName goes the other way; the two undo each
    // other only for names that do not mix dashes and underscores.
    static std::string Keyword(std::string_view name) {
        std::string keyword(name);
        for (char& c : keyword)
            if (c == '-') c = '_';
        return keyword;
    }
    // A reference, not a copy: the map must outlive this object. The callers build the adapter as
    // a temporary for one parsing call, while their map lives longer.
    const Options& m_options;
};

// The option a keyword names: its underscores dashes.
std::string OptionName(std::string keyword) {
    for (char& c : keyword)
        if (c == '_') c = '-';
    return keyword;
}

// The weather run's choices of the keywords, every keyword among them.
WeatherOptions WeatherOptionsOfKeywords(const Options& options) {
    // The adapter only answers for names it is asked about, so a misspelt keyword would pass
    // unnoticed without this check.
    for (const auto& [name, value] : options)
        if (!IsWeatherOption(OptionName(name))) throw InputError{"weather_yield takes no option '" + name + "'"};
    try {
        return WeatherOptionsOf(KeywordOptions(options));
    } catch (const OptionError& error) {
        // The module's translator knows InputError but not OptionError, so the message is carried
        // over to become a ValueError.
        throw InputError{error.message};
    }
}

// The weather file at the path: FileError where it cannot be read, InputError where it is no
// weather file.
WeatherFile WeatherFileAt(const std::string& path) {
    std::u16string error;
    const std::optional<std::string> content = ReadRegularFile(path, kMaxWeatherFileBytes, error);
    if (!content) throw FileError{ToUtf8(error)};
    std::optional<WeatherFile> file = ReadWeatherFile(*content, error);
    if (!file) throw InputError{ToUtf8(error)};
    // Without the move the whole file with its records would be copied, since *file is not a local
    // variable the compiler moves by itself.
    return std::move(*file);
}

// The settings kept beside the project file, as the windows read them: nothing without a
// project file, with use_settings false, or where there is no such file; `problem` says
// what of them could not be read.
std::optional<WeatherChoices> SettingsOf(const std::optional<std::string>& projectPath, bool useSettings,
                                         std::string& problem) {
    // An empty result means there are no settings to apply, and the callers then keep the options
    // parsed from the keywords alone.
    if (!projectPath || !useSettings) return std::nullopt;
    const std::string path = WeatherChoicesPath(*projectPath);
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing and goes on to be read, instead of passing for a project without settings.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return std::nullopt;
    const WeatherChoicesReading reading = ReadWeatherChoicesFile(path);
    // Handed out as text rather than warned of here, because WeatherYield calls this with the
    // interpreter lock released and a Python warning needs the lock.
    problem = ToUtf8(reading.m_strProblem);
    return reading.m_choices;
}

// A problem of the settings as a Python UserWarning.
void WarnOfSettings(const std::string& problem) {
    // PyErr_WarnEx gives a non-zero value when the caller's warning filter turns warnings into
    // errors. The Python exception is then already set and only has to be thrown on. The
    // interpreter lock must be held.
    if (!problem.empty() && PyErr_WarnEx(PyExc_UserWarning, problem.c_str(), 1) != 0) throw py::error_already_set();
}

// The match is exact, so 'Day' or an empty text is refused; past this function a kind is one of
// the three constants.
int KindOf(const std::string& kind) {
    if (kind == "day") return YIELD_DAY;
    if (kind == "month") return YIELD_MONTH;
    if (kind == "year") return YIELD_YEAR;
    throw InputError{"kind takes 'day', 'month' or 'year', not '" + kind + "'"};
}

py::array_t<double> ArrayOf(const std::vector<double>& values) {
    // With no owner object given, the constructor copies the values, so callers may pass a
    // temporary vector.
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

// The array under the key: a sequence or array of numbers, not a text; TypeMismatch naming the
// key otherwise, or where it holds no numbers (a ragged list, a text among them).
DoubleArray ArrayOfKey(const py::dict& arrays, const char* key) {
    if (!arrays.contains(key)) throw InputError{std::string("the weather's records have no '") + key + "'"};
    const py::object value = arrays[key];
    PyObject* raw = value.ptr();
    // A str or bytes object also passes PySequence_Check, so both are ruled out by name before it.
    if (PyUnicode_Check(raw) || PyBytes_Check(raw) || !(PySequence_Check(raw) || py::isinstance<py::array>(value)))
        throw TypeMismatch{std::string("the weather's '") + key + "' is no array of numbers but " +
                           std::string(py::str(py::type::of(value).attr("__name__")))};
    // ensure gives an empty array object instead of throwing when NumPy cannot make doubles of the
    // value. A list such as [1, 2] is converted to 1.0 and 2.0.
    DoubleArray array = DoubleArray::ensure(value);
    if (!array) {
        PyErr_Clear();
        throw TypeMismatch{std::string("the weather's '") + key + "' is no array of numbers"};
    }
    // size() counts the elements of all dimensions: a table of 3 by 2 would pass for six records
    // without this test.
    if (array.ndim() != 1) throw InputError{std::string("the weather's '") + key + "' is no flat array"};
    return array;
}

// Copies one column out of the dictionary, so the result no longer depends on the Python object.
// The length is tested before the copy, which would read past the end of a shorter column.
std::vector<double> VectorOf(const py::dict& arrays, const char* key, size_t length) {
    const DoubleArray array = ArrayOfKey(arrays, key);
    if (static_cast<size_t>(array.size()) != length)
        throw InputError{FormatUtf8("the weather's '%s' holds %zu values, not the %zu of its records", key,
                                    static_cast<size_t>(array.size()), length)};
    return std::vector<double>(array.data(), array.data() + length);
}

// The records of read_weather's dictionary (its times as UTC seconds, or as datetime64
// under 'times'), checked as a file's; their count before any is built.
WeatherFile WeatherOfArrays(const py::dict& given) {
    py::dict arrays = given;
    // 'times' is used only where 'seconds' is missing; with both given, 'seconds' counts.
    if (!arrays.contains("seconds") && arrays.contains("times")) {
        arrays = py::dict(given);
        const py::module_ numpy = py::module_::import("numpy");
        // Casting to datetime64[ns] first makes the result independent of the unit the times came
        // in. The integers are then nanoseconds since 1970, and the division gives seconds:
        // 1970-01-01T00:01 is 60000000000 ns and becomes 60.0.
        const auto seconds = [&](const char* key) {
            return numpy.attr("asarray")(given[key]).attr("astype")("datetime64[ns]").attr("astype")("int64").attr(
                       "__truediv__")(1e9);
        };
        arrays["seconds"] = seconds("times");
        // Without 'sun_times' the sun's instants are the stamps themselves. A dictionary that
        // brings 'seconds' must bring its own 'sun_seconds', as this branch is then not taken.
        arrays["sun_seconds"] = given.contains("sun_times") ? seconds("sun_times") : arrays["seconds"];
    }
    // A series (not a typical year) may hold many years; a typical year at most 8784 hours.
    const bool typical = !arrays.contains("typical") || py::bool_(arrays["typical"]);
    // A dictionary without 'typical' counts as a typical year, so a longer series must say typical
    // is false to get the larger limit.
    const size_t most = typical ? kMaxWeatherRecords : kMaxSeriesRecords;
    // (A list's length before it becomes an array, which a long one would take memory for.)
    if (arrays.contains("seconds") && PyList_Check(arrays["seconds"].ptr()) &&
        static_cast<size_t>(py::len(arrays["seconds"])) > most)
        throw InputError{FormatUtf8("the weather holds %zu records: at most %zu are read",
                                    static_cast<size_t>(py::len(arrays["seconds"])), most)};
    const size_t n = static_cast<size_t>(ArrayOfKey(arrays, "seconds").size());
    // The test above sees lists only; this one covers arrays and other sequences, before the
    // remaining columns are converted.
    if (n > most) throw InputError{FormatUtf8("the weather holds %zu records: at most %zu are read", n, most)};
    // All seven columns are required and must have n values, because the records below are built
    // by taking element i of each.
    const std::vector<double> stamp = VectorOf(arrays, "seconds", n), sun = VectorOf(arrays, "sun_seconds", n),
                              ghi = VectorOf(arrays, "ghi", n), dni = VectorOf(arrays, "dni", n),
                              dhi = VectorOf(arrays, "dhi", n), air = VectorOf(arrays, "temp_air", n),
                              wind = VectorOf(arrays, "wind_speed", n);
    WeatherFile file;
    if (arrays.contains("format") && !py::isinstance<py::str>(arrays["format"]))
        throw TypeMismatch{"the weather's 'format' is no text"};
    // The format is only a label here: it may be left out and is then "arrays".
    file.m_strFormat = arrays.contains("format") ? FromUtf8(arrays["format"].cast<std::string>()) : u"arrays";
    if (!arrays.contains("location")) throw InputError{"the weather's records have no 'location'"};
    if (!py::isinstance<py::dict>(arrays["location"])) throw TypeMismatch{"the weather's 'location' is no dict"};
    const py::dict location = arrays["location"];
    // Tells three refusals apart: a missing key and a value out of range are InputErrors, while a
    // value that is no number is a TypeMismatch from NumberOfKey. NaN fails the range test and is
    // refused with it.
    const auto coordinate = [&](const char* key, double lo, double hi) {
        if (!location.contains(key)) throw InputError{std::string("the weather's location has no '") + key + "'"};
        const double value = NumberOfKey(location, key, "the weather's location");
        if (!(value >= lo && value <= hi))
            throw InputError{FormatUtf8("the weather's %s %.17g is outside %g … %g", key, value, lo, hi)};
        return value;
    };
    file.m_dLatitude = coordinate("latitude", -90, 90);
    file.m_dLongitude = coordinate("longitude", -180, 180);
    file.m_dElevation = coordinate("elevation", -500, 10000);
    file.m_aRecords.reserve(n);
    // The values go in by position, so this order must stay that of WeatherRecord's fields; two
    // swapped columns would still compile.
    for (size_t i = 0; i < n; ++i) file.m_aRecords.push_back({stamp[i], sun[i], ghi[i], dni[i], dhi[i], air[i], wind[i]});
    // The ground's albedo record by record where the dictionary gives it (NaN: none).
    if (arrays.contains("albedo")) {
        const std::vector<double> albedo = VectorOf(arrays, "albedo", n);
        for (size_t i = 0; i < n; ++i) {
            // A gap in the column leaves the record's albedo as it was built, while a value such
            // as 1.2 refuses the whole dictionary, naming the record counted from 0.
            if (std::isnan(albedo[i])) continue;
            if (!(albedo[i] >= 0 && albedo[i] <= 1))
                throw InputError{FormatUtf8("the weather's albedo %.17g of record %zu is outside 0 … 1", albedo[i], i)};
            file.m_aRecords[i].albedo = albedo[i];
        }
    }
    // read_weather's records of a series run as one, at their own step.
    if (const std::u16string error = CheckWeatherRecords(file, typical); !error.empty()) throw InputError{ToUtf8(error)};
    // Worked out last, from records that have passed the check.
    file.m_sun = SunOfRecords(file);
    return file;
}

py::dict ReadWeather(const std::string& path, const std::optional<std::string>& columnMap,
                     const std::optional<double>& timeZone, const std::optional<std::string>& label,
                     const std::optional<std::vector<double>>& site) {
    std::optional<TableReading> table;
    // Giving one of the four makes the file a measured table, and then the other three are
    // required; with none, the file is read as a weather file.
    if (columnMap || timeZone || label || site) {
        // A measured table: its map, zone, label and site all given.
        if (!columnMap || !timeZone || !label || !site)
            throw InputError{"a measured table needs columns, time_zone, label and site together"};
        std::string error;
        const std::optional<std::map<std::string, std::string>> map = ParseColumnMap(*columnMap, error);
        if (!map) throw InputError{"columns: " + error};
        // fabs of NaN is not <= 14, so the negated test refuses NaN as well.
        if (!(std::fabs(*timeZone) <= 14)) throw InputError{"time_zone must lie within -14 … 14 h"};
        if (*label != "start" && *label != "middle" && *label != "end")
            throw InputError{"label takes 'start', 'middle' or 'end', not '" + *label + "'"};
        // The size is tested first, so the indexing after it is valid; || stops at the first
        // condition that holds.
        if (site->size() != 3 || !(std::fabs((*site)[0]) <= 90) || !(std::fabs((*site)[1]) <= 180) ||
            !((*site)[2] >= kMinElevation && (*site)[2] <= kMaxElevation))
            throw InputError{"site takes (latitude -90 … 90, longitude -180 … 180, elevation -500 … 10000)"};
        table = TableReading{*map, *timeZone, *label, (*site)[0], (*site)[1], (*site)[2], std::nullopt, std::nullopt};
    }
    std::optional<WeatherFile> file;
    {
        // The arguments are C++ values by now, so no Python object is needed inside. An exception
        // thrown here takes the lock back as `release` is destroyed, before pybind11 translates
        // it.
        py::gil_scoped_release release;
        if (table) {
            std::u16string error;
            const std::optional<std::string> content = ReadRegularFile(path, kMaxWeatherFileBytes, error);
            if (!content) throw FileError{ToUtf8(error)};
            file = ReadWeatherTable(*content, *table, error);
            if (!file) throw InputError{ToUtf8(error)};
        } else {
            file = WeatherFileAt(path);
        }
    }
    std::vector<double> columns[8];
    for (const WeatherRecord& r : file->m_aRecords) {
        // Turns rows into columns. The index c pairs these values with the names below, so both
        // lists must keep one order: values[2] is r.ghi and goes out under names[2], "ghi".
        const double values[8] = {r.stamp, r.sun, r.ghi, r.dni, r.dhi, r.airTemperature, r.windSpeed, r.albedo};
        for (int c = 0; c < 8; ++c) columns[c].push_back(values[c]);
    }
    py::dict result;
    const char* const names[8] = {"seconds", "sun_seconds", "ghi", "dni", "dhi", "temp_air", "wind_speed", "albedo"};
    // The albedo is among these eight, taken from the records, which is why the loop over the
    // extra columns passes it over.
    for (int c = 0; c < 8; ++c) result[names[c]] = ArrayOf(columns[c]);
    // The other optional columns the file gives, each under its name.
    for (const int extra : ExtraColumnsPresent(*file))
        if (extra != EXTRA_ALBEDO) result[ExtraName(extra)] = ArrayOf(file->m_aExtras[extra - 1]);
    py::dict location;
    location["latitude"] = file->m_dLatitude;
    location["longitude"] = file->m_dLongitude;
    location["elevation"] = file->m_dElevation;
    result["location"] = location;
    result["format"] = ToUtf8(file->m_strFormat);
    // The step, label and warnings only inform the caller: WeatherOfArrays does not read them
    // back. It does read 'typical', which decides how many records it accepts.
    result["step_minutes"] = file->m_dStepMinutes;
    result["typical"] = file->m_bTypical;
    result["label"] = ToUtf8(file->m_strLabel);
    py::list warnings;
    for (const std::u16string& warning : file->m_aWarnings) warnings.append(ToUtf8(warning));
    result["warnings"] = warnings;
    return result;
}

// A row of a sites table as read_sites gives it (None where it gives nothing).
py::dict RowDict(const SiteRow& row) {
    py::dict d;
    // Tests whether the optional holds a value, not the value itself, so a tilt of 0 stays 0 and
    // does not turn into None. Being generic, it serves whole numbers and doubles alike.
    const auto optional = [](const auto& value) -> py::object { return value ? py::cast(*value) : py::none(); };
    const auto text = [](const std::u16string& value) -> py::object {
        return value.empty() ? py::object(py::none()) : py::object(py::str(ToUtf8(value)));
    };
    d["line"] = row.line;
    // Does not go through `text`, so an empty name stays an empty text where the other texts
    // become None.
    d["name"] = ToUtf8(row.name);
    d["error"] = text(row.error);
    d["latitude"] = row.latitude;
    d["longitude"] = row.longitude;
    d["elevation"] = row.elevation;
    d["time_zone"] = row.timeZone;
    d["azimuth"] = optional(row.panelAzimuth);
    // The key 'tilt' stands for panelElevation. RowOf uses the same pairing on the way back, so
    // both must change together.
    d["tilt"] = optional(row.panelElevation);
    d["pitch"] = optional(row.pitch);
    d["rows"] = optional(row.rows);
    d["panels"] = optional(row.panels);
    d["pmpp"] = optional(row.pmpp);
    d["weather"] = text(row.weather);
    d["horizon"] = text(row.horizon);
    d["tracker"] = text(row.tracker);
    return d;
}

// The row of a dictionary with read_sites' keys: latitude, longitude, elevation and time_zone
// required, the others may be left out or None. Wrong types raise TypeMismatch naming the key.
SiteRow RowOf(const py::dict& d) {
    SiteRow row;
    // None counts as left out, so the empty fields of a row made by RowDict can be handed back as
    // they are.
    const auto given = [&](const char* key) { return d.contains(key) && !d[key].is_none(); };
    const auto number = [&](const char* key, double& value) {
        if (!given(key)) throw InputError{std::string("the site's row has no '") + key + "'"};
        value = NumberOfKey(d, key, "the site's");
    };
    const auto optional = [&](const char* key, auto& value) {
        // Leaves the field as SiteRow sets it up when the key is missing or None.
        if (!given(key)) return;
        const double number = NumberOfKey(d, key, "the site's");
        using Value = typename std::decay_t<decltype(value)>::value_type;
        // The field's own type decides: whole-number fields take 4.0 but refuse 4.5. The bound of
        // 1e9 keeps the cast within a 32-bit int, and NaN fails it.
        if constexpr (std::is_integral_v<Value>) {
            if (!(std::fabs(number) <= 1e9) || number != std::floor(number))
                throw InputError{FormatUtf8("the site's '%s' %.17g is no whole number", key, number)};
        }
        value = static_cast<Value>(number);
    };
    const auto text = [&](const char* key, std::u16string& value) {
        if (!given(key)) return;
        if (!py::isinstance<py::str>(d[key])) throw TypeMismatch{std::string("the site's '") + key + "' is no text"};
        value = FromUtf8(d[key].cast<std::string>());
    };
    if (given("line")) {
        const double line = NumberOfKey(d, "line", "the site's");
        // 2147483647 is the largest 32-bit int, so the cast below cannot overflow. NaN fails the
        // range test.
        if (!(line >= 0 && line <= 2147483647) || line != std::floor(line))
            throw InputError{"the site's 'line' is no line number"};
        row.line = static_cast<int>(line);
    }
    text("name", row.name);
    text("error", row.error);
    number("latitude", row.latitude);
    number("longitude", row.longitude);
    number("elevation", row.elevation);
    number("time_zone", row.timeZone);
    optional("azimuth", row.panelAzimuth);
    optional("tilt", row.panelElevation);
    optional("pitch", row.pitch);
    optional("rows", row.rows);
    optional("panels", row.panels);
    optional("pmpp", row.pmpp);
    text("weather", row.weather);
    text("horizon", row.horizon);
    text("tracker", row.tracker);
    // NumberOfKey lets NaN and infinity through, since both are Python floats; they are stopped
    // here, once the whole row is filled.
    for (const double value : {row.latitude, row.longitude, row.elevation, row.timeZone})
        if (!std::isfinite(value)) throw InputError{"the site's position and time zone must be finite numbers"};
    for (const std::optional<double>& value : {row.panelAzimuth, row.panelElevation, row.pitch})
        if (value && !std::isfinite(*value)) throw InputError{"the site's angles and pitch must be finite numbers"};
    return row;
}

py::list ReadSites(const std::string& path) {
    std::u16string error, warning;
    std::optional<std::vector<SiteRow>> rows;
    {
        // The rows and both texts are declared outside this block because they are turned into
        // Python objects after it, with the lock held again.
        py::gil_scoped_release release;
        const std::optional<std::string> content = ReadRegularFile(path, kMaxTableFileBytes, error);
        if (!content) throw FileError{ToUtf8(error)};
        rows = ReadSitesTable(*content, error, true, {{}, &warning});
    }
    if (!rows) throw InputError{ToUtf8(error)};
    // Comes before the list is built: where the caller's filter turns warnings into errors, the
    // call ends here with that exception and no rows.
    if (!warning.empty() && PyErr_WarnEx(PyExc_UserWarning, ToUtf8(warning).c_str(), 1) != 0)
        throw py::error_already_set();
    py::list list;
    for (const SiteRow& row : *rows) list.append(RowDict(row));
    return list;
}

// A weather run's figures as heliora-cli's JSON has them, the hours as arrays where kept.
py::dict FiguresOf(const WeatherResult& result, const std::u16string& format, bool photovoltaic) {
    // Indexed by the result's kind, which must therefore be 0, 1 or 2 in this order.
    const char* kinds[3] = {"Day Yield", "Month Yield", "Year Yield"};
    py::dict d;
    d["kind"] = kinds[result.m_nKind];
    d["weather_format"] = ToUtf8(format);
    d["records"] = result.m_nRecords;
    d["yield_kwh"] = result.m_dEnergy;
    // Only the first m_nValues bars belong to the run, so the rest of the array is cut off.
    d["bars_kwh"] = ArrayOf(std::vector<double>(result.m_adBars.begin(), result.m_adBars.begin() + result.m_nValues));
    for (const auto& [name, value] : WeatherTotals(result)) d[name] = value;
    // For other systems the key 'losses' is absent altogether, not an empty list.
    if (photovoltaic) {
        py::list losses;
        for (const LossLine& line : result.m_losses.Lines()) {
            py::dict entry;
            entry["stage"] = LossStageName(line.stage);
            entry["energy_kwh"] = line.energy;
            entry["percent"] = line.percent;
            losses.append(entry);
        }
        d["losses"] = losses;
    }
    d["warning"] = ToUtf8(result.m_strWarning);
    // Without kept hours the dict has no 'hourly' key; a caller must test for it.
    if (result.m_aHours.empty()) return d;
    py::dict hourly;
    for (const HourColumn& column : WeatherHourColumns()) {
        // A group is a single character, so this column becomes a list of one-letter texts instead
        // of an array of doubles.
        if (column.kind == HourColumn::kGroup) {
            py::list groups;
            for (const WeatherHour& h : result.m_aHours) groups.append(std::string(1, h.group));
            hourly[column.name] = groups;
            continue;
        }
        // Time columns are rounded to whole numbers; the others keep their values unchanged.
        std::vector<double> values;
        for (const WeatherHour& h : result.m_aHours)
            values.push_back(column.kind == HourColumn::kTime ? std::round(column.value(h)) : column.value(h));
        hourly[column.name] = ArrayOf(values);
    }
    d["hourly"] = hourly;
    return d;
}

// weather_yield: the project (a file, or the default) as it stands or on a site's row, under
// the weather file, the records of read_weather, or the row's file under the folder.
py::dict WeatherYield(const std::optional<std::string>& projectPath, const std::optional<py::dict>& rowDict,
                      const std::optional<std::string>& weatherPath, const std::optional<py::dict>& weatherArrays,
                      const std::optional<std::string>& weatherDir, const Options& options, const std::string& kind,
                      const std::optional<std::vector<int>>& date, const std::optional<int>& dst, bool hourly,
                      bool useSettings) {
    // Options, records and row are turned into C++ values before the lock is released. The file,
    // result and flags are declared out here because they are needed after the block or pointed to
    // by the batch.
    SiteBatch batch;
    batch.kind = KindOf(kind);
    batch.weather = WeatherOptionsOfKeywords(options);
    // A copy of the mount within the options, so it has to be set again whenever batch.weather is
    // replaced, as the settings do below.
    batch.mount = batch.weather.mount;
    batch.hourly = hourly;
    std::optional<WeatherFile> given;
    if (weatherArrays) given = WeatherOfArrays(*weatherArrays);
    const std::optional<SiteRow> row = rowDict ? std::optional<SiteRow>(RowOf(*rowDict)) : std::nullopt;
    SiteResult result;
    std::u16string format;
    bool photovoltaic = true, fileProblem = false;
    std::string settingsProblem;
    {
        py::gil_scoped_release release;
        LoadedProject loaded(projectPath, date, dst);
        const CProjectData& project = loaded.Project();
        // The settings can only be applied now, as their options depend on the yield parameters of
        // the loaded project.
        if (const std::optional<WeatherChoices> settings = SettingsOf(projectPath, useSettings, settingsProblem)) {
            try {
                batch.weather = WeatherOptionsOf(KeywordOptions(options), settings->Options(project.m_YParam));
            } catch (const OptionError& error) {
                throw InputError{error.message};
            }
            batch.mount = batch.weather.mount;
        }
        // Where both records and a path are given, the file takes the records' place.
        if (weatherPath) given = WeatherFileAt(*weatherPath);
        // The batch holds bare pointers, here and to the two file stores below, so what they point
        // to must live until RunSite has returned.
        batch.project = &project;
        batch.weatherFile = given ? &*given : nullptr;
        batch.weatherDir = weatherDir;
        // (A file that cannot be opened is an OSError; one that holds no weather a ValueError.)
        SharedFiles<WeatherFile> weatherFiles(1, [&](const std::string& path, std::u16string& message) {
            // Reads the file once merely to see whether it can be read and drops the content.
            // LoadWeatherFile gives an empty pointer for an unreadable file and for one without
            // weather alike, and the flag later chooses between FileError and InputError.
            fileProblem = fileProblem || !ReadRegularFile(path, kMaxWeatherFileBytes, message);
            std::shared_ptr<const WeatherFile> file = LoadWeatherFile(path, message);
            if (file) format = file->m_strFormat;
            return file;
        });
        SharedFiles<CurveSamples> horizons(1, [&](const std::string& path, std::u16string& message) {
            std::shared_ptr<const CurveSamples> profile = LoadHorizonFile(path, message);
            // A missing profile sets the flag whatever the cause, so a horizon file that opens but
            // gives no profile is raised as FileError too.
            fileProblem = fileProblem || !profile;
            return profile;
        });
        batch.weatherFiles = &weatherFiles;
        batch.horizons = &horizons;
        if (!batch.WeatherRun()) throw InputError{"weather_yield needs a weather file, its records or a folder of them"};
        // With a row's own file the format is instead set by the loader above, while RunSite runs.
        if (given) format = given->m_strFormat;
        // System type 0 is the one whose losses FiguresOf lists.
        photovoltaic = project.m_YParam.m_nSystemType == 0;
        if (row) {
            // RunSite reports a failure inside the result, as a message without a yield, which is
            // looked at after the block. The other branch throws at once.
            result = RunSite(*row, batch);
        } else {
            // The project as it stands, checked as heliora-cli yield --weather checks it.
            CYParam y = project.m_YParam;
            // Works on y, a copy of the yield parameters, because the project is const here.
            YieldInputs inputs{project.m_AParam, project.m_RParam, y, project.m_aCurveSamples[CURVE_HORIZON]};
            // Comes before the configuration and the run, so inputs that do not hold together
            // never reach the calculation.
            const YieldValidation validation = ValidateYieldInputs(inputs.m_site, inputs.m_refraction, inputs.m_yield);
            if (!validation.Ok()) throw InputError{ToUtf8(OneLine(validation.m_aMessages))};
            ShowConfiguration(inputs.m_yield);
            if (std::u16string refusal = WeatherChoicesRefusal(batch.weather, inputs.m_yield, false); !refusal.empty())
                throw InputError{ToUtf8(refusal)};
            std::optional<WeatherResult> run = RunWeatherYield(inputs, *given, batch.kind, batch.weather, hourly);
            if (!run->m_strRefusal.empty()) throw InputError{ToUtf8(run->m_strRefusal)};
            // Fills the same two fields that RunSite gives, so the code after the block treats
            // both ways alike. The energy is read before `run` is moved from.
            result.yield = run->m_dEnergy;
            result.weather = std::move(run);
        }
    }
    // Given with the lock held again and before the result is judged, so the warning also appears
    // when RunSite failed.
    WarnOfSettings(settingsProblem);
    // The flag set by the two loaders decides whether the same message becomes an OSError or a
    // ValueError.
    if (!result.yield) {
        if (fileProblem) throw FileError{ToUtf8(result.message)};
        throw InputError{ToUtf8(result.message)};
    }
    return FiguresOf(*result.weather, format, photovoltaic);
}

// clear_sky_yield: the Part's yield run on the project, as heliora-cli yield --day, --month
// or --year gives it.
py::dict ClearSkyYield(const std::optional<std::string>& projectPath, const std::string& kind,
                       const std::optional<std::vector<int>>& date, const Options& options, bool useSettings) {
    const int runKind = KindOf(kind);
    FieldMount mount;
    try {
        // Parsed before the project is loaded, so a wrong value is refused without opening a file.
        // The result stands if there are no settings.
        mount = TrackerOptionsOf(KeywordOptions(options));
    } catch (const OptionError& error) {
        throw InputError{error.message};
    }
    // The parser does not see keywords it never asks for, so each name is compared with the
    // tracker's options, in their spelling with dashes.
    for (const auto& [name, value] : options)
        if (std::find(kTrackerOptions.begin(), kTrackerOptions.end(), OptionName(name)) == kTrackerOptions.end())
            throw InputError{"clear_sky_yield takes no option '" + name + "'"};
    // No daylight saving is passed, so the project's own setting stands.
    LoadedProject loaded(projectPath, date, std::nullopt);
    CProjectData& project = loaded.Project();
    std::string settingsProblem;
    if (const std::optional<WeatherChoices> settings = SettingsOf(projectPath, useSettings, settingsProblem)) {
        try {
            // Parses the keywords a second time, now together with the mount the settings give for
            // this project's yield parameters.
            mount = TrackerOptionsOf(KeywordOptions(options), settings->MountFor(project.m_YParam));
        } catch (const OptionError& error) {
            throw InputError{error.message};
        }
    }
    // The lock is still held here. If the caller's filter turns the warning into an error, the
    // call ends before anything is computed.
    WarnOfSettings(settingsProblem);
    YieldResult result;
    // Declared outside the block because its bars are read after it.
    CYieldView view;
    {
        py::gil_scoped_release release;
        // A reference into the project, not a copy: the yield, its text and its unit are read from
        // project.m_YParam after the block.
        CYParam& y = project.m_YParam;
        const YieldValidation validation = ValidateYieldInputs(project.m_AParam, project.m_RParam, y);
        if (!validation.Ok()) throw InputError{ToUtf8(OneLine(validation.m_aMessages))};
        ShowConfiguration(y);
        CYieldCalc calc({project.m_AParam, project.m_RParam, y, project.m_aCurveSamples[CURVE_HORIZON]}, YieldPath::kFast,
                        mount);
        // KindOf lets only three kinds through, so the last branch is the year.
        result = runKind == YIELD_DAY     ? calc.RunDayYield()
                 : runKind == YIELD_MONTH ? *calc.RunMonthYield(nullptr)
                                          : *calc.RunYearYield(nullptr);
        CurveRecords curves;
        view.ShowRun(result, y, curves, 250);
    }
    const CYParam& y = project.m_YParam;
    // Refers into `view`, which must not change while the bars are read.
    const CYieldSeries& series = view.m_aSeries[view.m_nCurrentSeries];
    std::vector<double> raw, energy;
    // Only the first m_nSlots bars are in use. Entry b of both lists comes from the same bar.
    for (int b = 0; b < series.m_nSlots; ++b) {
        raw.push_back(series.m_aBar[b].m_dRaw);
        energy.push_back(series.m_aBar[b].m_dEnergy);
    }
    py::dict d;
    d["kind"] = ToUtf8(y.m_strYieldKind);
    d["yield_kwh"] = y.m_dYield;
    d["text"] = ToUtf8(y.m_strYield);
    d["unit"] = ToUtf8(y.m_strYieldUnit);
    // Calibration and day length come straight from the run's result, while the yield and its
    // texts come from the yield parameters.
    d["calibration"] = result.m_dCalibration;
    d["day_length"] = result.m_dDayLength;
    d["bars_raw"] = ArrayOf(raw);
    d["bars"] = ArrayOf(energy);
    d["bars_unit"] = ToUtf8(series.m_strUnit);
    return d;
}

// A site's line of the weather batch's table: its figures, or the message it failed with.
std::string SiteLine(const py::dict& rowDict, const std::optional<double>& yield, const std::optional<double>& poa,
                     const std::string& message) {
    // The row goes through RowOf's checks even when the line carries a message, so a failed site
    // still needs its position and time zone.
    const SiteRow row = RowOf(rowDict);
    // The closing true is also passed to SitesCsvHeader for SITES_HEADER; change the two together
    // so that lines and header agree.
    return SiteCsvLine(row, {yield, poa, OneLine({FromUtf8(message)}), std::nullopt}, true);
}

}  // namespace

// No argument has a default, so the Python side must pass each one, with None where an optional is
// not used. The names are matched to the C++ parameters by position.
void AddRunFunctions(py::module_& module) {
    module.def("read_weather", &ReadWeather, py::arg("path"), py::arg("columns"), py::arg("time_zone"), py::arg("label"),
               py::arg("site"));
    module.def("read_sites", &ReadSites, py::arg("path"));
    module.def("weather_yield", &WeatherYield, py::arg("project"), py::arg("row"), py::arg("weather_path"),
               py::arg("weather_arrays"), py::arg("weather_dir"), py::arg("options"), py::arg("kind"), py::arg("date"),
               py::arg("dst"), py::arg("hourly"), py::arg("use_settings"));
    module.def("clear_sky_yield", &ClearSkyYield, py::arg("project"), py::arg("kind"), py::arg("date"), py::arg("options"),
               py::arg("use_settings"));
    module.def("site_line", &SiteLine, py::arg("row"), py::arg("yield_kwh"), py::arg("poa_global_kwh_m2"),
               py::arg("message"));
    module.attr("SITES_HEADER") = SitesCsvHeader(true);
}
