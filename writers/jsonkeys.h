// The keys of each object of the JSON document, each spelt once: the writer
// takes them from here, and the line's frame is made from its table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace writers {

// The keys of one kind of object by its member; the last member of each
// enum counts them.
template <class member>
struct jsonkeys {
    std::string_view names[static_cast<std::size_t>(member::members)];
    constexpr std::string_view operator[](member m) const { return names[static_cast<std::size_t>(m)]; }
    // Whether every member has its key.
    constexpr bool whole() const
    {
        return std::none_of(std::begin(names), std::end(names), [](std::string_view n) { return n.empty(); });
    }
};

// A key that names a unit, as a document in feet and cubic feet names it
// and as a metric one does.
struct unitnamedkey {
    std::string_view imperial, metric;
    constexpr std::string_view operator()(bool metricdocument) const { return metricdocument ? metric : imperial; }
};
constexpr unitnamedkey feetkey{"feet", "metres"};
constexpr unitnamedkey cuftkey{"cuft", "litres"};

// The list of tables, the document's only member but for the units, which
// come first in a document whose file names them.
constexpr std::string_view documentkey = "tables";
constexpr std::string_view documentunitskey = "units";

// The units' object: the unit of each kind of quantity.
enum class unitkey { depth, volume, pressure, rate, members };
constexpr jsonkeys<unitkey> unitkeys{{"depth", "volume", "pressure", "rate"}};

enum class tablekey {
    contingency, heading, failed, settings, lines, gases, cylinders, cns, otu, warnings, line, text, members
};
constexpr jsonkeys<tablekey> tablekeys{{"contingency", "heading", "failed", "settings", "lines", "gases",
                                        "cylinders", "cns", "otu", "warnings", "line", "text"}};

enum class contingencykey { kind, feet, minutes, slot, members };
constexpr jsonkeys<contingencykey> contingencykeys{{"kind", feetkey.imperial, "minutes", "slot"}};

// Those of travel and gradient factors, then those of the standard ascent.
enum class settingkey {
    model, bias, rate, po2, descent, ascent, gflow, gfhigh, units, water, surface, laststop, switchtime, safetystop,
    decorate, members
};
constexpr jsonkeys<settingkey> settingkeys{{"model", "bias", "rate", "po2", "descent", "ascent", "gf_low", "gf_high",
                                            "units", "water", "surface_mbar", "laststop", "switch", "safety_stop",
                                            "rate_deco"}};

// In the order a line writes them, which its frame follows.
enum class linekey { depth, runtime, minutes, slot, gas, o2, he, stop, line, travel, members };
constexpr jsonkeys<linekey> linekeys{
    {"depth", "runtime", "minutes", "slot", "gas", "o2", "he", "stop", "line", "travel"}};

enum class gaskey { slot, gas, cuft, members };
constexpr jsonkeys<gaskey> gaskeys{{"slot", "gas", cuftkey.imperial}};

enum class cylinderkey {
    slot, gas, count, water, unit, start, end, startvolume, used, usable, minimum, margin, turn, worst, members
};
constexpr jsonkeys<cylinderkey> cylinderkeys{{"slot", "gas", "count", "water_litres", "unit", "start", "end",
                                              "start_volume", "used", "usable", "minimum", "margin", "turn",
                                              "worst"}};

enum class worstkey { contingency, used, end, members };
constexpr jsonkeys<worstkey> worstkeys{{"contingency", "used", "end"}};

static_assert(unitkeys.whole() && tablekeys.whole() && contingencykeys.whole() && settingkeys.whole() &&
              linekeys.whole() && gaskeys.whole() && cylinderkeys.whole() && worstkeys.whole());

}  // namespace writers
