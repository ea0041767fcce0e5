// One breathing gas: its fractions and name, and the gas volume and CNS
// oxygen dose breathed from it so far.
#pragma once

class mix {
public:
    float cuft;           // gas breathed so far, cubic feet at surface pressure
    float sac;            // surface consumption rate, cubic feet per minute
    float cnsdose;        // CNS oxygen dose so far, fraction of the limit
    float cnstable[62];   // dose per minute for PO2 band k, 0.60 + 0.02 k atm up
    float n2;             // fractions, 0..1
    float he;
    float o2;
    char mixname[17];

    void setup(float ppn2, float pphe, float ppo2, float sacrate, const char* name);
    // Adds the volume and the oxygen dose of breathing this gas at `depth` feet
    // for `time` minutes; returns the new volume.
    float use(double depth, float time);
    // Adds the volume and dose of breathing this gas for `minutes` while the
    // depth changes steadily from `from` to `to` feet, both counted at the
    // mean depth.
    void usetravel(double from, double to, double minutes);
    // What use(depth, 1) adds, worked out once for a stop that breathes this
    // gas at one depth minute after minute.
    struct minute {
        double volume;  // cubic feet
        double dose;    // fraction of the CNS limit, when dosed
        bool dosed;     // false below the first oxygen band: no dose at all
    };
    minute oneminute(double depth) const;
    // A running total (cuft, cnsdose) with `amount` added as use adds it:
    // in double, rounded once.
    static float add(float total, double amount) { return static_cast<float>(static_cast<double>(total) + amount); }
    float totalcuft();
    void resetcuft();
    // Sets mixname, cut to the 16 characters it holds.
    void rename(const char* name);
};

// A stop's charge to the gas breathed: each call adds one minute at `depth`
// as use(depth, 1) would, kept aside until store() puts the totals into the
// gas, so that a stop can charge its minutes as it holds them.
class stopcharge {
public:
    stopcharge(mix& breathed, double depth)
        : gas(breathed), each(breathed.oneminute(depth)), volume(breathed.cuft), dose(breathed.cnsdose)
    {
    }
    void operator()()
    {
        volume = mix::add(volume, each.volume);
        if (each.dosed)
            dose = mix::add(dose, each.dose);
    }
    void store()
    {
        gas.cuft = volume;
        gas.cnsdose = dose;
    }

private:
    mix& gas;
    mix::minute each;
    float volume;
    float dose;
};
