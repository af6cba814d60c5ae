#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "weather/weather_run.h"
#include "yield/panel_field.h"

// The choices of a run given as texts by name, as heliora-cli's options and the Python
// module's keywords give them, read and checked in one place for both.

// A choice that is refused: its message names the option as the front end shows it.
struct OptionError {
    std::string message;
};

// What a front end was given: the options by their names as heliora-cli writes them without
// the dashes ("dc-loss"), and how its messages show a name ("--dc-loss", "dc_loss").
class OptionTexts {
public:
    virtual ~OptionTexts() = default;
    // The option's text; nothing where it was not given or is a flag.
    virtual std::optional<std::string> Value(std::string_view name) const = 0;
    // Whether the option or flag was given.
    virtual bool IsSet(std::string_view name) const = 0;
    virtual std::string Shown(std::string_view name) const = 0;
};

// A number within its range, or the fallback when not given; an OptionError otherwise.
// `name` is the option as the message shows it.
double NumberOption(const std::optional<std::string>& text, double fallback, double lo, double hi,
                    const std::string& name);
// The fields of a comma-separated list ("0.78,3.5,0.015"), empty ones included.
std::vector<std::string> CommaFields(const std::string& text);

// The options of a tracker: tracker single|dual with axis-tilt (0 … 45), axis-azimuth
// (0 … 360), max-angle (0 … 90), backtrack 0|1 and cross-axis-tilt (−30 … 30); fixed rows
// without tracker, whose companions it then refuses. Each option not given keeps the base's
// value (a project's settings kept beside it); a base tracker takes the companions alone.
inline const std::vector<std::string> kTrackerOptions = {"tracker", "axis-tilt", "axis-azimuth", "max-angle", "backtrack",
                                                         "cross-axis-tilt"};
FieldMount TrackerOptionsOf(const OptionTexts& options, const FieldMount& base = {});

// The options WeatherOptionsOf reads besides the tracker's, and its one flag.
inline const std::vector<std::string> kWeatherValuedOptions = {
    "sky", "albedo", "loss", "gamma", "optics", "u0", "u1", "bifaciality", "height-above-ground", "rear-loss",
    "module", "cell-type", "dc-loss", "dc-ac", "collector", "fluid-temperature", "gaps"};
inline const std::vector<std::string> kWeatherFlags = {"bifacial"};
// Whether WeatherOptionsOf reads the option of that name.
bool IsWeatherOption(std::string_view name);

// The sky model an option names (perez, haydavies, isotropic; Perez when not given).
SkyModel SkyOption(const OptionTexts& options, SkyModel base = SkyModel::kPerez);

// Bifacial panels: bifacial with bifaciality (0 … 1), height-above-ground (0.01 … 100 m)
// and rear-loss (0 … 100 %); the companions without bifacial are refused.
BifacialOptions BifacialOptionsOf(const OptionTexts& options, const BifacialOptions& base = {});

// The photovoltaic chain: on with module simple|huld (cell-type csi|cis|cdte with huld),
// dc-loss (P, the others', or S,W,M,O: soiling, wiring, mismatch, others; each 0 … 100 %) or
// dc-ac (0.5 … 3), which replace the lumped loss.
ElectricalChain ChainOptionsOf(const OptionTexts& options, const ElectricalChain& base = {});

// Every choice of a weather run: sky, albedo, loss and gamma (per cent, their old fractions
// refused), optics physical|part, u0, u1, the tracker, the bifacial panels, the chain, and a
// thermal field's collector ETA0,A1,A2 with its fluid-temperature.
WeatherOptions WeatherOptionsOf(const OptionTexts& options, const WeatherOptions& base = {});
