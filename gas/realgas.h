// Gas in a cylinder as a real gas: the compressibility of a mix of oxygen,
// helium and nitrogen, the surface litres a cylinder holds at a pressure and
// the pressure that holds so many, and a cylinder's water volume from what it
// is rated to hold.
#pragma once

// Compressibility of a gas of these fractions (oxygen and helium, the rest
// nitrogen) at `bar`, taken at 0 or 500 bar outside them.
double compressibility(double bar, double o2, double he);

// Surface litres of gas in `water` litres at `bar`.
double gaslitres(double water, double bar, double o2, double he);

// The pressure (bar) at which `water` litres hold `litres` of surface gas; 0
// for none.
double pressurefor(double water, double litres, double o2, double he);

// Water volume, litres, of a cylinder rated to hold `cuft` cubic feet of air
// at `ratedbar`.
double waterlitres(double cuft, double ratedbar);
