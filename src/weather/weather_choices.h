#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "weather/weather_run.h"

// What a project holds beyond its file's format: the weather window's file and model
// choices, and the panels' mount (fixed rows or trackers). They are kept beside the project
// file as NAME.heliora-weather (JSON, with a format version; files without one read as
// before); the project file itself keeps its bytes.
struct WeatherChoices {
    std::u16string m_strFile;  // the weather file's full path; empty: none chosen
    int m_nSky = 0;            // 0 Perez, 1 Hay–Davies, 2 isotropic
    double m_dAlbedo = 0.2;
    double m_dLossPercent = 14;
    double m_dGammaPercent = -0.4;  // per kelvin
    int m_nOptics = 0;              // 0 the physical model, 1 the coating factors
    double m_dU0 = kFaimanU0;       // W/m²K
    double m_dU1 = kFaimanU1;       // W·s/m³K
    FieldMount m_mount;             // the yield window's mount: fixed rows or trackers, its axis's
                                    // own tilt (0° unless set); its azimuth is the panel field's (MountFor)
    BifacialOptions m_bifacial;     // the weather window's bifacial panels
    ElectricalChain m_chain;        // photovoltaic: the module model, DC losses and inverter (off: lumped losses)
    bool m_bCollectorCurve = false;  // thermal: the collector's curve instead of the constant efficiency
    CollectorCurve m_collector;
    double m_dFluidTemperature = 50;  // °C

    bool operator==(const WeatherChoices&) const = default;
    // The panels' mount for the record: on trackers, the panel azimuth field stands for the
    // axis's azimuth; the axis's tilt is its own, never the panel's elevation.
    FieldMount MountFor(const CYParam& y) const;
    // The run's options of these choices, for the record.
    WeatherOptions Options(const CYParam& y) const;
};

// The file beside a project file that holds its weather choices: Roof.heliora → Roof.heliora-weather.
std::string WeatherChoicesPath(const std::string& projectPath);

// The largest choices file that is read: far beyond the few hundred bytes of a real one.
inline constexpr size_t kMaxWeatherChoicesBytes = size_t{1} << 20;

// The choices as JSON, and back: nothing for a text that is no JSON object; a value of the
// wrong kind or out of its range (albedo 0 … 1, loss 0 … 100 %, γ −1 … 0 %/K, u0 5 … 100 W/m²K, u1 0 … 50 W·s/m³K, sky perez,
// haydavies or isotropic, optics physical or part;
// bifacial: bifaciality 0 … 1, height_above_ground 0.01 … 100 m, rear_loss_percent 0 … 100;
// chain: module lumped, simple or huld, cell_type csi, cis or cdte, soiling_percent,
// wiring_percent, mismatch_percent and other_dc_loss_percent 0 … 100 (a file's older
// dc_loss_percent is the last), dc_ac_ratio 0.5 … 3; collector: eta0 0 … 1, a1 0 … 20, a2 0 … 1, fluid_temperature −30 … 200)
// keeps its default, and `refused` names it, its value and its range.
std::string WeatherChoicesJson(const WeatherChoices& choices);
std::optional<WeatherChoices> ParseWeatherChoices(const std::string& json, std::vector<std::u16string>& refused);

// The choices file beside a project, read: its choices (the defaults where it has none or
// a value was refused) and what could not be read of it (empty when all was, or when there
// is no file), a message for the user.
struct WeatherChoicesReading {
    WeatherChoices m_choices;
    std::u16string m_strProblem;
};
WeatherChoicesReading ReadWeatherChoicesFile(const std::string& path);
