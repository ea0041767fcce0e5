// The start-up dialogue and the whole run of the planner it starts; returns
// the exit status. Owns the gases, the tissue model and the planner.
#pragma once

int teskplan_main();
