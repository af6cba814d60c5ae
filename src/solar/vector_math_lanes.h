#pragma once

// The vector math's kernels for one instruction set each, in files built for that set
// alone: a whole file built for AVX2 or AVX-512 is what makes every compiler pass the
// vector arguments of glibc's libmvec in registers, as the library reads them (clang
// ignores a function's target attribute when it lays out a call's arguments). Called
// only where the processor has the set. Arrays of n doubles, radians.
namespace vecmath {

#define HELIORA_VECTOR_KERNELS                                                                  \
    void Sin(const double* x, double* out, int n);                                              \
    void Cos(const double* x, double* out, int n);                                              \
    void Tan(const double* x, double* out, int n);                                              \
    void Asin(const double* x, double* out, int n);                                             \
    void Acos(const double* x, double* out, int n);                                             \
    void Atan2(const double* y, const double* x, double* out, int n);                           \
    void Cosines(const double* phase, const double* rate, double t, double* out, int n);

namespace avx2 {
HELIORA_VECTOR_KERNELS
}
namespace avx512 {
HELIORA_VECTOR_KERNELS
}

#undef HELIORA_VECTOR_KERNELS

}  // namespace vecmath
