#pragma once

// Element-wise elementary functions over arrays of doubles (radians): glibc's vector math
// library eight lanes at a time where the processor has AVX-512, four where it has AVX2,
// the scalar libm functions otherwise. The vector functions agree with libm to a few units in the last place.
// Input and output may be the same array.
namespace vecmath {

void Sin(const double* x, double* out, int n);
void Cos(const double* x, double* out, int n);
void Tan(const double* x, double* out, int n);
void Asin(const double* x, double* out, int n);
void Acos(const double* x, double* out, int n);
void Atan2(const double* y, const double* x, double* out, int n);

// cos(phase[i] + rate[i]·t) for i < n; each argument is rounded as the product and then the
// sum, never fused.
void Cosines(const double* phase, const double* rate, double t, double* out, int n);

// The widest vector the functions use from now on: 8, 4 or 1 lanes (no wider than the
// processor has), so that tests reach every path on one machine. Not for use while other
// threads compute.
void LimitLanes(int lanes);

}  // namespace vecmath
