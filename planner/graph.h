// The tissue graph: one bar per compartment, its load as a share of its
// M-value in tenths (0 to 200 %), and the ceiling below the bars.
#pragma once

// What the graph shows: each compartment's load and limit above the model's
// baseline, fastest compartment first, and the ceiling in feet.
struct graphdata {
    int compartments;  // 12 or 16
    float load[16];
    float limit[16];
    float ceiling;
};

// Draws the graph window from `g`, then makes the menu window current.
void drawgraph(const graphdata& g);
