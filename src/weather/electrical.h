#pragma once

// From the light on the panels to the energy at the grid: the module's power, the DC losses
// and the inverter; for solar-thermal collectors their certified efficiency curve. Powers in
// W, irradiances in W/m², temperatures in °C.

// The DC losses between the modules and the inverter, per cent each. They multiply: the
// power passed is Π (1 − loss / 100). By default the 14 % PVGIS takes for a system's losses
// stand unsplit under the others.
struct DcLosses {
    double soilingPercent = 0;
    double wiringPercent = 0;
    double mismatchPercent = 0;
    double otherPercent = 14;

    // The share of the modules' power that reaches the inverter, 0 … 1.
    double Passed() const;
    // The four together, per cent: 100 (1 − Passed()).
    double TotalPercent() const { return 100 * (1 - Passed()); }
    bool operator==(const DcLosses&) const = default;
};

// The photovoltaic chain of a weather run. Off (the default), the module is rated power ×
// irradiance / 1000 W/m² × (1 + γ (T − 25 °C)) less the run's lumped losses.
enum class ModuleModel { kSimple, kHuld };
enum class CellType { kCrystallineSilicon, kCis, kCdte };
struct ElectricalChain {
    bool on = false;
    ModuleModel module = ModuleModel::kSimple;  // simple: γ and the rated power
    CellType cell = CellType::kCrystallineSilicon;
    DcLosses dcLosses;       // soiling, wiring, mismatch and the others
    double dcAcRatio = 1.2;  // the array's rated DC power over the inverter's AC rating

    bool operator==(const ElectricalChain&) const = default;
};

// A module's power relative to its rating at 25 °C, by the linear temperature coefficient γ
// (per cent per kelvin, PVWatts' model: A. P. Dobos, NREL/TP-6A20-62641 (2014), eq. 6):
// 1 + γ/100 (T − 25 °C), never below 0.
inline double TemperatureDerate(double gammaPercentPerKelvin, double cellTemperature) {
    const double derate = 1 + gammaPercentPerKelvin / 100 * (cellTemperature - 25);
    return derate > 0 ? derate : 0;
}

// A module's power at the effective irradiance and the module temperature by the model of
// T. Huld, G. Friesen, A. Skoczek, R. P. Kenny, T. Sample, M. Field, E. D. Dunlop, "A
// power-rating model for crystalline silicon PV modules", Sol. Energy Mater. Sol. Cells 95
// (2011) 3359–3369, eq. 2: P = G′ Pmpp (1 + k1 ln G′ + k2 ln²G′ + k3 T′ + k4 T′ ln G′ +
// k5 T′ ln²G′ + k6 T′²), G′ = G / 1000 W/m², T′ = T − 25 °C, with the coefficients PVGIS
// publishes for the cell type; 0 at G′ = 0, never negative.
double HuldPower(double pmppWatts, double irradiance, double moduleTemperature, CellType cell);

// The PVWatts inverter (A. P. Dobos, "PVWatts version 5 manual", NREL/TP-6A20-62641 (2014),
// eqs. 10–11): its AC rating P_ac0, its DC rating P_dc0 = P_ac0 / η_nom (η_nom 0.96), the
// efficiency η = (η_nom / η_ref)(−0.0162 ζ − 0.0059 / ζ + 0.9858), ζ = P_dc / P_dc0,
// η_ref 0.9637; P_ac = η P_dc up to P_ac0; 0 where P_dc ≤ 0.
struct Inverter {
    double acRating = 0;  // W
    double AcPower(double dcPower) const;
    // What the rating cuts of η P_dc, W.
    double Clipped(double dcPower) const;
    // η P_dc, before the rating cuts it.
    double Unclipped(double dcPower) const;
};
// The inverter of an array of the rated DC power at the DC/AC ratio.
Inverter InverterFor(double arrayDcWatts, double dcAcRatio);

// A solar-thermal collector's useful power per m² of aperture by the quasi-steady curve of
// ISO 9806 (EN 12975): η0 K(θ) G − a1 (T_m − T_a) − a2 (T_m − T_a)², where η0 K(θ) G is η0
// times the irradiance the stack passes (its effective irradiance); 0 where negative.
struct CollectorCurve {
    double eta0 = 0.78;  // the optical efficiency
    double a1 = 3.5;     // W/m²K
    double a2 = 0.015;   // W/m²K²

    bool operator==(const CollectorCurve&) const = default;
};
double CollectorPower(const CollectorCurve& curve, double effectiveIrradiance, double fluidTemperature,
                      double airTemperature);
