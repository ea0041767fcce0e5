// Two doubles worked on at once, for the compartment loops of the models.
// Each operation is, lane by lane, the one IEEE double operation that the
// same expression gives on a scalar (SSE2 where the target has it, two plain
// doubles elsewhere), so the models' results are the same bit for bit.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lanes {

#if defined(__SSE2__)

struct pair {
    __m128d v;
};

inline pair both(double x) { return {_mm_set1_pd(x)}; }
inline pair load(const double* p) { return {_mm_loadu_pd(p)}; }
inline void store(double* p, pair a) { _mm_storeu_pd(p, a.v); }

// Two floats, widened exactly.
inline pair widen(const float* p)
{
    return {_mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))))};
}

// Each lane rounded to a float and widened back: the value a float member
// holds once the lane is stored into it.
inline pair rounded(pair a) { return {_mm_cvtps_pd(_mm_cvtpd_ps(a.v))}; }

// Each lane rounded to a float and stored.
inline void narrow(float* p, pair a)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(a.v)));
}

inline pair operator+(pair a, pair b) { return {_mm_add_pd(a.v, b.v)}; }
inline pair operator-(pair a, pair b) { return {_mm_sub_pd(a.v, b.v)}; }
inline pair operator*(pair a, pair b) { return {_mm_mul_pd(a.v, b.v)}; }
inline pair operator/(pair a, pair b) { return {_mm_div_pd(a.v, b.v)}; }

// Lane by lane `t > m ? t : m`, the step of a running maximum: an equal or
// unordered t keeps m.
inline pair raise(pair m, pair t) { return {_mm_max_pd(t.v, m.v)}; }

// The larger lane, as the same step from the low lane.
inline double larger(pair m) { return _mm_cvtsd_f64(_mm_max_sd(_mm_unpackhi_pd(m.v, m.v), m.v)); }

#else

struct pair {
    double lo, hi;
};

inline pair both(double x) { return {x, x}; }
inline pair load(const double* p) { return {p[0], p[1]}; }
inline void store(double* p, pair a)
{
    p[0] = a.lo;
    p[1] = a.hi;
}
inline pair widen(const float* p) { return {static_cast<double>(p[0]), static_cast<double>(p[1])}; }
inline pair rounded(pair a)
{
    return {static_cast<double>(static_cast<float>(a.lo)), static_cast<double>(static_cast<float>(a.hi))};
}
inline void narrow(float* p, pair a)
{
    p[0] = static_cast<float>(a.lo);
    p[1] = static_cast<float>(a.hi);
}
inline pair operator+(pair a, pair b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline pair operator-(pair a, pair b) { return {a.lo - b.lo, a.hi - b.hi}; }
inline pair operator*(pair a, pair b) { return {a.lo * b.lo, a.hi * b.hi}; }
inline pair operator/(pair a, pair b) { return {a.lo / b.lo, a.hi / b.hi}; }
inline pair raise(pair m, pair t) { return {t.lo > m.lo ? t.lo : m.lo, t.hi > m.hi ? t.hi : m.hi}; }
inline double larger(pair m) { return m.hi > m.lo ? m.hi : m.lo; }

#endif

// The pairs as the stops' minute loop (minuteloop.h) takes its lanes, as it
// takes the wider ones.
struct twos {
    static constexpr int width = 2;
    using lane = pair;
    static pair both(double x) { return lanes::both(x); }
    static pair load(const double* p) { return lanes::load(p); }
    static pair joined(const pair* p) { return *p; }
    static pair widen(const float* p) { return lanes::widen(p); }
    static pair rounded(pair a) { return lanes::rounded(a); }
    static void narrow(float* p, pair a) { lanes::narrow(p, a); }
    static pair raise(pair m, pair t) { return lanes::raise(m, t); }
    static double larger(pair m) { return lanes::larger(m); }
};

}  // namespace lanes
