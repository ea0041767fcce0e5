#include "models/tissuemodel.h"

tissuemodel::tissuemodel(int compartments, float bias)
    : sixteen(compartments != tiss12::compartments), model16(bias), model12(bias)
{
}

void tissuemodel::reset()
{
    if (sixteen)
        model16.reset();
    else
        model12.reset();
}

void tissuemodel::load(int depth, float time, const mix* gas)
{
    if (sixteen)
        model16.load(depth, time, gas);
    else
        model12.load(depth, time, gas);
}

float tissuemodel::ceiling() const { return sixteen ? model16.ceiling() : model12.ceiling(); }

int tissuemodel::stop(const mix* gas, float entry) { return sixteen ? model16.stop(gas, entry) : model12.stop(gas, entry); }

int tissuemodel::stagedepth() const { return sixteen ? model16.stagedepth() : model12.stagedepth(); }

int tissuemodel::stagetime() const { return sixteen ? model16.stagetime() : model12.stagetime(); }

float tissuemodel::leftceiling() const { return sixteen ? model16.leftceiling : model12.leftceiling; }

float tissuemodel::read(int tnumber) const { return sixteen ? model16.read(tnumber) : model12.read(tnumber); }

float tissuemodel::getmval(int tnumber) const { return sixteen ? model16.getmval(tnumber) : model12.getmval(tnumber); }
