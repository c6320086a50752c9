#pragma once
#include <string>

#include "app/CommandLine.h"

// Sets up the engine and the game and runs it, headless or in a window. Returns the exit
// status: 0 on a normal end, 2 on bad data, a bad script or an out-of-step replay.
int runGame(const CommandLine& options);

// --check-data: every data file loaded and checked; each error on its own line on standard
// error and a summary on standard output. 0 when every file is sound, 2 otherwise.
int checkData(const CommandLine& options);

// --map: the level drawn from above into a PNG, with the autoplay's run of it for the seed.
// 0 when the picture was written, 2 otherwise.
int drawMap(const CommandLine& options);

// A level's file from what --level and --map take: a name in data/levels or a path under data/.
std::string levelPath(const std::string& name);
// The game's data folder: the one --data names, else the one beside the binary; false with
// the line to print.
bool findGameData(const CommandLine& options, std::string& root, std::string& error);
