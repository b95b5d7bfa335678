// The plugin process: start-up, the command loop on standard input, the simulated failures
// and the parent watchdog.
#pragma once

// loop.cpp: serves command lines until "quit" or end of input; returns the exit status 0.
// simulate is the value of VELMORIN_TEMPS_SIMULATE, or NULL.
int command_loop(const char *simulate);

// watchdog.cpp: thread body; ends the process with status 0 once the parent has gone.
void *watchdog(void *unused);
