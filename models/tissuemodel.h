// Either tissue model, chosen when a plan starts: the operations both offer,
// each passed on to the one in use. Nothing here runs per minute; a stop's
// minutes are counted inside the model.
#pragma once

#include <variant>

#include "gas/mixzhl.h"
#include "models/tiss12.h"
#include "models/tiss16.h"

class tissuemodel {
public:
    // `compartments` is 12 or 16; any other count is taken as 16.
    tissuemodel(int compartments, float bias);

    int compartments() const { return sixteen() != nullptr ? tiss16::compartments : tiss12::compartments; }
    void reset();
    void load(int depth, float time, const mix* gas);
    void travel(int from, int to, double minutes, const mix* gas);
    float ceiling(double factor = 1.0) const;
    // Holds the next stop from the ceiling `entry` until the ceiling with
    // the gradient factor `factor` allows the stop above, calling `minute()`
    // for every minute held; 0 when it outlasted its limit.
    template <class Minute>
    int stop(const mix* gas, float entry, double factor, Minute&& minute)
    {
        if (tiss16* m = sixteen())
            return m->stop(gas, entry, factor, minute);
        return twelve().stop(gas, entry, factor, minute);
    }
    int stagedepth() const;
    int stagetime() const;
    // What ceiling() gave once the last stop ended.
    float leftceiling() const;
    float read(int tnumber) const;
    float getmval(int tnumber) const;

private:
    // The tests' way to set up and read a state that no dialogue reaches.
    friend struct sessionprobe;

    // Only the model in use is built.
    std::variant<tiss16, tiss12> model;

    tiss16* sixteen() { return std::get_if<tiss16>(&model); }
    const tiss16* sixteen() const { return std::get_if<tiss16>(&model); }
    tiss12& twelve() { return *std::get_if<tiss12>(&model); }
    const tiss12& twelve() const { return *std::get_if<tiss12>(&model); }
};
