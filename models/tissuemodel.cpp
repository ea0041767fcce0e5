#include "models/tissuemodel.h"

namespace {

std::variant<tiss16, tiss12> modelfor(int compartments, float bias)
{
    if (compartments == tiss12::compartments)
        return std::variant<tiss16, tiss12>(std::in_place_type<tiss12>, bias);
    return std::variant<tiss16, tiss12>(std::in_place_type<tiss16>, bias);
}

}  // namespace

tissuemodel::tissuemodel(int compartments, float bias, const units::site& water)
    : model(modelfor(compartments, bias)), depthscale(water.barpermetre / units::site{}.barpermetre)
{
}

void tissuemodel::reset()
{
    if (tiss16* m = sixteen())
        m->reset();
    else
        twelve().reset();
}

void tissuemodel::load(units::depth at, float time, const mix* gas)
{
    if (tiss16* m = sixteen())
        m->load(at.infeet() * depthscale, time, gas);
    else
        twelve().load(at.infeet() * depthscale, time, gas);
}

void tissuemodel::travel(units::depth from, units::depth to, double minutes, const mix* gas)
{
    if (tiss16* m = sixteen())
        m->travel(from.infeet() * depthscale, to.infeet() * depthscale, minutes, gas);
    else
        twelve().travel(from.infeet() * depthscale, to.infeet() * depthscale, minutes, gas);
}

// A whole number of tenths for a foot: a ceiling in feet, a float, is held
// in tenths exactly.
double tissuemodel::ceilingat(double factor) const
{
    return static_cast<double>(ceiling(factor)) / depthscale * units::tenths_per_foot;
}

float tissuemodel::ceiling(double factor) const
{
    const tiss16* m = sixteen();
    return m != nullptr ? m->ceiling(factor) : twelve().ceiling(factor);
}

int tissuemodel::stagedepth() const
{
    const tiss16* m = sixteen();
    return m != nullptr ? m->stagedepth() : twelve().stagedepth();
}

int tissuemodel::stagetime() const
{
    const tiss16* m = sixteen();
    return m != nullptr ? m->stagetime() : twelve().stagetime();
}

float tissuemodel::leftceiling() const
{
    const tiss16* m = sixteen();
    return m != nullptr ? m->leftceiling : twelve().leftceiling;
}

float tissuemodel::read(int tnumber) const
{
    const tiss16* m = sixteen();
    return m != nullptr ? m->read(tnumber) : twelve().read(tnumber);
}

float tissuemodel::getmval(int tnumber) const
{
    const tiss16* m = sixteen();
    return m != nullptr ? m->getmval(tnumber) : twelve().getmval(tnumber);
}
