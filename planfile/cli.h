// The command line: with arguments the program plans the dives of a plan
// file and writes or prints their tables, without ever starting the terminal.
#pragma once

namespace planfile {

// Runs the command line; returns the exit status: 0 done, 1 a stop outlasted
// the stop-time limit, 2 a wrong command line, plan file or unreadable file,
// 3 the printer failed.
int climain(int argc, char** argv);

}  // namespace planfile
