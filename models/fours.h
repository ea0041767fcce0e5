// Four doubles worked on at once (AVX2), for the stops' minute loop on a
// processor that has it. Each operation is, lane by lane, the IEEE double
// operation that the two-lane pairs of lanes.h do, so the results stay the
// same bit for bit; only functions built for AVX2 may call these. No fused
// multiply-add: the target is AVX2 alone, and contraction is off. A struct
// rather than a namespace, so that the minute loop (minuteloop.h) takes it
// as its lanes.
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include "models/lanes.h"

#define FOURS_TARGET __attribute__((target("avx2")))

struct fours {
    static constexpr int width = 4;

    struct lane {
        __m256d v;

        FOURS_TARGET friend lane operator+(lane a, lane b) { return {_mm256_add_pd(a.v, b.v)}; }
        FOURS_TARGET friend lane operator-(lane a, lane b) { return {_mm256_sub_pd(a.v, b.v)}; }
        FOURS_TARGET friend lane operator*(lane a, lane b) { return {_mm256_mul_pd(a.v, b.v)}; }
        FOURS_TARGET friend lane operator/(lane a, lane b) { return {_mm256_div_pd(a.v, b.v)}; }
    };

    FOURS_TARGET static lane both(double x) { return {_mm256_set1_pd(x)}; }
    FOURS_TARGET static lane load(const double* p) { return {_mm256_loadu_pd(p)}; }

    // Two pairs side by side, `lo` in the lower lanes.
    FOURS_TARGET static lane joined(lanes::pair lo, lanes::pair hi) { return {_mm256_set_m128d(hi.v, lo.v)}; }

    // Four lanes of the pairs from `p`, in order.
    FOURS_TARGET static lane joined(const lanes::pair* p) { return joined(p[0], p[1]); }

    // Four floats, widened exactly.
    FOURS_TARGET static lane widen(const float* p) { return {_mm256_cvtps_pd(_mm_loadu_ps(p))}; }

    // Each lane rounded to a float and widened back.
    FOURS_TARGET static lane rounded(lane a) { return {_mm256_cvtps_pd(_mm256_cvtpd_ps(a.v))}; }

    // Each lane rounded to a float and stored.
    FOURS_TARGET static void narrow(float* p, lane a) { _mm_storeu_ps(p, _mm256_cvtpd_ps(a.v)); }

    // Lane by lane `t > m ? t : m`, as lanes::raise.
    FOURS_TARGET static lane raise(lane m, lane t) { return {_mm256_max_pd(t.v, m.v)}; }

    // The largest lane: the two halves raised as pairs, then lanes::larger.
    FOURS_TARGET static double larger(lane m)
    {
        const __m128d lo = _mm256_castpd256_pd128(m.v);
        const __m128d hi = _mm256_extractf128_pd(m.v, 1);
        return lanes::larger(lanes::raise(lanes::pair{lo}, lanes::pair{hi}));
    }
};

#endif
