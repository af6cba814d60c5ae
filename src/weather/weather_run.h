#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "solar/sun_at_instants.h"
#include "weather/electrical.h"
#include "weather/loss_diagram.h"
#include "weather/sky_model.h"
#include "optics/physical_optics.h"
#include "weather/weather_file.h"
#include "yield/field_optics.h"
#include "yield/panel_field.h"
#include "yield/yield_calc.h"

class IYieldProgress;

// Bifacial panels: their rear side's light adds to the front's, by the rows' view factors.
struct BifacialOptions {
    bool on = false;
    double bifaciality = 0.70;         // the rear's efficiency over the front's, 0 … 1
    double heightAboveGround = 1.5;    // metres, the rows' axis or panel centre
    double rearLossPercent = 5;        // the rear's shading and mismatch loss

    bool operator==(const BifacialOptions&) const = default;
};

// The choices of a weather run.
struct WeatherOptions {
    SkyModel sky = SkyModel::kPerez;
    double albedo = 0.2;                 // the ground's reflectance, 0 … 1
    double lossPercent = 14;             // photovoltaic system losses
    double gammaPercentPerKelvin = -0.4;  // photovoltaic power per kelvin of cell temperature above 25 °C
    OpticsModel optics = OpticsModel::kPhysical;  // the stack's transmission by physics, or by coating factors
    double glassAbsorption = kDefaultGlassAbsorption;  // K·L of the physical model
    double u0 = kFaimanU0;  // W/m²K, Faiman's constant heat loss
    double u1 = kFaimanU1;  // W·s/m³K, Faiman's wind-dependent heat loss
    FieldMount mount;       // fixed rows, or trackers
    BifacialOptions bifacial;
    ElectricalChain chain;                  // photovoltaic: module model, DC losses, inverter
    std::optional<CollectorCurve> collector;  // thermal: the certified curve, or the constant efficiency
    double fluidTemperature = 50;           // °C, the collector's mean fluid temperature
    // The fast path takes each record's sun from the geocentric sun over the file's span and
    // leaves out the hours of no light with the sun down; the reference computes the exact
    // algorithm at every record and every hour, what the tests hold the fast path to.
    YieldPath path = YieldPath::kFast;
    // The stack's plane-free ratios (front, and the rear's without coatings), made once by
    // ShareStackRatios for the runs of a batch, which share the project's stack; without them
    // each run makes its own.
    std::shared_ptr<const StackRatios> frontStack, rearStack;
};

// The stack's ratios into the options, for the runs of a batch on that stack.
void ShareStackRatios(const CRParam& stack, WeatherOptions& options);


// A site as the weather messages write it: "45.000 N, 8.000 E" (degrees, negative south and west).
std::u16string SiteText(double latitude, double longitude);


// The energy of one hour, kWh: photovoltaic panels of their Pmpp (W at standard test
// conditions, 1000 W/m² and 25 °C) under the effective irradiance (W/m²), derated by the
// cell temperature (°C) and the losses; thermal collectors of the gross surface (m²) and
// efficiency (per cent).
double PhotovoltaicEnergy(int panels, double pmppWatts, double poaEffective, double cellTemperature,
                          const WeatherOptions& options);
double ThermalEnergy(int panels, double grossSurface, double efficiencyPercent, double poaEffective);

// Why the options do not fit the field (photovoltaic or thermal), empty where they do; with
// `losses` the loss diagram asked for too.
std::u16string WeatherChoicesRefusal(const WeatherOptions& weather, const CYParam& yield, bool losses);

// One record for one panel group, as the run computed it.
struct WeatherHour {
    UtcSeconds stamp = 0, sun = 0;  // the record's time and its sun's instant, UTC
    double zenith = 0, azimuth = 0;  // degrees (refraction included; from north through east)
    double ghi = 0, dni = 0, dhi = 0, airTemperature = 0, windSpeed = 0;
    char group = 'S';                // 'S', or 'E' and 'W' of an EW field, 'T' on trackers
    double surfaceTilt = 0, surfaceAzimuth = 0;  // degrees: the plane at this instant
    std::optional<double> trackerTheta;          // degrees: a single-axis tracker's rotation, the sun up
    double aoi = 0;                  // angle of incidence, degrees
    double poaBeam = 0, poaSky = 0, poaGround = 0, poaGlobal = 0, poaEffective = 0;  // W/m²
    double skyView = 1;  // the factor on the isotropic sky: the horizon's and the rows' (field mean)
    double poaBack = 0, poaBackEffective = 0;  // W/m² on the rear (bifacial panels; else 0)
    double cellTemperature = 0;     // °C
    double dcEnergy = 0;            // kWh of the group's panels before the inverter (thermal: the heat)
    double energy = 0;              // kWh of the group's panels at the grid (without the chain: dcEnergy)
};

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
                                             IYieldProgress* progress = nullptr);
