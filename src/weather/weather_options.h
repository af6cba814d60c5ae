#pragma once

#include <memory>
#include <optional>

#include "optics/physical_optics.h"
#include "weather/electrical.h"
#include "weather/sky_model.h"
#include "yield/field_optics.h"
#include "yield/panel_field.h"
#include "yield/yield_calc.h"

// Bifacial panels: their rear side's light adds to the front's, by the rows' view factors.
struct BifacialOptions {
    bool on = false;
    double bifaciality = 0.70;         // the rear's efficiency over the front's, 0 … 1
    double heightAboveGround = 1.5;    // metres, the rows' axis or panel centre
    double rearLossPercent = 5;        // the rear's shading and mismatch loss

    bool operator==(const BifacialOptions&) const = default;
};

// The user's choices of a weather run.
struct WeatherOptions {
    SkyModel sky = SkyModel::kPerez;
    double albedo = 0.2;                 // the ground's reflectance, 0 … 1
    // The file's albedo, record by record where it gives one, in place of `albedo` (not where
    // an albedo was chosen).
    bool fileAlbedo = true;
    // A series' gaps left out of its runs (their share of the clear-sky light told) instead of
    // refusing a run over one.
    bool skipGaps = false;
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
};

// How a run is carried out, beside what it computes.
struct RunSetup {
    // The fast path takes each record's sun from the geocentric sun over the file's span and
    // leaves out the hours of no light with the sun down; the reference computes the
    // algorithm at every record and every hour, what the tests hold the fast path to.
    YieldPath path = YieldPath::kFast;
    // The stack's plane-free ratios (front, and the rear's without coatings), made once by
    // SharedStacks for the runs of a batch, which share the project's stack; without them
    // each run makes its own.
    std::shared_ptr<const StackRatios> frontStack, rearStack;
};

// The setup of the runs of a batch on one stack: its ratios made once.
RunSetup SharedStacks(const CRParam& stack, const WeatherOptions& options, YieldPath path = YieldPath::kFast);

// The rear glass of a bifacial panel: the same stack without its coatings.
CRParam RearStack(const CRParam& front);
