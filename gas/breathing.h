// What the diver breathes: the partial pressure of each part of the gas at
// the ambient pressure, and the volume drawn from the gas there. Open
// circuit: each part breathes at its fraction of the ambient pressure, and
// the volume grows with the ambient pressure. Every inspired pressure and
// every volume at depth is asked here, so a rebreather's set point, which
// holds the oxygen instead, takes this one place.
#pragma once

namespace breathing {

// Partial pressure of the part `fraction` of the gas at `ambient`, in the
// ambient's own unit (atm, or feet of sea water absolute).
constexpr double inspired(float fraction, double ambient) { return static_cast<double>(fraction) * ambient; }

// The same rounded to the float the 16-compartment model holds it in.
constexpr double inspiredheld(float fraction, double ambient)
{
    return static_cast<double>(static_cast<float>(inspired(fraction, ambient)));
}

// Surface volume drawn in `minutes` at `ambient` atm by a diver who draws
// `rate` a minute at the surface, as a gas's running totals charge it: the
// ambient pressure times the minutes first, then the rate.
constexpr double charged(double ambient, double minutes, double rate) { return ambient * minutes * rate; }

// A surface volume (rate x minutes, as the gas plan's rules count it first)
// drawn at `ambient` atm.
constexpr double atdepth(double surface, double ambient) { return surface * ambient; }

}  // namespace breathing
