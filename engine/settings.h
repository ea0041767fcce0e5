// The start-up's choices as numbers, for every front end: the breathing rate
// of each rate-menu entry and the bias and default highest PO2 of each
// bias-menu entry.
#pragma once

// Rate menu a..i as 0..8: 0.2 to 1.0 cu ft/min.
float sacrate_for(int index);

struct biaschoice {
    float bias;   // the models' conservatism factor; smaller is more conservative
    float maxo2;  // default highest PO2 on decompression, atm
};

// Bias menu a..d: normal, -5%, -10%, -20%.
extern const biaschoice biases[4];
