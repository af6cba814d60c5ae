#include "weather/interval_physics.h"

#include <algorithm>
#include <cmath>

#include "project/units.h"

namespace {

// The ground's albedo of the interval: the file's where it gives one and the run takes it,
// else the run's.
double AlbedoOf(const WeatherRecord& record, const WeatherOptions& choices) {
    return choices.fileAlbedo && record.albedo >= 0 && record.albedo <= 1 ? record.albedo : choices.albedo;
}

bool SunOnTheGround(const PanelField& field, const IntervalSun& sun) {
    return sun.zenith < 90 && !field.BehindHorizon(sun.horizonIndex, sun.zenith);
}

// The share of the group's panels the sun's direct light reaches: none with the sun down or
// behind the horizon, else what the rows leave lit.
double BeamShare(const PanelField& field, const FieldGroup& group, const GroupSurface& surface, const IntervalSun& sun) {
    if (!SunOnTheGround(field, sun)) return 0;
    return field.RowsLitShare(group, surface, sun.azimuth, sun.zenith);
}

// The rear's light on bifacial panels and what their stack passes of it: the beam with the
// sun behind the plane, past the row behind; the isotropic sky through the gap behind; the
// ground's, sunlit and shaded (PanelField::RearOf). The rear's optics are the stack's
// without its coatings: the beam's ratio at its angle, the diffuse averages of the rear's
// plane, whose sky the front's plane at the same tilt sees as ground and whose ground it
// sees as sky.
void RearLight(const PreparedField& prepared, const WeatherOptions& choices, const FieldGroup& group,
               const GroupSurface& surface, const WeatherRecord& record, const IntervalSun& sun, bool sunlit,
               WeatherHour& hour) {
    const RearSide rear =
        prepared.field.RearOf(group, surface, sun.zenith, sun.azimuth, sunlit, choices.bifacial.heightAboveGround);
    const double beam = sunlit ? record.dni * std::max(rear.cosIncidence, 0.0) * rear.beamLit : 0;
    const double sky = record.dhi * rear.sky;
    const double ground = GroundLight(AlbedoOf(record, choices), record.ghi, record.dhi, rear.beamSeen, rear.diffuseSeen);
    hour.poaBack = beam + sky + ground;
    const DiffuseOptics front = prepared.rear->Diffuse(surface.tiltDegrees);
    hour.poaBackEffective = beam * prepared.rear->BeamRatio(rear.cosIncidence) + sky * front.ground + ground * front.sky;
}

// The group's photovoltaic energy of the interval, kWh: the rated power under the cells'
// light, derated by γ and the lumped losses; or through the chosen module model less the DC
// losses (its inverter after).
double ModuleEnergy(const CYParam& y, const WeatherOptions& choices, const FieldGroup& group, double irradiance,
                    double cellTemperature) {
    const ElectricalChain& chain = choices.chain;
    if (!chain.on) return PhotovoltaicEnergy(group.panels, y.m_nPmpp, irradiance, cellTemperature, choices);
    const double module = chain.module == ModuleModel::kHuld
                              ? HuldPower(y.m_nPmpp, irradiance, cellTemperature, chain.cell)
                              : y.m_nPmpp * irradiance / kStcIrradiance *
                                    TemperatureDerate(choices.gammaPercentPerKelvin, cellTemperature);
    return group.panels * module * chain.dcLosses.Passed() / 1000;
}

// The group's thermal energy of the interval, kWh: the constant efficiency, or the
// collector's curve at the mean fluid temperature, per m² of the gross surface.
double CollectorEnergy(const CYParam& y, const WeatherOptions& choices, const FieldGroup& group,
                       const WeatherRecord& record, const WeatherHour& hour) {
    if (!choices.collector) return ThermalEnergy(group.panels, y.m_dGrossSurface, y.m_nGrossEfficiency, hour.poaEffective);
    return group.panels * y.m_dGrossSurface *
           CollectorPower(*choices.collector, hour.poaEffective, choices.fluidTemperature, record.airTemperature) / 1000;
}

// The light on the group's plane, what the stack passes of it, the cells' temperature and
// the energy of the interval, with the loss diagram's stages.
GroupStages GroupInterval(const PreparedField& prepared, const WeatherOptions& choices, const FieldGroup& group,
                          const WeatherRecord& record, const IntervalSun& sun, bool withAngles) {
    const PanelField& field = prepared.field;
    const CYParam& y = prepared.yield;
    // The plane at this instant: fixed, or where the tracker turned it.
    const GroupSurface surface = field.SurfaceFor(group, sun.zenith, sun.azimuth);
    const double cosAoi = surface.cosIncidence;
    const double lit = BeamShare(field, group, surface, sun);
    GroupStages stages;
    WeatherHour& hour = stages.hour;
    hour.surfaceTilt = surface.tiltDegrees;
    hour.surfaceAzimuth = surface.azimuthDegrees;
    hour.trackerTheta = surface.thetaDegrees;
    if (withAngles) hour.aoi = ToDegrees(std::acos(std::clamp(cosAoi, -1.0, 1.0)));
    const double beamOpen = sun.zenith < 90 ? record.dni * std::max(cosAoi, 0.0) : 0;  // unshaded
    hour.poaBeam = beamOpen * lit;
    SkyDiffuse sky = SkyDiffuseOnPlane(choices.sky, record.dhi, record.dni, sun.sky, cosAoi, surface.tilt);
    const SkyDiffuse open = sky;  // before the horizon and the rows
    sky.circumsolar *= lit;  // it comes from the sun's direction: shaded with the beam
    const std::optional<SunlitGround> cell = field.RowCellOf(surface);
    hour.skyView = field.SkyViewOf(group, surface, cell);
    sky.isotropic *= hour.skyView;
    sky.horizon *= field.BandShareOf(group, surface);
    hour.poaSky = sky.Total();
    // The ground's beam part where the sun reaches it past the horizon profile.
    const bool sunlit = SunOnTheGround(field, sun);
    const RowsGround ground = field.GroundOfRows(surface, cell, sun.zenith, sun.azimuth, sunlit);
    const double albedo = AlbedoOf(record, choices);
    const double groundOpen = GroundReflected(record.ghi, albedo, surface.tilt);
    hour.poaGround = groundOpen * ground.openShare +
                     GroundLight(albedo, record.ghi, record.dhi, ground.beamSeen, ground.diffuseSeen);
    hour.poaGlobal = hour.poaBeam + hour.poaSky + hour.poaGround;
    const DiffuseOptics diffuse = prepared.front.Diffuse(surface.tiltDegrees);
    hour.poaEffective = hour.poaBeam * prepared.front.BeamRatio(cosAoi) + hour.poaSky * diffuse.sky +
                        hour.poaGround * diffuse.ground;
    const BifacialOptions& bifacial = choices.bifacial;
    double cells = hour.poaEffective;  // what the cells take, W/m²
    if (prepared.rear) {
        RearLight(prepared, choices, group, surface, record, sun, sunlit, hour);
        cells += bifacial.bifaciality * hour.poaBackEffective * (1 - bifacial.rearLossPercent / 100);
    }
    // Faiman's heat balance takes the front's light and the rear's share that the cells take
    // (φ, less the rear's loss), as pvlib's bifacial plane of array (front + φ·back) gives it:
    // a rear of bifaciality 0 or of a loss of 100 % is a monofacial panel's, whose rear light
    // the model takes none of.
    const double rearHeat =
        prepared.rear ? bifacial.bifaciality * (1 - bifacial.rearLossPercent / 100) * hour.poaBack : 0;
    hour.cellTemperature = FaimanCellTemperature(record.airTemperature, hour.poaGlobal + rearHeat, record.windSpeed,
                                                 choices.u0, choices.u1);
    const bool photovoltaic = y.m_nSystemType != 1;
    hour.dcEnergy = photovoltaic ? ModuleEnergy(y, choices, group, cells, hour.cellTemperature)
                                 : CollectorEnergy(y, choices, group, record, hour);
    if (y.m_nSystemType != 0) return stages;
    // The direct and circumsolar light let through by the horizon, then by the rows too.
    const auto shaded = [&](double share) {
        SkyDiffuse through = open;
        through.circumsolar *= share;
        return beamOpen * share + through.Total() + groundOpen;
    };
    stages.ghi = record.ghi;
    stages.plane = shaded(1);
    stages.horizon = shaded(sunlit ? 1 : 0);
    stages.rows = shaded(lit);
    stages.diffuseShading = hour.poaGlobal;
    stages.optics = hour.poaEffective;
    stages.cells = cells;
    // The module's power at 25 °C and at the cells' temperature: Huld's model where chosen,
    // else the rating and γ.
    const ElectricalChain& chain = choices.chain;
    const double rated = group.panels * y.m_nPmpp / kStcIrradiance / 1000;  // kWh per W/m² of an hour
    const bool huld = chain.on && chain.module == ModuleModel::kHuld;
    const double t = hour.cellTemperature;
    stages.powerAt25 = huld ? group.panels * HuldPower(y.m_nPmpp, cells, 25, chain.cell) / 1000 : rated * cells;
    stages.powerAtTemperature = huld ? group.panels * HuldPower(y.m_nPmpp, cells, t, chain.cell) / 1000
                                     : rated * cells * TemperatureDerate(choices.gammaPercentPerKelvin, t);
    return stages;
}

}  // namespace

