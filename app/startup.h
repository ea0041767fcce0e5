// The start-up dialogue and the whole run of the planner it starts; returns
// the exit status. Owns the planning engine and the planner.
#pragma once

int teskplan_main();
