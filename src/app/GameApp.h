#pragma once
#include "app/CommandLine.h"

// Sets up the engine and the game and runs it, headless or in a window. Returns the exit
// status: 0 on a normal end, 2 on bad data, a bad script or an out-of-step replay.
int runGame(const CommandLine& options);

// --check-data: every data file loaded and checked; each error on its own line on standard
// error and a summary on standard output. 0 when every file is sound, 2 otherwise.
int checkData(const CommandLine& options);
