#include "solar/vector_math.h"

#include <cmath>

#if defined(HELIORA_VECTOR_MATH)
#include <immintrin.h>

// glibc's libmvec entry points for four doubles in an AVX2 register and eight in an
// AVX-512 register.
#define HELIORA_AVX2 __attribute__((target("avx2")))
#define HELIORA_AVX512 __attribute__((target("avx512f")))
extern "C" {
HELIORA_AVX2 __m256d _ZGVdN4v_sin(__m256d);
HELIORA_AVX2 __m256d _ZGVdN4v_cos(__m256d);
HELIORA_AVX2 __m256d _ZGVdN4v_tan(__m256d);
HELIORA_AVX2 __m256d _ZGVdN4v_asin(__m256d);
HELIORA_AVX2 __m256d _ZGVdN4v_acos(__m256d);
HELIORA_AVX2 __m256d _ZGVdN4vv_atan2(__m256d, __m256d);
HELIORA_AVX512 __m512d _ZGVeN8v_sin(__m512d);
HELIORA_AVX512 __m512d _ZGVeN8v_cos(__m512d);
HELIORA_AVX512 __m512d _ZGVeN8v_tan(__m512d);
HELIORA_AVX512 __m512d _ZGVeN8v_asin(__m512d);
HELIORA_AVX512 __m512d _ZGVeN8v_acos(__m512d);
HELIORA_AVX512 __m512d _ZGVeN8vv_atan2(__m512d, __m512d);
}
#endif

namespace vecmath {

namespace {

#if defined(HELIORA_VECTOR_MATH)

// The processor model is read first: this initialiser may run before the one that reads it.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
const bool kHasAvx512 = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f"));

// The fewest elements worth a vector call.
constexpr int kShortest = 4;

// Four elements at a time; a short tail runs through a zero-padded block of four.
template <__m256d (*F)(__m256d)>
__attribute__((target("avx2"))) void Unary4(const double* x, double* out, int n) {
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
__attribute__((target("avx2"))) void Binary4(const double* y, const double* x, double* out, int n) {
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

// The lanes of a tail of n < 8 elements.
__attribute__((target("avx512f"))) inline __mmask8 TailMask(int n) { return static_cast<__mmask8>((1u << n) - 1); }

// Eight elements at a time; the tail's missing lanes are zeros (ones for atan2's x).
template <__m512d (*F)(__m512d)>
__attribute__((target("avx512f"))) void Unary8(const double* x, double* out, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm512_storeu_pd(out + i, F(_mm512_loadu_pd(x + i)));
    if (i < n) {
        const __mmask8 mask = TailMask(n - i);
        _mm512_mask_storeu_pd(out + i, mask, F(_mm512_maskz_loadu_pd(mask, x + i)));
    }
}

template <__m512d (*F)(__m512d, __m512d)>
__attribute__((target("avx512f"))) void Binary8(const double* y, const double* x, double* out, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm512_storeu_pd(out + i, F(_mm512_loadu_pd(y + i), _mm512_loadu_pd(x + i)));
    if (i < n) {
        const __mmask8 mask = TailMask(n - i);
        const __m512d ones = _mm512_set1_pd(1);
        _mm512_mask_storeu_pd(out + i, mask, F(_mm512_maskz_loadu_pd(mask, y + i), _mm512_mask_loadu_pd(ones, mask, x + i)));
    }
}

// cos(phase + rate·t), the product and the sum rounded apart (the file is built without
// contraction).
__attribute__((target("avx2"))) void Cosines4(const double* phase, const double* rate, double t, double* out, int n) {
    const __m256d time = _mm256_set1_pd(t);
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, _ZGVdN4v_cos(_mm256_add_pd(_mm256_loadu_pd(phase + i),
                                                             _mm256_mul_pd(_mm256_loadu_pd(rate + i), time))));
    if (i < n) {
        double argument[4] = {0, 0, 0, 0}, result[4];
        for (int k = i; k < n; ++k) argument[k - i] = phase[k] + rate[k] * t;
        _mm256_storeu_pd(result, _ZGVdN4v_cos(_mm256_loadu_pd(argument)));
        for (int k = i; k < n; ++k) out[k] = result[k - i];
    }
}

__attribute__((target("avx512f"))) void Cosines8(const double* phase, const double* rate, double t, double* out, int n) {
    const __m512d time = _mm512_set1_pd(t);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm512_storeu_pd(out + i, _ZGVeN8v_cos(_mm512_add_pd(_mm512_loadu_pd(phase + i),
                                                             _mm512_mul_pd(_mm512_loadu_pd(rate + i), time))));
    if (i < n) {
        const __mmask8 mask = TailMask(n - i);
        const __m512d argument =
            _mm512_add_pd(_mm512_maskz_loadu_pd(mask, phase + i), _mm512_mul_pd(_mm512_maskz_loadu_pd(mask, rate + i), time));
        _mm512_mask_storeu_pd(out + i, mask, _ZGVeN8v_cos(argument));
    }
}

// A few elements go through the scalar functions: a vector call on them costs more.
#define HELIORA_DISPATCH_UNARY(vector4, vector8, scalar)             \
    if (n >= kShortest && kHasAvx512) return Unary8<vector8>(x, out, n); \
    if (n >= kShortest && kHasAvx2) return Unary4<vector4>(x, out, n);   \
    for (int i = 0; i < n; ++i) out[i] = scalar(x[i])

#else

#define HELIORA_DISPATCH_UNARY(vector4, vector8, scalar) \
    for (int i = 0; i < n; ++i) out[i] = scalar(x[i])

#endif

}  // namespace

void Sin(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_sin, _ZGVeN8v_sin, std::sin); }
void Cos(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_cos, _ZGVeN8v_cos, std::cos); }
void Tan(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_tan, _ZGVeN8v_tan, std::tan); }
void Asin(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_asin, _ZGVeN8v_asin, std::asin); }
void Acos(const double* x, double* out, int n) { HELIORA_DISPATCH_UNARY(_ZGVdN4v_acos, _ZGVeN8v_acos, std::acos); }

void Atan2(const double* y, const double* x, double* out, int n) {
#if defined(HELIORA_VECTOR_MATH)
    if (n >= kShortest && kHasAvx512) return Binary8<_ZGVeN8vv_atan2>(y, x, out, n);
    if (n >= kShortest && kHasAvx2) return Binary4<_ZGVdN4vv_atan2>(y, x, out, n);
#endif
    for (int i = 0; i < n; ++i) out[i] = std::atan2(y[i], x[i]);
}

void Cosines(const double* phase, const double* rate, double t, double* out, int n) {
#if defined(HELIORA_VECTOR_MATH)
    if (kHasAvx512) return Cosines8(phase, rate, t, out, n);
    if (kHasAvx2) return Cosines4(phase, rate, t, out, n);
#endif
    for (int i = 0; i < n; ++i) out[i] = std::cos(phase[i] + rate[i] * t);
}

}  // namespace vecmath
