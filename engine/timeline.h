// The plan as one stream of typed segments, as the engine works them out:
// each with its start and end, its depths, the gas breathed and the run time
// the table prints, and, when the follower asks, the model through it. Plan
// lines are emitted from the same place, so the two never disagree.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/modelsample.h"
#include "gas/units.h"

enum class segmentkind : std::uint8_t {
    descent,    // travel deeper; no time without a descent rate
    level,      // a bottom segment's time at its depth
    ascent,     // travel shallower; no time without an ascent rate
    stop,       // a decompression stop
    gasswitch,  // the breathing gas changes here; no time
    surface,    // the plan reaches the surface; no time
};

struct divesegment {
    segmentkind kind;
    // From the start of the plan: the minutes of each line and of each
    // travel, as the plan lines have them, added in seconds in turn.
    units::duration start;
    units::duration end;
    units::depth from;
    units::depth to;
    int slot;               // the gas breathed, 0..8 for a to i; after a switch, the new one
    float o2, he, n2;       // its fractions, 0..1
    char gas[17];           // its name
    // The run time the table prints for the line this segment ends, or for
    // the line before when it ends none (travel, a switch): whole minutes,
    // rounded up from the exact run time when the plan travels; at the
    // surface, the summary's.
    std::int32_t printed;
};

// Where the timeline goes: any object callable with a segment and with a
// model sample. Without heap or virtual call, like callback; the object
// must outlive the session's use of it. The samples of a segment's minutes
// come before the segment.
class timelinesink {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, timelinesink> &&
                 std::is_invocable_v<F&, const divesegment&> && std::is_invocable_v<F&, const modelsample&>)
    timelinesink(F&& f)  // NOLINT(google-explicit-constructor): a follower passes as it is
        : target(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          onsegment([](void* t, const divesegment& s) { (*static_cast<std::remove_reference_t<F>*>(t))(s); }),
          onsample([](void* t, const modelsample& s) { (*static_cast<std::remove_reference_t<F>*>(t))(s); })
    {
    }

    void operator()(const divesegment& s) const { onsegment(target, s); }
    void operator()(const modelsample& s) const { onsample(target, s); }

private:
    void* target;
    void (*onsegment)(void*, const divesegment&);
    void (*onsample)(void*, const modelsample&);
};
