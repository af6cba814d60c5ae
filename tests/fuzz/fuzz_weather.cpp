// The typical-year weather readers (PVGIS JSON and CSV, EPW).
// Invariants: a file is read whole or not at all; what is read has 24 … 8784 hourly
// records with finite times and irradiance of at least 0.
#include <cmath>
#include <string>

#include "fuzz_check.h"
#include "weather/weather_file.h"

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
    return 0;
}