double PhotovoltaicEnergy(int panels, double pmppWatts, double poaEffective, double cellTemperature,
                          const WeatherOptions& options) {
    return panels * pmppWatts * poaEffective / kStcIrradiance *
           TemperatureDerate(options.gammaPercentPerKelvin, cellTemperature) * (1 - options.lossPercent / 100) / 1000;
}

double ThermalEnergy(int panels, double grossSurface, double efficiencyPercent, double poaEffective) {
    return panels * grossSurface * efficiencyPercent / 100 * poaEffective / 1000;
}

IntervalSun IntervalSunOf(double zenithDegrees, double azimuthDegrees, UtcSeconds instant, SkyModel model) {
    IntervalSun sun;
    sun.zenith = zenithDegrees;
    sun.azimuth = azimuthDegrees;
    sun.dayOfYear = DayOfYear(instant);
    sun.horizonIndex = PanelField::AzimuthIndex(azimuthDegrees);
    sun.sky = SkySunOf(model, zenithDegrees, sun.dayOfYear);
    return sun;
}

IntervalStages IntervalPhysics(const WeatherRecord& weather, const IntervalSun& sun, const PreparedField& field,
                               const WeatherOptions& choices, bool withAngles) {
    IntervalStages stages;
    const std::vector<FieldGroup>& groups = field.field.Groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].panels == 0) continue;
        stages.groups[g].emplace(GroupInterval(field, choices, groups[g], weather, sun, withAngles));
        stages.dc += stages.groups[g]->hour.dcEnergy;
    }
    // One inverter for the field: its AC energy shared by the groups as their DC.
    const double dc = stages.dc;
    const Inverter* inverter = field.inverter;
    stages.ac = inverter ? inverter->AcPower(dc * 1000) / 1000 : dc;
    stages.clipped = inverter ? inverter->Clipped(dc * 1000) / 1000 : 0;
    stages.inverterUnclipped = inverter ? inverter->Unclipped(dc * 1000) / 1000 : dc;
    for (std::optional<GroupStages>& group : stages.groups)
        if (group) group->hour.energy = dc > 0 ? group->hour.dcEnergy * (stages.ac / dc) : 0;
    return stages;
}
