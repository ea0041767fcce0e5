/*
 * Puts three tissue models behind one set of calls: a variant holds the model chosen at
 * construction, and each call is passed on to it. The two feet-based models know only their own
 * water, so depths are multiplied by depthscale on the way in and ceilings in tenths are divided
 * by it on the way out. zhl16c is given the site's pressures when it is built and takes depths
 * unscaled.
 */
#include "models/tissuemodel.h"

namespace {

using anymodel = std::variant<tiss16, tiss12, zhl16c>;

// A number that matches neither test falls through to the 16-compartment model without an error.
// The bias has no effect on zhl16c.
anymodel modelfor(int model, float bias, const units::site& water)
{
    if (model == zhl16c_model)
        return anymodel(std::in_place_type<zhl16c>, water.surfacebar, water.barpermetre);
    if (model == tiss12::compartments)
        return anymodel(std::in_place_type<tiss12>, bias);
    return anymodel(std::in_place_type<tiss16>, bias);
}

}  // namespace

// In water with a barpermetre 2% above the default site's, depthscale is 1.02 and 100 ft is loaded
// as 102 ft.
tissuemodel::tissuemodel(int model, float bias, const units::site& water)
    : model(modelfor(model, bias, water)), depthscale(water.barpermetre / units::site{}.barpermetre)
{
}

int tissuemodel::compartments() const
{
    return std::visit([](const auto& m) { return m.compartments; }, model);
}

void tissuemodel::reset()
{
    std::visit([](auto& m) { m.reset(); }, model);
}

void tissuemodel::load(units::depth at, float time, const mix* gas)
{
    if (zhl16c* z = std::get_if<zhl16c>(&model))
        z->load(at, time, gas);
    else if (tiss16* m = std::get_if<tiss16>(&model))
        m->load(at.infeet() * depthscale, time, gas);
    else
        std::get<tiss12>(model).load(at.infeet() * depthscale, time, gas);
}

void tissuemodel::travel(units::depth from, units::depth to, double minutes, const mix* gas)
{
    if (zhl16c* z = std::get_if<zhl16c>(&model))
        z->travel(from, to, minutes, gas);
    else if (tiss16* m = std::get_if<tiss16>(&model))
        m->travel(from.infeet() * depthscale, to.infeet() * depthscale, minutes, gas);
    else
        std::get<tiss12>(model).travel(from.infeet() * depthscale, to.infeet() * depthscale, minutes, gas);
}

// A ceiling in feet, a float, is held in tenths exactly: a foot is a whole
// number of them.
double tissuemodel::ceilingat(double factor) const
{
    if (const zhl16c* z = std::get_if<zhl16c>(&model))
        return z->ceiling(factor);
    const tiss16* m = std::get_if<tiss16>(&model);
    const float feet = m != nullptr ? m->ceiling(factor) : std::get<tiss12>(model).ceiling(factor);
    // Undoes the scaling of load: at a depthscale of 1.02 a model ceiling of 10.2 ft becomes 10
    // ft, then tenths.
    return static_cast<double>(feet) / depthscale * units::tenths_per_foot;
}

float tissuemodel::ceiling(double factor) const
{
    // zhl16c answers in tenths already, hence the division here.
    if (const zhl16c* z = std::get_if<zhl16c>(&model))
        return static_cast<float>(z->ceiling(factor) / units::tenths_per_foot);
    const tiss16* m = std::get_if<tiss16>(&model);
    return m != nullptr ? m->ceiling(factor) : std::get<tiss12>(model).ceiling(factor);
}

int tissuemodel::heldminutes() const
{
    if (const zhl16c* z = std::get_if<zhl16c>(&model))
        return z->heldminutes();
    const tiss16* m = std::get_if<tiss16>(&model);
    return m != nullptr ? m->stagetime() : std::get<tiss12>(model).stagetime();
}

// Reads the ceiling stored in the model instead of working one out from the tensions.
double tissuemodel::leftceilingat() const
{
    if (const zhl16c* z = std::get_if<zhl16c>(&model))
        return z->leftceiling();
    const tiss16* m = std::get_if<tiss16>(&model);
    const float feet = m != nullptr ? m->leftceiling : std::get<tiss12>(model).leftceiling;
    return static_cast<double>(feet) / depthscale * units::tenths_per_foot;
}

// The index is passed on unchecked and must lie from 0 to compartments() - 1.
float tissuemodel::read(int tnumber) const
{
    return std::visit([tnumber](const auto& m) { return m.read(tnumber); }, model);
}

float tissuemodel::getmval(int tnumber) const
{
    return std::visit([tnumber](const auto& m) { return m.getmval(tnumber); }, model);
}
