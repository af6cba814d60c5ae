#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "weather/interval_physics.h"
#include "weather/loss_diagram.h"
#include "weather/weather_file.h"
#include "weather/weather_options.h"
#include "yield/yield_calc.h"

class IYieldProgress;

// A site as the weather messages write it: "45.000 N, 8.000 E" (degrees, negative south and west).
std::u16string SiteText(double latitude, double longitude);


// Why the options do not fit the field (photovoltaic or thermal), empty where they do; with
// `losses` the loss diagram asked for too.
std::u16string WeatherChoicesRefusal(const WeatherOptions& weather, const CYParam& yield, bool losses);

struct WeatherResult {
    int m_nKind = YIELD_YEAR;
    double m_dEnergy = 0;  // kWh of the field
    double m_dDcEnergy = 0;  // kWh before the inverter (without the chain: m_dEnergy)
    double m_dClipping = 0;  // kWh the inverter's rating cut
    int m_nSlots = 0;      // hours 0 … 23, days 1 … 31 or months 1 … 12
    int m_nValues = 0;     // slots with records
    std::array<double, kMaxYieldSlots> m_adBars{};  // kWh per slot
    // Irradiation over the run, kWh/m² (on the plane: the mean of the groups by their panels).
    double m_dGhi = 0, m_dPoaGlobal = 0, m_dPoaEffective = 0;
    double m_dPoaBack = 0;       // kWh/m² on the rear (bifacial panels)
    // The rear's part of the cells' effective irradiation over the front's: Σ φ × rear
    // effective × (1 − rear loss) / Σ front effective (bifacial panels; else 0).
    double m_dBifacialGain = 0;
    double m_dCellTemperature = 0;   // °C, the mean weighted by the effective irradiance
    double m_dPerformanceRatio = 0;  // energy ÷ (rated power × POA global ÷ rating irradiance)
    int m_nRecords = 0;              // records of the run
    LossDiagram m_losses;            // photovoltaic fields: the energy from the irradiation to the grid
    std::vector<WeatherHour> m_aHours;  // each record and group, when asked for
    std::u16string m_strWarning;     // the weather file's site is not the project's
    std::u16string m_strRefusal;     // why the file cannot give the run; nothing was computed
};

// Why the file's records, in the project's local standard time (zoneHours), cannot give a
// run of the kind (YIELD_DAY, YIELD_MONTH, YIELD_YEAR) for the date; empty when they can.
std::u16string CoverageRefusal(const WeatherFile& file, int kind, std::chrono::year_month_day date, double zoneHours);

// The yield of the project's panel field under the file's weather: per hourly record the
// exact sun at the project's site, the direct light on each group's plane with horizon and
// row shading, the sky's diffuse light by the model, the ground's, the layer stack's optics
// relative to normal incidence, the cell temperature and the energy. The performance
// ratio divides by the field's rated power at standard test conditions. A day or month run
// takes the records of the project's date's day or month (local standard time); a year run
// all of them. Progress and stop as the clear-sky runs have them (per day of records). A
// file that does not cover the run is refused (m_strRefusal): a year needs records in all
// twelve months (8760 at least), a month or day run its month or day.
std::optional<WeatherResult> RunWeatherYield(const YieldInputs& inputs, const WeatherFile& file, int kind,
                                             const WeatherOptions& options, bool hourly,
                                             IYieldProgress* progress = nullptr, const RunSetup& setup = {});
