/*
 * Sends each array function to the widest vector kernel that the processor and the current lane
 * limit allow, AVX-512 before AVX2, and otherwise works element by element through the scalar
 * library. The choice is made on each call from two file-wide flags, which start from what the
 * processor supports. LimitLanes rewrites them without synchronisation, so it must not run while
 * another thread computes.
 */
#include "solar/vector_math.h"

#include <cmath>

#include "solar/vector_math_lanes.h"

namespace vecmath {

namespace {

#if defined(HELIORA_VECTOR_MATH)

// The processor model is read first: this initialiser may run before the one that reads it.
const bool kProcessorHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
const bool kProcessorHasAvx512 = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f"));
bool g_bAvx2 = kProcessorHasAvx2;
bool g_bAvx512 = kProcessorHasAvx512;

// The fewest elements worth a vector call: a few go through the scalar functions.
constexpr int kShortest = 4;

// Returns from the calling function once a kernel has done the work, so the code after it is the
// scalar fallback. It needs an n in scope: 3 elements fall through to the loop, 4 go to a kernel.
#define HELIORA_DISPATCH(kernel, arguments)                                \
    if (n >= kShortest && g_bAvx512) return avx512::kernel arguments;      \
    if (n >= kShortest && g_bAvx2) return avx2::kernel arguments;

#else

#define HELIORA_DISPATCH(kernel, arguments)

#endif

}  // namespace

void Sin(const double* x, double* out, int n) {
    HELIORA_DISPATCH(Sin, (x, out, n))
    for (int i = 0; i < n; ++i) out[i] = std::sin(x[i]);
}

void Cos(const double* x, double* out, int n) {
    HELIORA_DISPATCH(Cos, (x, out, n))
    for (int i = 0; i < n; ++i) out[i] = std::cos(x[i]);
}

void Tan(const double* x, double* out, int n) {
    HELIORA_DISPATCH(Tan, (x, out, n))
    for (int i = 0; i < n; ++i) out[i] = std::tan(x[i]);
}

void Asin(const double* x, double* out, int n) {
    HELIORA_DISPATCH(Asin, (x, out, n))
    for (int i = 0; i < n; ++i) out[i] = std::asin(x[i]);
}

void Acos(const double* x, double* out, int n) {
    HELIORA_DISPATCH(Acos, (x, out, n))
    for (int i = 0; i < n; ++i) out[i] = std::acos(x[i]);
}

void Atan2(const double* y, const double* x, double* out, int n) {
    HELIORA_DISPATCH(Atan2, (y, x, out, n))
    for (int i = 0; i < n; ++i) out[i] = std::atan2(y[i], x[i]);
}

void Cosines(const double* phase, const double* rate, double t, double* out, int n) {
#if defined(HELIORA_VECTOR_MATH)
    // Without a kShortest test, even a single element takes the vector cosine.
    if (g_bAvx512) return avx512::Cosines(phase, rate, t, out, n);
    if (g_bAvx2) return avx2::Cosines(phase, rate, t, out, n);
#endif
    for (int i = 0; i < n; ++i) out[i] = std::cos(phase[i] + rate[i] * t);
}

void LimitLanes(int lanes) {
#if defined(HELIORA_VECTOR_MATH)
    // Starts again from the processor's constants, so a later call can widen: 4 leaves only AVX2,
    // 1 leaves neither, 8 brings back both where supported.
    g_bAvx512 = kProcessorHasAvx512 && lanes >= 8;
    g_bAvx2 = kProcessorHasAvx2 && lanes >= 4;
#else
    (void)lanes;
#endif
}

}  // namespace vecmath
