// solar_position, tracker and stack_transmission on arrays of one length.
#include <cmath>
#include <limits>

#include "optics/index_texts.h"
#include "optics/physical_optics.h"
#include "optics/stack_optics.h"
#include "project/text.h"
#include "project/units.h"
#include "python/bindings.h"
#include "solar/sun_at_instants.h"
#include "yield/tracker.h"

namespace {

// Computes sun positions, single-axis tracker angles and a layer stack's transmission, element by
// element, over NumPy arrays. Each function takes raw pointers to its inputs and allocates its
// results while it holds the interpreter lock, then releases the lock for the loop, which works on
// those pointers and plain C++ values alone. A bad element met in the loop is noted as text and
// thrown as InputError once the lock is back, so a call gives either complete arrays or an
// exception. Results keep the order and length of the inputs.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The arrays' data, all of one length; an InputError otherwise.
std::vector<const double*> DataOf(const std::vector<const DoubleArray*>& arrays, size_t& length) {
    // The first array sets the length the others must match, so the list must hold at least one
    // array.
    length = arrays.front()->size();
    std::vector<const double*> data;
    for (const DoubleArray* array : arrays) {
        if (static_cast<size_t>(array->size()) != length) throw InputError{"the arrays differ in length"};
        // The pointers are borrowed: they hold only as long as the caller keeps the arrays alive.
        data.push_back(array->data());
    }
    return data;
}

py::tuple SolarPosition(const DoubleArray& whole, const DoubleArray& fraction, const DoubleArray& latitude,
                        const DoubleArray& longitude, const DoubleArray& elevation, const DoubleArray& pressure,
                        const DoubleArray& temperature, const DoubleArray& deltaT) {
    size_t n = 0;
    const std::vector<const double*> in =
        DataOf({&whole, &fraction, &latitude, &longitude, &elevation, &pressure, &temperature, &deltaT}, n);
    DoubleArray zenith(n), azimuth(n), eot(n);
    // Filled by position, in the order of the list above. All the pointers have one type, so two
    // swapped inputs would still compile.
    const SunInstants instants{n, in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7]};
    const SunAtInstants sun{zenith.mutable_data(), azimuth.mutable_data(), eot.mutable_data()};
    std::string error;
    {
        py::gil_scoped_release release;
        error = ComputeSunAtInstants(instants, sun);
    }
    if (!error.empty()) throw InputError{"solar_position: " + error};
    return py::make_tuple(zenith, azimuth, eot);
}

// Each input of kTrackerInputs an array; the rotation, incidence and plane, NaN with the sun down.
py::tuple Tracker(const std::vector<DoubleArray>& inputs) {
    // Checked first because the loop indexes the inputs up to kTrackerInputCount and would read
    // past a shorter list.
    if (inputs.size() != static_cast<size_t>(kTrackerInputCount)) throw InputError{"tracker: eight inputs"};
    std::vector<const DoubleArray*> arrays;
    for (const DoubleArray& input : inputs) arrays.push_back(&input);
    size_t n = 0;
    const std::vector<const double*> in = DataOf(arrays, n);
    // The new arrays hold no defined values until the loop writes them; after a refusal they are
    // dropped, never returned.
    DoubleArray theta(n), aoi(n), tilt(n), azimuth(n);
    double* out[4] = {theta.mutable_data(), aoi.mutable_data(), tilt.mutable_data(), azimuth.mutable_data()};
    std::string error;
    {
        py::gil_scoped_release release;
        double values[kTrackerInputCount];
        for (size_t i = 0; i < n && error.empty(); ++i) {
            for (int c = 0; c < kTrackerInputCount; ++c) {
                const TrackerInput& input = kTrackerInputs[c];
                values[c] = in[c][i];
                // Negated so that NaN, which fails both comparisons, is refused as well. Input 5
                // must also be exactly 0 or 1: 0.5 is refused there even within lo and hi.
                if (!(values[c] >= input.lo && values[c] <= input.hi) || (c == 5 && values[c] != 0 && values[c] != 1))
                    error = FormatUtf8("tracker: %s %g at %zu is not from %g to %g", input.name, values[c], i, input.lo,
                                       input.hi);
            }
            // Leaves before the tracker is computed from refused values.
            if (!error.empty()) break;
            const TrackerOrientation o = SingleAxisTracker(TrackerAxisOf(values), values[0], values[1]);
            out[0][i] = o.sunUp ? o.thetaDegrees : kNaN;
            out[1][i] = o.sunUp ? o.aoiDegrees : kNaN;
            out[2][i] = o.sunUp ? o.surfaceTiltDegrees : kNaN;
            out[3][i] = o.sunUp ? o.surfaceAzimuthDegrees : kNaN;
        }
    }
    if (!error.empty()) throw InputError{error};
    return py::make_tuple(theta, aoi, tilt, azimuth);
}

// The layer stack's transmission at each angle of incidence (degrees): the physical model
// with the glass's absorption, or the coating factors' model.
DoubleArray StackTransmission(const DoubleArray& aoi, const std::optional<std::string>& project, bool physical,
                              double absorption) {
    // Must stay alive through the loop, as `param` refers into it.
    LoadedProject loaded(project, std::nullopt, std::nullopt);
    const CRParam& param = loaded.Project().m_RParam;
    const std::vector<std::u16string> messages = CheckIndexNumbers(param);
    if (!messages.empty()) throw InputError{ToUtf8(messages.front())};
    // Checked for both models, though only the physical one takes the absorption.
    if (!(absorption >= 0 && absorption <= 1)) throw InputError{"absorption takes a number from 0 to 1"};
    const size_t n = aoi.size();
    DoubleArray transmission(n);
    const double* angle = aoi.data();
    double* out = transmission.mutable_data();
    std::string error;
    {
        py::gil_scoped_release release;
        for (size_t i = 0; i < n; ++i) {
            // The first bad angle ends the loop and is named by its index from 0: for 10, 20, 95
            // the message says 2. NaN is refused too.
            if (!(angle[i] >= 0 && angle[i] <= 90)) {
                error = FormatUtf8("stack_transmission: the angle of incidence at %zu is not from 0 to 90", i);
                break;
            }
            StackOptics optics;
            if (physical)
                optics = PhysicalStackOptics(param, ToRadians(angle[i]), absorption);
            else
                CalcStackOptics(param, ToRadians(angle[i]), optics);
            out[i] = optics.m_dTransmission;
        }
    }
    if (!error.empty()) throw InputError{error};
    return transmission;
}

}  // namespace

// The first two functions name no arguments, so Python must pass theirs by position;
// stack_transmission also takes keywords.
void AddArrayFunctions(py::module_& module) {
    module.def("solar_position", &SolarPosition,
               "Zenith (apparent), azimuth and equation of time of the exact SPA for UTC seconds (whole and fraction)");
    module.def("tracker", &Tracker, "A single-axis tracker's rotation, incidence and plane");
    module.def("stack_transmission", &StackTransmission, py::arg("aoi"), py::arg("project"), py::arg("physical"),
               py::arg("absorption") = kDefaultGlassAbsorption, "The layer stack's transmission at angles of incidence");
}
