// The typical-year weather readers (PVGIS JSON and CSV, EPW), and the year run on what they
// accept.
// Invariants: a file is read whole or not at all; what is read has 24 … 8784 hourly
// records with finite times and irradiance of at least 0; the year run on the default
// project refuses a file that covers no year, or takes every record and gives finite
// figures of at least 0.
#include <cmath>
#include <string>

#include "fuzz_check.h"
#include "project/project_data.h"
#include "weather/weather_file.h"
#include "weather/weather_run.h"

namespace {

bool FiniteNotNegative(double value) { return std::isfinite(value) && value >= 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::u16string error;
    const std::optional<WeatherFile> file =
        ReadWeatherFile(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!file) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(file->m_aRecords.size() >= 24 && file->m_aRecords.size() <= 8784);
    for (const WeatherRecord& r : file->m_aRecords) {
        FUZZ_CHECK(std::isfinite(r.stamp) && std::isfinite(r.sun));
        FUZZ_CHECK(std::isfinite(r.ghi) && r.ghi >= 0 && std::isfinite(r.dni) && r.dni >= 0 && std::isfinite(r.dhi) &&
                   r.dhi >= 0);
    }

    static const CProjectData project;
    const YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam,
                             project.m_aCurveSamples[CURVE_HORIZON]};
    const std::optional<WeatherResult> year = RunWeatherYield(inputs, *file, YIELD_YEAR, WeatherOptions{}, false);
    FUZZ_CHECK(year.has_value());
    // A file that does not cover a year is refused, with its reason, before any computing.
    if (!year->m_strRefusal.empty()) return 0;
    FUZZ_CHECK(year->m_nRecords == static_cast<int>(file->m_aRecords.size()));
    FUZZ_CHECK(FiniteNotNegative(year->m_dEnergy) && FiniteNotNegative(year->m_dGhi) &&
               FiniteNotNegative(year->m_dPoaGlobal) && FiniteNotNegative(year->m_dPoaEffective) &&
               FiniteNotNegative(year->m_dPerformanceRatio) && std::isfinite(year->m_dCellTemperature));
    for (const double bar : year->m_adBars) FUZZ_CHECK(FiniteNotNegative(bar));
    return 0;
}
