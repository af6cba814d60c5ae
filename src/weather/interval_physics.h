#pragma once

#include <array>
#include <optional>

#include "project/civil_time.h"
#include "weather/electrical.h"
#include "weather/sky_model.h"
#include "weather/weather_file.h"
#include "weather/weather_options.h"
#include "yield/field_optics.h"
#include "yield/panel_field.h"

// The physics of one interval of weather on a field, as one function of its inputs: the
// run's loop, its sums, the loss diagram and the hourly table all read the value it gives.

// The sun of one interval at the site.
struct IntervalSun {
    double zenith = 0, azimuth = 0;  // degrees (refraction included; from north through east)
    int dayOfYear = 1;
    int horizonIndex = 0;  // the half-degree index of its azimuth into the horizon profile
    SkySun sky;            // its terms of the sky model, for every group's plane
};
// The sun at the zenith angle and azimuth (degrees) of an interval whose light holds at the
// instant, for the sky model.
IntervalSun IntervalSunOf(double zenithDegrees, double azimuthDegrees, UtcSeconds instant, SkyModel model);

// One interval for one panel group.
struct WeatherHour {
    UtcSeconds stamp = 0, sun = 0;  // the record's time and its sun's instant, UTC
    double zenith = 0, azimuth = 0;  // degrees (refraction included; from north through east)
    double ghi = 0, dni = 0, dhi = 0, airTemperature = 0, windSpeed = 0;
    char group = 'S';                // 'S', or 'E' and 'W' of an EW field, 'T' on trackers
    double surfaceTilt = 0, surfaceAzimuth = 0;  // degrees: the plane at this instant
    std::optional<double> trackerTheta;          // degrees: a single-axis tracker's rotation, the sun up
    double aoi = 0;                  // angle of incidence, degrees (where asked for)
    double poaBeam = 0, poaSky = 0, poaGround = 0, poaGlobal = 0, poaEffective = 0;  // W/m²
    double skyView = 1;  // the factor on the isotropic sky: the horizon's and the rows' (field mean)
    double poaBack = 0, poaBackEffective = 0;  // W/m² on the rear (bifacial panels; else 0)
    double cellTemperature = 0;     // °C
    double dcEnergy = 0;            // kWh of the group's panels before the inverter (thermal: the heat)
    double energy = 0;              // kWh of the group's panels at the grid (without the chain: dcEnergy)
};

// The energy of an interval of an hour, kWh: photovoltaic panels of their Pmpp (W at
// standard test conditions, 1000 W/m² and 25 °C) under the effective irradiance (W/m²),
// derated by the cell temperature (°C, TemperatureDerate) and the lumped losses; thermal
// collectors of the gross surface (m²) and efficiency (per cent).
double PhotovoltaicEnergy(int panels, double pmppWatts, double poaEffective, double cellTemperature,
                          const WeatherOptions& options);
double ThermalEnergy(int panels, double grossSurface, double efficiencyPercent, double poaEffective);

// The field as a run prepares it once for all its intervals.
struct PreparedField {
    const PanelField& field;
    const CYParam& yield;
    const FieldOptics& front;
    const FieldOptics* rear = nullptr;   // bifacial panels' rear (the stack without coatings); none: monofacial
    const Inverter* inverter = nullptr;  // the chain's; none without it
};

// One group's interval and what it is at each stage of the loss diagram.
struct GroupStages {
    WeatherHour hour;
    // W/m², one effect more at each: the global horizontal, the open plane, the horizon past
    // it (direct and circumsolar), the rows too, the diffuse shading, the optics, and the
    // cells' (the rear's share on bifacial panels). Photovoltaic fields only.
    double ghi = 0, plane = 0, horizon = 0, rows = 0, diffuseShading = 0, optics = 0, cells = 0;
    // kWh of the group's modules at the cells' light: at 25 °C, and at their temperature.
    double powerAt25 = 0, powerAtTemperature = 0;
};

// An interval of the field: its groups, and the field's DC, inverter and AC energies.
struct IntervalStages {
    std::array<std::optional<GroupStages>, 2> groups;  // S, or E and W, or T; none without panels
    double dc = 0;                 // kWh of the field before the inverter (thermal: the heat)
    double inverterUnclipped = 0;  // kWh: η × DC before the rating cuts it (the DC without an inverter)
    double clipped = 0;            // kWh the inverter's rating cut
    double ac = 0;                 // kWh at the grid (the DC without an inverter)
};

// The interval's physics: for each group, the plane at the sun (fixed, or the tracker's),
// the direct light past the horizon and the rows, the sky's diffuse light by the chosen model
// (its circumsolar part shaded with the beam, its isotropic part by the horizon's and the
// rows' sky view, the horizon band by its share), the ground's (open, and seen between the
// rows), the stack's optics relative to normal incidence, the rear's light and optics, the
// cells' irradiance, Faiman's module temperature, the DC energy (the lumped chain, the
// module model less the DC losses, or the collector's heat); then the field's inverter and
// its share of the AC energy per group. `withAngles`: the angle of incidence into each hour.
IntervalStages IntervalPhysics(const WeatherRecord& weather, const IntervalSun& sun, const PreparedField& field,
                               const WeatherOptions& choices, bool withAngles);
