/*
 * Gives a finished weather run's numbers the names under which they are written out. The totals
 * are copied from the result into name and value pairs, while the hourly table is described by
 * columns that each hold a name, a kind and a function reading one WeatherHour. A writer goes
 * through the columns for each record and must look at the kind before it calls the function,
 * because the group column has none.
 */
#include "weather/weather_tables.h"

#include <limits>

// The order of the pairs is the order of output. The names are string literals, so the pairs stay
// valid after the result is gone.
std::vector<std::pair<const char*, double>> WeatherTotals(const WeatherResult& r) {
    return {{"ghi_kwh_m2", r.m_dGhi},
            {"poa_global_kwh_m2", r.m_dPoaGlobal},
            {"poa_effective_kwh_m2", r.m_dPoaEffective},
            {"poa_back_kwh_m2", r.m_dPoaBack},
            {"bifacial_gain", r.m_dBifacialGain},
            {"dc_kwh", r.m_dDcEnergy},
            {"ac_kwh", r.m_dEnergy},
            {"clipping_kwh", r.m_dClipping},
            {"temp_cell_mean", r.m_dCellTemperature},
            {"performance_ratio", r.m_dPerformanceRatio}};
}

// The table is built at the first call and shared by later ones, so the reference stays valid
// until the program ends.
const std::vector<HourColumn>& WeatherHourColumns() {
    using H = const WeatherHour&;
    // The lambdas capture nothing, which lets them convert to the plain function pointer of
    // HourColumn. Here energy_kwh and p_ac_kwh read the same field, so the two columns agree in
    // every record.
    static const std::vector<HourColumn> columns = {
        {"time_utc", HourColumn::kTime, [](H h) { return h.stamp; }},
        {"sun_time_utc", HourColumn::kTime, [](H h) { return h.sun; }},
        {"zenith", HourColumn::kNumber, [](H h) { return h.zenith; }},
        {"azimuth", HourColumn::kNumber, [](H h) { return h.azimuth; }},
        {"ghi", HourColumn::kNumber, [](H h) { return h.ghi; }},
        {"dni", HourColumn::kNumber, [](H h) { return h.dni; }},
        {"dhi", HourColumn::kNumber, [](H h) { return h.dhi; }},
        {"temp_air", HourColumn::kNumber, [](H h) { return h.airTemperature; }},
        {"wind_speed", HourColumn::kNumber, [](H h) { return h.windSpeed; }},
        {"group", HourColumn::kGroup, nullptr},
        {"aoi", HourColumn::kNumber, [](H h) { return h.aoi; }},
        {"poa_beam", HourColumn::kNumber, [](H h) { return h.poaBeam; }},
        {"poa_sky", HourColumn::kNumber, [](H h) { return h.poaSky; }},
        {"poa_ground", HourColumn::kNumber, [](H h) { return h.poaGround; }},
        {"poa_global", HourColumn::kNumber, [](H h) { return h.poaGlobal; }},
        {"poa_effective", HourColumn::kNumber, [](H h) { return h.poaEffective; }},
        {"temp_cell", HourColumn::kNumber, [](H h) { return h.cellTemperature; }},
        {"energy_kwh", HourColumn::kNumber, [](H h) { return h.energy; }},
        {"surface_tilt", HourColumn::kNumber, [](H h) { return h.surfaceTilt; }},
        {"surface_azimuth", HourColumn::kNumber, [](H h) { return h.surfaceAzimuth; }},
        {"tracker_theta", HourColumn::kNumber,
         [](H h) { return h.trackerTheta.value_or(std::numeric_limits<double>::quiet_NaN()); }},
        {"sky_view", HourColumn::kNumber, [](H h) { return h.skyView; }},
        {"poa_back", HourColumn::kNumber, [](H h) { return h.poaBack; }},
        {"poa_back_effective", HourColumn::kNumber, [](H h) { return h.poaBackEffective; }},
        {"p_dc_kwh", HourColumn::kNumber, [](H h) { return h.dcEnergy; }},
        {"p_ac_kwh", HourColumn::kNumber, [](H h) { return h.energy; }},
    };
    return columns;
}
