#pragma once

// Element-wise elementary functions over arrays of doubles (radians): glibc's vector math
// library four lanes at a time where the processor has AVX2, the scalar libm functions
// otherwise. The vector functions agree with libm to a few units in the last place.
// Input and output may be the same array.
namespace vecmath {

void Sin(const double* x, double* out, int n);
void Cos(const double* x, double* out, int n);
void Tan(const double* x, double* out, int n);
void Asin(const double* x, double* out, int n);
void Acos(const double* x, double* out, int n);
void Atan2(const double* y, const double* x, double* out, int n);

}  // namespace vecmath
