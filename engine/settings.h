// The start-up's choices as numbers, for every front end: the breathing rate
// of each rate-menu entry and the bias and default highest PO2 of each
// bias-menu entry.
#pragma once

// Rate menu a..i as 0..8: 0.2 to 1.0 cu ft/min.
inline constexpr int sacrate_entries = 9;
float sacrate_for(int index);

struct biaschoice {
    float bias;   // the models' conservatism factor; smaller is more conservative
    float maxo2;  // default highest PO2 on decompression, atm
};

// Bias menu a..d: normal, -5%, -10%, -20%.
extern const biaschoice biases[4];

// Whether a highest PO2 on decompression may be chosen: 0.4 to 3.0 atm, the
// float compared in double, so 0.4 (held just above) and 3 are taken and
// 3.01 is not.
bool decompo2_allowed(float po2);
