#include "solar/vector_math.h"

#include <cmath>

#if defined(HELIORA_VECTOR_MATH)
#include <immintrin.h>

// glibc's libmvec entry points for four doubles in an AVX2 register.
extern "C" {
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_tan(__m256d);
__m256d _ZGVdN4v_asin(__m256d);
__m256d _ZGVdN4v_acos(__m256d);
__m256d _ZGVdN4vv_atan2(__m256d, __m256d);
}
#endif

namespace vecmath {

namespace {

#if defined(HELIORA_VECTOR_MATH)

// The processor model is read first: this initialiser may run before the one that reads it.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// Four elements at a time; a short tail runs through a zero-padded block of four.
template <__m256d (*F)(__m256d)>
__attribute__((target("avx2"))) void Unary(const double* x, double* out, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, F(_mm256_loadu_pd(x + i)));
    if (i < n) {
        // Element by element: a library copy of one to three doubles costs more than the rest.
        double in[4] = {0, 0, 0, 0}, result[4];
        for (int k = i; k < n; ++k) in[k - i] = x[k];
        _mm256_storeu_pd(result, F(_mm256_loadu_pd(in)));
        for (int k = i; k < n; ++k) out[k] = result[k - i];
    }
}

template <__m256d (*F)(__m256d, __m256d)>
__attribute__((target("avx2"))) void Binary(const double* y, const double* x, double* out, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, F(_mm256_loadu_pd(y + i), _mm256_loadu_pd(x + i)));
    if (i < n) {
        double inY[4] = {0, 0, 0, 0}, inX[4] = {1, 1, 1, 1}, result[4];
        for (int k = i; k < n; ++k) {
            inY[k - i] = y[k];
            inX[k - i] = x[k];
        }
        _mm256_storeu_pd(result, F(_mm256_loadu_pd(inY), _mm256_loadu_pd(inX)));
        for (int k = i; k < n; ++k) out[k] = result[k - i];
    }
}

#define HELIORA_DISPATCH_UNARY(vector, scalar)            \
    if (kHasAvx2) return Unary<vector>(x, out, n);        \
    for (int i = 0; i < n; ++i) out[i] = scalar(x[i])

#else

#define HELIORA_DISPATCH_UNARY(vector, scalar) \
    for (int i = 0; i < n; ++i) out[i] = scalar(x[i])

#endif

}  // namespace

void Sin(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_sin, std::sin); }
void Cos(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_cos, std::cos); }
void Tan(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_tan, std::tan); }
void Asin(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_asin, std::asin); }
void Acos(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_acos, std::acos); }

void Atan2(const double* y, const double* x, double* out, int n) {
#if defined(HELIORA_VECTOR_MATH)
    if (kHasAvx2) return Binary<_ZGVdN4vv_atan2>(y, x, out, n);
#endif
    for (int i = 0; i < n; ++i) out[i] = std::atan2(y[i], x[i]);
}

}  // namespace vecmath
