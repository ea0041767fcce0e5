// The pulmonary oxygen dose: oxygen toxicity units per minute breathed at a
// partial pressure of oxygen.
#pragma once

// ((PO2 - 0.5) / 0.5)^0.83 for a PO2 above 0.5 atm, nothing below.
double otuperminute(double po2);
