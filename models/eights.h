// Eight doubles worked on at once (AVX-512F), for the stops' minute loop on a
// processor that has it. Each operation is, lane by lane, the IEEE double
// operation that the pairs of lanes.h and the fours of fours.h do, so the
// results stay the same bit for bit; only functions built for AVX-512F may
// call these. No fused multiply-add: contraction is off.
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include "models/fours.h"

#define EIGHTS_TARGET __attribute__((target("avx512f")))

struct eights {
    static constexpr int width = 8;

    // Every lane. The unmasked forms of some of these intrinsics leave GCC 12
    // warning of an uninitialised operand inside its own header; zero-masked
    // on all lanes they are the same operations with the same results.
    static constexpr __mmask8 all = 0xff;

    struct lane {
        __m512d v;

        EIGHTS_TARGET friend lane operator+(lane a, lane b) { return {_mm512_add_pd(a.v, b.v)}; }
        EIGHTS_TARGET friend lane operator-(lane a, lane b) { return {_mm512_sub_pd(a.v, b.v)}; }
        EIGHTS_TARGET friend lane operator*(lane a, lane b) { return {_mm512_mul_pd(a.v, b.v)}; }
        EIGHTS_TARGET friend lane operator/(lane a, lane b) { return {_mm512_div_pd(a.v, b.v)}; }
    };

    EIGHTS_TARGET static lane both(double x) { return {_mm512_set1_pd(x)}; }
    EIGHTS_TARGET static lane load(const double* p) { return {_mm512_loadu_pd(p)}; }

    // Eight lanes of the pairs from `p`, in order.
    EIGHTS_TARGET static lane joined(const lanes::pair* p)
    {
        const __m512d lo = _mm512_maskz_insertf64x4(all, _mm512_setzero_pd(), fours::joined(p).v, 0);
        return {_mm512_maskz_insertf64x4(all, lo, fours::joined(p + 2).v, 1)};
    }

    // Eight floats, widened exactly.
    EIGHTS_TARGET static lane widen(const float* p) { return {_mm512_maskz_cvtps_pd(all, _mm256_loadu_ps(p))}; }

    // Each lane rounded to a float and widened back.
    EIGHTS_TARGET static lane rounded(lane a)
    {
        return {_mm512_maskz_cvtps_pd(all, _mm512_maskz_cvtpd_ps(all, a.v))};
    }

    // Each lane rounded to a float and stored.
    EIGHTS_TARGET static void narrow(float* p, lane a) { _mm256_storeu_ps(p, _mm512_maskz_cvtpd_ps(all, a.v)); }

    // Lane by lane `t > m ? t : m`, as lanes::raise.
    EIGHTS_TARGET static lane raise(lane m, lane t) { return {_mm512_maskz_max_pd(all, t.v, m.v)}; }

    // The largest lane: the two halves raised as fours, then fours::larger.
    EIGHTS_TARGET static double larger(lane m)
    {
        const fours::lane lo{_mm512_maskz_extractf64x4_pd(all, m.v, 0)};
        const fours::lane hi{_mm512_maskz_extractf64x4_pd(all, m.v, 1)};
        return fours::larger(fours::raise(lo, hi));
    }
};

#endif
