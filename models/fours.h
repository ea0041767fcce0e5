// Four doubles worked on at once (AVX2), for the stops' minute loop on a
// processor that has it. Each operation is, lane by lane, the IEEE double
// operation that the two-lane pairs of lanes.h do, so the results stay the
// same bit for bit; only functions built for AVX2 may call these. No fused
// multiply-add: the target is AVX2 alone, and contraction is off.
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include "models/lanes.h"

#define FOURS_TARGET __attribute__((target("avx2")))

namespace fours {

struct four {
    __m256d v;
};

FOURS_TARGET inline four both(double x) { return {_mm256_set1_pd(x)}; }
FOURS_TARGET inline four load(const double* p) { return {_mm256_loadu_pd(p)}; }

// Two pairs side by side, `lo` in the lower lanes.
FOURS_TARGET inline four joined(lanes::pair lo, lanes::pair hi) { return {_mm256_set_m128d(hi.v, lo.v)}; }

// Four floats, widened exactly.
FOURS_TARGET inline four widen(const float* p) { return {_mm256_cvtps_pd(_mm_loadu_ps(p))}; }

// Each lane rounded to a float and widened back.
FOURS_TARGET inline four rounded(four a) { return {_mm256_cvtps_pd(_mm256_cvtpd_ps(a.v))}; }

// Each lane rounded to a float and stored.
FOURS_TARGET inline void narrow(float* p, four a) { _mm_storeu_ps(p, _mm256_cvtpd_ps(a.v)); }

FOURS_TARGET inline four operator+(four a, four b) { return {_mm256_add_pd(a.v, b.v)}; }
FOURS_TARGET inline four operator-(four a, four b) { return {_mm256_sub_pd(a.v, b.v)}; }
FOURS_TARGET inline four operator*(four a, four b) { return {_mm256_mul_pd(a.v, b.v)}; }
FOURS_TARGET inline four operator/(four a, four b) { return {_mm256_div_pd(a.v, b.v)}; }

// Lane by lane `t > m ? t : m`, as lanes::raise.
FOURS_TARGET inline four raise(four m, four t) { return {_mm256_max_pd(t.v, m.v)}; }

// The largest lane: the two halves raised as pairs, then lanes::larger.
FOURS_TARGET inline double larger(four m)
{
    const __m128d lo = _mm256_castpd256_pd128(m.v);
    const __m128d hi = _mm256_extractf128_pd(m.v, 1);
    return lanes::larger(lanes::raise(lanes::pair{lo}, lanes::pair{hi}));
}

}  // namespace fours

#endif
