// Four doubles at a time in an AVX2 register; this file is built with -mavx2.
#include <immintrin.h>

#include "solar/vector_math_lanes.h"

// glibc's libmvec entry points for four doubles.
extern "C" {
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_tan(__m256d);
__m256d _ZGVdN4v_asin(__m256d);
__m256d _ZGVdN4v_acos(__m256d);
__m256d _ZGVdN4vv_atan2(__m256d, __m256d);
}

namespace vecmath::avx2 {

namespace {

// Whole blocks of four; a short tail runs through a zero-padded block.
template <class Function>
void Unary(const double* x, double* out, int n, Function f) {
    int i = 0;
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, f(_mm256_loadu_pd(x + i)));
    if (i < n) {
        // Element by element: a library copy of one to three doubles costs more than the rest.
        double in[4] = {0, 0, 0, 0}, result[4];
        for (int k = i; k < n; ++k) in[k - i] = x[k];
        _mm256_storeu_pd(result, f(_mm256_loadu_pd(in)));
        for (int k = i; k < n; ++k) out[k] = result[k - i];
    }
}

}  // namespace

void Sin(const double* x, double* out, int n) { Unary(x, out, n, [](__m256d v) { return _ZGVdN4v_sin(v); }); }
void Cos(const double* x, double* out, int n) { Unary(x, out, n, [](__m256d v) { return _ZGVdN4v_cos(v); }); }
void Tan(const double* x, double* out, int n) { Unary(x, out, n, [](__m256d v) { return _ZGVdN4v_tan(v); }); }
void Asin(const double* x, double* out, int n) { Unary(x, out, n, [](__m256d v) { return _ZGVdN4v_asin(v); }); }
void Acos(const double* x, double* out, int n) { Unary(x, out, n, [](__m256d v) { return _ZGVdN4v_acos(v); }); }

// The tail's missing lanes are 0 for y and 1 for x.
void Atan2(const double* y, const double* x, double* out, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, _ZGVdN4vv_atan2(_mm256_loadu_pd(y + i), _mm256_loadu_pd(x + i)));
    if (i < n) {
        double inY[4] = {0, 0, 0, 0}, inX[4] = {1, 1, 1, 1}, result[4];
        for (int k = i; k < n; ++k) {
            inY[k - i] = y[k];
            inX[k - i] = x[k];
        }
        _mm256_storeu_pd(result, _ZGVdN4vv_atan2(_mm256_loadu_pd(inY), _mm256_loadu_pd(inX)));
        for (int k = i; k < n; ++k) out[k] = result[k - i];
    }
}

// cos(phase + rate·t), the product and the sum rounded apart (the file is built without
// contraction).
void Cosines(const double* phase, const double* rate, double t, double* out, int n) {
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

}  // namespace vecmath::avx2
