// Eight doubles at a time in an AVX-512 register; this file is built with -mavx512f.
#include <immintrin.h>

#include "solar/vector_math_lanes.h"

// glibc's libmvec entry points for eight doubles.
extern "C" {
__m512d _ZGVeN8v_sin(__m512d);
__m512d _ZGVeN8v_cos(__m512d);
__m512d _ZGVeN8v_tan(__m512d);
__m512d _ZGVeN8v_asin(__m512d);
__m512d _ZGVeN8v_acos(__m512d);
__m512d _ZGVeN8vv_atan2(__m512d, __m512d);
}

namespace vecmath::avx512 {

namespace {

// The lanes of a tail of n < 8 elements.
__mmask8 TailMask(int n) { return static_cast<__mmask8>((1u << n) - 1); }

// Whole blocks of eight; the tail's missing lanes are zeros.
template <class Function>
void Unary(const double* x, double* out, int n, Function f) {
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm512_storeu_pd(out + i, f(_mm512_loadu_pd(x + i)));
    if (i < n) {
        const __mmask8 mask = TailMask(n - i);
        _mm512_mask_storeu_pd(out + i, mask, f(_mm512_maskz_loadu_pd(mask, x + i)));
    }
}

}  // namespace

void Sin(const double* x, double* out, int n) { Unary(x, out, n, [](__m512d v) { return _ZGVeN8v_sin(v); }); }
void Cos(const double* x, double* out, int n) { Unary(x, out, n, [](__m512d v) { return _ZGVeN8v_cos(v); }); }
void Tan(const double* x, double* out, int n) { Unary(x, out, n, [](__m512d v) { return _ZGVeN8v_tan(v); }); }
void Asin(const double* x, double* out, int n) { Unary(x, out, n, [](__m512d v) { return _ZGVeN8v_asin(v); }); }
void Acos(const double* x, double* out, int n) { Unary(x, out, n, [](__m512d v) { return _ZGVeN8v_acos(v); }); }

// The tail's missing lanes are 0 for y and 1 for x.
void Atan2(const double* y, const double* x, double* out, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm512_storeu_pd(out + i, _ZGVeN8vv_atan2(_mm512_loadu_pd(y + i), _mm512_loadu_pd(x + i)));
    if (i < n) {
        const __mmask8 mask = TailMask(n - i);
        const __m512d ones = _mm512_set1_pd(1);
        _mm512_mask_storeu_pd(out + i, mask,
                              _ZGVeN8vv_atan2(_mm512_maskz_loadu_pd(mask, y + i), _mm512_mask_loadu_pd(ones, mask, x + i)));
    }
}

// cos(phase + rate·t), the product and the sum rounded apart (the file is built without
// contraction).
void Cosines(const double* phase, const double* rate, double t, double* out, int n) {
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

}  // namespace vecmath::avx512
